#pragma once

#include "RegisterList.h"

// The merchandise list, opened from the main menu.
class frmLiMerc : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiMerc(QWidget *parent = nullptr);
};
