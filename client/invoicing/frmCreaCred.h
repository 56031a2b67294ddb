#pragma once

#include "dialogs/RegisterDialog.h"

class DateBox;
class NumberBox;
class QLabel;
class QPushButton;

// Makes a credit note for one invoice, in two stages: the invoice is found by its number and
// shown with its customer, amount and what is paid on it; then, with a credit date (the server's
// date to begin with), OK credits it (asking first when something is paid), tells the credit
// note's number and closes.
class frmCreaCred : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmCreaCred(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();
    void cmdSrch_Click();
    void cmdOK_Click();
    // The confirm stage: the invoice found is fixed, the credit date and OK come into view.
    void showConfirmStage();
    // Whether to go on with a credit note of an invoice that has payments on it: the user is asked,
    // No the default. Nothing paid: no question.
    bool creditDespitePayments();

    double m_invoKey = 0; // the invoice found; 0 until a search finds one
    double m_paid = 0;    // paid on the invoice found, as the server said (0 when it did not)

    NumberBox *m_tdbnInvoNo = nullptr;
    QPushButton *m_cmdSrch = nullptr;
    QPushButton *m_cmdCancelSrch = nullptr;
    QLabel *m_lblCust = nullptr;
    QLabel *m_lblAmount = nullptr;
    QLabel *m_lblPayed = nullptr;
    QLabel *m_credDatCaption = nullptr;
    DateBox *m_tdbdCredDat = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
