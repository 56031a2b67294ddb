#pragma once

#include "registers/RegisterDialog.h"

class QLabel;

// The customer search every telephone order starts in: the operator types part of a telephone
// number, name or address, picks the customer and takes the order in the order window, or
// registers a new customer first. The window stays open across calls and clears itself after
// each order. Opened for the customer account statement instead, it picks the customer the
// statement is for and closes.
class frmCustSrch : public RegisterDialog
{
    Q_OBJECT
public:
    // Why the window is open (read once, at construction): an order or the account statement.
    static constexpr int kOrder = 3001;
    static constexpr int kAccountStatement = 3002;

    explicit frmCustSrch(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void txtSrch_Changed(const QString &text);
    // Enter takes the highlighted customer (cmdOK) or searches (cmdSrch).
    void setEnterSearches(bool searches);
    void cmdSrch_Click();
    void cmdOK_Click();
    void cmdNewCust_Click();
    // Takes the order for SelectedCustKey, then clears the window for the next call.
    void takeOrder();
    void clearForNextCall();

    int m_purpose = 0;
    QLineEdit *m_txtSrch = nullptr;
    QPushButton *m_cmdSrch = nullptr;
    QListWidget *m_lstList = nullptr;
    QLabel *m_lblResult = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdNewCust = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
