#pragma once

#include "dialogs/RegisterDialog.h"

class QLineEdit;

// A driver says who he is by his employee number: the server gives the driver's key and name,
// and the operator confirms the name. The chosen driver is left in gSelDrivKey, gSelDrivNum and
// gSelDrivName; key 0 when the window was cancelled.
class frmDrivNum : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmDrivNum(QWidget *parent = nullptr);

private:
    void build();
    void cmdOK_Click();
    // The window stays open: the number is ready to be typed over.
    void retype();

    QLineEdit *m_txtEmpNum = nullptr;
};
