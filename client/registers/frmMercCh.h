#pragma once

#include "dialogs/RegisterDialog.h"

class QListWidget;

// Assigns choices to an item of merchandise (DlgMercKey) in one of its two choice lists
// (gMercChList): every choice is listed, the assigned ones selected.
class frmMercCh : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmMercCh(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void cmdOK_Click();

    double m_mercKey;
    int m_choiceList;
    QListWidget *m_lstList = nullptr;
};
