#pragma once

#include "RegisterEdit.h"

class NumberBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

// One department, new (gDepaKey 0) or existing; leaves the saved key in SelDepaKey.
class frmNEDepa : public RegisterEdit
{
    Q_OBJECT
public:
    explicit frmNEDepa(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool validate() override;
    void save() override;

private:
    void build();

    NumberBox *m_tdbnNumber = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtAdr1 = nullptr;
    QLineEdit *m_txtAdr2 = nullptr;
    QLineEdit *m_txtAdr3 = nullptr;
    QLineEdit *m_txtAdr4 = nullptr;
    QLineEdit *m_txtTel = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QLineEdit *m_txtPrinter = nullptr;
    QLineEdit *m_txtCancelPW = nullptr;
    QComboBox *m_cmbSentral = nullptr;
    QComboBox *m_cmbUseBR = nullptr;
    QCheckBox *m_chkPromo = nullptr;
};
