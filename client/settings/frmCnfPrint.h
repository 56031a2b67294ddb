#pragma once

#include "SettingsDialog.h"

// The printers of order copies and of settlements, and the number of lines on a receipt.
class frmCnfPrint : public SettingsDialog
{
    Q_OBJECT
public:
    explicit frmCnfPrint(QWidget *parent = nullptr);
};
