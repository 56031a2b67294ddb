#pragma once

#include "SettingsDialog.h"

// Reminders: their heading, five footer lines and whether they are printed on a giro form.
class frmCnfRem : public SettingsDialog
{
    Q_OBJECT
public:
    explicit frmCnfRem(QWidget *parent = nullptr);
};
