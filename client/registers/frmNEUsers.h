#pragma once

#include "RegisterEdit.h"

class QComboBox;
class QLineEdit;

// One user of the system, new (gEditUserKey 0) or existing; leaves the saved key in
// gSavedUserKey.
class frmNEUsers : public RegisterEdit
{
    Q_OBJECT
public:
    explicit frmNEUsers(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool validate() override;
    void save() override;

private:
    void build();

    QLineEdit *m_txtUserID = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtAdr1 = nullptr;
    QLineEdit *m_txtAdr2 = nullptr;
    QLineEdit *m_txtAdr3 = nullptr;
    QLineEdit *m_txtHomeTel = nullptr;
    QLineEdit *m_txtMobTel = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QComboBox *m_cmbAccessLevel = nullptr;
};
