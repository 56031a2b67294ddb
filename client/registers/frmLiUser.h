#pragma once

#include "RegisterList.h"

// The list of the users of the system, opened from the main menu.
class frmLiUser : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiUser(QWidget *parent = nullptr);
};
