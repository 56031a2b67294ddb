#pragma once

#include "dialogs/RegisterDialog.h"

// Asks for the size of a merchandise that comes in two: "Stor" or "Medium". Leaves the answer in
// DlgSize: 1 large, 2 medium, 0 when the window was cancelled. The merchandise's name
// (DlgMercName) stands above the list.
class frmXSelSize : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmXSelSize(QWidget *parent = nullptr);

private:
    void cmdOK_Click();

    QListWidget *m_lstSize = nullptr;
};
