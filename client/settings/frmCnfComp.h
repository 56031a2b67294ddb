#pragma once

#include "SettingsDialog.h"

// The company's own details, printed by the server on its documents.
class frmCnfComp : public SettingsDialog
{
    Q_OBJECT
public:
    explicit frmCnfComp(QWidget *parent = nullptr);
};
