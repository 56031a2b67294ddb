#pragma once

#include "RegisterEdit.h"

class QLineEdit;

// One merchandise choice, new (gEditChoiceKey 0) or existing; leaves the saved key in
// gSavedChoiceKey.
class frmNEChoice : public RegisterEdit
{
    Q_OBJECT
public:
    explicit frmNEChoice(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool validate() override;
    void save() override;

private:
    void build();

    QLineEdit *m_txtName = nullptr;
};
