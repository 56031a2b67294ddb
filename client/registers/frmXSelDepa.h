#pragma once

#include "dialogs/RegisterPicker.h"

// Picks a department before the department-orders window: leaves its key in SelDepaKey, 0 when
// none was picked.
class frmXSelDepa : public RegisterPicker
{
    Q_OBJECT
public:
    explicit frmXSelDepa(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    void pick(double key) override;
};
