#pragma once

#include "BoundEdit.h"

#include "records/C_USERS.h"

class QLineEdit;

// One user of the system, new (gEditUserKey 0) or existing; leaves the saved key in
// gSavedUserKey.
class frmNEUsers : public BoundEdit<C_USERS>
{
    Q_OBJECT
public:
    explicit frmNEUsers(QWidget *parent = nullptr);

private:
    void save() override;

    QLineEdit *m_userId;
};
