#pragma once

#include "BoundEdit.h"

#include "records/C_CHOICE.h"

// One merchandise choice, new (gEditChoiceKey 0) or existing; leaves the saved key in
// gSavedChoiceKey.
class frmNEChoice : public NameEdit<C_CHOICE>
{
    Q_OBJECT
public:
    explicit frmNEChoice(QWidget *parent = nullptr);
};
