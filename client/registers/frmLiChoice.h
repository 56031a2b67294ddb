#pragma once

#include "RegisterList.h"

// The list of the merchandise choices, opened from the main menu.
class frmLiChoice : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiChoice(QWidget *parent = nullptr);
};
