#pragma once

#include "RegisterDialog.h"

class QListWidget;

// Picks a department before the department-orders window: leaves its key in SelDepaKey, 0 when
// none was picked.
class frmXSelDepa : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmXSelDepa(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();
    void cmdOK_Click();

    QListWidget *m_lstList = nullptr;
};
