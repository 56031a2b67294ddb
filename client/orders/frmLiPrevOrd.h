#pragma once

#include "dialogs/RegisterDialog.h"

#include <functional>

class QLabel;

// The earlier orders of the order's customer (SelectedCustKey), newest first as the server lists
// them: one can be shown (F2), its receipt printed again on the copy printer (F3), or its lines
// copied into the order being taken (F4, which leaves the order's key in CopyOrderKey and
// closes). Avbryt leaves CopyOrderKey 0.
class frmLiPrevOrd : public RegisterDialog
{
    Q_OBJECT
public:
    // Prints the receipt of an order on a printer, as PrintOrder does; true when it went on its
    // way.
    using OrderPrinter = std::function<bool(double orderKey, QString &printer)>;

    explicit frmLiPrevOrd(QWidget *parent = nullptr);

    // How the copies are printed: PrintOrder, unless a test puts a recorder here; an empty
    // function puts PrintOrder back.
    static void setOrderPrinter(OrderPrinter printer);

protected:
    void firstActivation() override;

private:
    void build();
    // The key of the selected order; false when no order is selected.
    bool selectedOrder(double &key) const;
    void cmdShow_Click();
    void cmdPrint_Click();
    void cmdCopyLines_Click();
    void cmdCancel_Click();

    double m_custKey = 0;
    QListWidget *m_lstList = nullptr;
    QLabel *m_lblListFailed = nullptr;
};
