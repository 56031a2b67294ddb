#pragma once

#include "dialogs/RegisterDialog.h"

// The administrator's clean-up: deleting cancelled orders, or all orders, up to a date, each in
// a window of its own.
class frmDBMaint : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmDBMaint(QWidget *parent = nullptr);
};
