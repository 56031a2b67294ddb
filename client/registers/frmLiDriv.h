#pragma once

#include "RegisterList.h"

// The list of the drivers, opened from the main menu.
class frmLiDriv : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiDriv(QWidget *parent = nullptr);
};
