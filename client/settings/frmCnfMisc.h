#pragma once

#include "SettingsDialog.h"

// The order rules: drive charges, the minimum order for delivery, the order window's defaults and
// the hours from which night, morning and day prices apply.
class frmCnfMisc : public SettingsDialog
{
    Q_OBJECT
public:
    explicit frmCnfMisc(QWidget *parent = nullptr);
};
