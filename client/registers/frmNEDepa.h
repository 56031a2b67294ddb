#pragma once

#include "BoundEdit.h"

#include "records/C_DEPA.h"

// One department, new (gDepaKey 0) or existing; leaves the saved key in SelDepaKey.
class frmNEDepa : public BoundEdit<C_DEPA>
{
    Q_OBJECT
public:
    explicit frmNEDepa(QWidget *parent = nullptr);
};
