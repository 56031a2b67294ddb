#pragma once

#include "dialogs/RegisterDialog.h"

class DateBox;
class NumberBox;
class QLabel;
class QPushButton;

// Registers payments against invoices, one after the other: the invoice is found by its number
// and shown with what it is, what has been paid and what is left; the amount paid now (at most
// the rest) is saved with the payment date, and the window is ready for the next invoice.
class frmRegPay : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmRegPay(QWidget *parent = nullptr);

private:
    void build();
    void cmdSrch_Click();
    void cmdOK_Click();
    // Search stage (payment date and invoice number) or confirm stage (the amount paid now).
    void showStage(bool confirm);
    // Enter searches while there is an invoice number to search for.
    void updateEnterButton();

    double m_invoKey = 0; // the invoice found; 0 until a search finds one
    bool m_confirming = false;

    DateBox *m_tdbdPayDate = nullptr;
    NumberBox *m_tdbnInvoNum = nullptr;
    QPushButton *m_cmdSrch = nullptr;
    QPushButton *m_cmdCancel1 = nullptr;
    QLabel *m_lblCustName = nullptr;
    QLabel *m_lblInvoAmt = nullptr;
    QLabel *m_lblPayed = nullptr;
    QLabel *m_lblRest = nullptr;
    NumberBox *m_tdbnPayed = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel2 = nullptr;
};
