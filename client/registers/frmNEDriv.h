#pragma once

#include "BoundEdit.h"

#include "records/C_DRIV.h"

// One driver, new (gEditDrivKey 0) or existing; leaves the saved key in gSelDrivKey.
class frmNEDriv : public BoundEdit<C_DRIV>
{
    Q_OBJECT
public:
    explicit frmNEDriv(QWidget *parent = nullptr);
};
