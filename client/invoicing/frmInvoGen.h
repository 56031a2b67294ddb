#pragma once

#include "dialogs/RegisterDialog.h"

class DateBox;
class QPushButton;

// Generates the invoices: every account order up to and including one date is invoiced with
// another date as the invoice date. Both dates start at the server's date.
class frmInvoGen : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmInvoGen(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();
    void cmdOK_Click();

    DateBox *m_tdbdTo = nullptr;
    DateBox *m_tdbdInvo = nullptr;
    QPushButton *m_cmdOK = nullptr;
};
