#pragma once

#include "RegisterEdit.h"

class QCheckBox;
class QLineEdit;
class NumberBox;

// One driver, new (gEditDrivKey 0) or existing; leaves the saved key in gSelDrivKey.
class frmNEDriv : public RegisterEdit
{
    Q_OBJECT
public:
    explicit frmNEDriv(QWidget *parent = nullptr);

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
    QLineEdit *m_txtHomeTel = nullptr;
    QLineEdit *m_txtMobTel = nullptr;
    QCheckBox *m_chkActive = nullptr;
};
