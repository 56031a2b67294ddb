#pragma once

#include "RegisterEdit.h"

class QLineEdit;

// One merchandise group, new (DlgMercGroupKey 0) or existing; leaves the saved key in DlgMGroupKey.
class frmNEMGroup : public RegisterEdit
{
    Q_OBJECT
public:
    explicit frmNEMGroup(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool validate() override;
    void save() override;

private:
    void build();

    QLineEdit *m_txtName = nullptr;
};
