#pragma once

#include "BoundEdit.h"

#include "records/C_MGROUP.h"

// One merchandise group, new (DlgMercGroupKey 0) or existing; leaves the saved key in DlgMGroupKey.
class frmNEMGroup : public NameEdit<C_MGROUP>
{
    Q_OBJECT
public:
    explicit frmNEMGroup(QWidget *parent = nullptr);
};
