#pragma once

#include "core/OrderValue.h"
#include "dialogs/RegisterDialog.h"

class Grid;
class NumberBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// One telephone order for one customer, from the customer search to the shop: the delivery
// address, department, payment, the order lines and the totals. Opening the window starts the
// order, sending or cancelling ends it. The window only builds its controls and forwards what
// happens to the order-entry module (Orders.h); the controls are public for that module.
class frmOrders : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmOrders(QWidget *parent = nullptr);
    ~frmOrders() override;

    // The order being taken. The controls show it; what the operator types goes into it as it
    // is typed, and sending reads only it.
    OrderValue order;
    // Set while the window writes the value into its controls, so the writes are not read back.
    bool showingOrder = false;

    // The order changed: it is written to its recovery file shortly after, once a burst of
    // typing has settled, so that a killed program's order comes back at the next start.
    void orderChanged();
    // The order is with its shop, or the operator threw it away: no recovery file any more.
    void forgetOrder();

    QLabel *lblCust = nullptr;
    QLabel *lblDelName = nullptr;
    QLabel *lblDelAdr = nullptr;
    QLabel *lblDelMapRef = nullptr;
    QLabel *lblDelPostAdr = nullptr;
    QLabel *lblDelRemark1 = nullptr;
    QLabel *lblDelRemark2 = nullptr;
    QLabel *lblIntRemark1 = nullptr;
    QLabel *lblIntRemark2 = nullptr;
    QLineEdit *txtDelRef = nullptr;
    QLineEdit *txtDelTel = nullptr;
    QComboBox *cmbDepa = nullptr;
    QComboBox *cmbPayType = nullptr;
    QLineEdit *txtCCNo = nullptr;
    QLineEdit *txtCCExp = nullptr;
    QLineEdit *txtCCAut = nullptr;
    NumberBox *tdbnDiscount = nullptr;
    QCheckBox *chkTakeout = nullptr;
    QCheckBox *chkDrivChg = nullptr;
    QCheckBox *chkAdditional = nullptr;
    QLineEdit *txtOrdRemark1 = nullptr;
    QLineEdit *txtOrdRemark2 = nullptr;
    Grid *fgMerc = nullptr;
    QLabel *lblMercTot = nullptr;
    QLabel *lblDrivChg = nullptr;
    QLabel *lblDiscount = nullptr;
    QLabel *lblRound = nullptr;
    QLabel *lblTotal = nullptr;
    // The customer's order history, by the names of the server's pairs.
    QList<QLabel *> historyLabels;
    QPushButton *cmdEditCust = nullptr;
    QPushButton *cmdPrevOrd = nullptr;
    QPushButton *cmdNewAdr = nullptr;
    QPushButton *cmdSendOrder = nullptr;
    QPushButton *cmdCustHist = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void firstActivation() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer *m_keepTimer = nullptr;
    void build();
    QWidget *buildCustomer();
    QWidget *buildOrderFields();
    QWidget *buildTotals();
    QWidget *buildHistory();
    QLayout *buildButtons();
    void connectControls();
    void connectGrid();
    // The control of this window outside the grid that has the focus; nullptr when the focus is
    // in the grid, in its editor or in another window.
    QWidget *focusOutsideGrid() const;

    void chkTakeout_Toggled(bool ticked);
    void chkDrivChg_Toggled(bool ticked);
    void chkAdditional_Toggled(bool ticked);
    void txtCCExp_Changed(const QString &text);
};
