#pragma once

#include "RegisterList.h"

// The customer list, opened from the main menu: shows the customers a search finds.
class frmLiCust : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiCust(QWidget *parent = nullptr);
};
