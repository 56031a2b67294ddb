#pragma once

#include "RegisterList.h"

// The street list, opened from the main menu: shows the street stretches a search finds, and
// opens the department areas (F5).
class frmLiStreet : public RegisterList
{
    Q_OBJECT
public:
    explicit frmLiStreet(QWidget *parent = nullptr);
};
