#pragma once

#include "dialogs/RegisterDialog.h"

class QComboBox;

// Gives an order that has been driven out (gOrderKey) another driver. Opening it refuses an order
// not driven out yet and one already in an employee settlement; OK (F12) sends the change when
// another driver is chosen.
class frmOVEdit : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmOVEdit(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();
    void cmdOK_Click();

    double m_orderKey = 0;
    double m_drivKey = 0;
    QComboBox *m_cmbDriv = nullptr;
};
