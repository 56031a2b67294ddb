#pragma once

#include "dialogs/RegisterDialog.h"

class QComboBox;
class QLineEdit;

// Gives every street in a range of postcodes one department, or none.
class frmSetDepa : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmSetDepa(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void cmdOK_Click();

    QLineEdit *m_txtFrom = nullptr;
    QLineEdit *m_txtTo = nullptr;
    QComboBox *m_cmbDepa = nullptr;
};
