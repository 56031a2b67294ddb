#pragma once

#include "SettingsDialog.h"

// Invoicing: the default credit days, the invoice fee, two information lines and whether invoices
// are printed on a giro form.
class frmCnfInvo : public SettingsDialog
{
    Q_OBJECT
public:
    explicit frmCnfInvo(QWidget *parent = nullptr);
};
