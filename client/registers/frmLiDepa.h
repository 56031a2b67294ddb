#pragma once

#include "RegisterList.h"

// The list of the departments, opened from the main menu.
class frmLiDepa : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiDepa(QWidget *parent = nullptr);
};
