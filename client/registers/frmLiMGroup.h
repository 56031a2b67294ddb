#pragma once

#include "RegisterList.h"

// The list of the merchandise groups, opened from the main menu.
class frmLiMGroup : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiMGroup(QWidget *parent = nullptr);
};
