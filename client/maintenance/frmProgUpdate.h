#pragma once

#include "dialogs/RegisterDialog.h"

class QLineEdit;

// The manual program update: the update server, which starts as the installation's, can be
// changed before OK starts the update.
class frmProgUpdate : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmProgUpdate(QWidget *parent = nullptr);

private:
    void cmdOK_Click();

    QLineEdit *m_txtUpdateIP = nullptr;
};
