#pragma once

#include "dialogs/RegisterDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

// One department's orders that are not delivered yet, where the shop sends orders out with a
// driver, settles with the drivers who come back and closes its day. The window builds its
// controls and hands every event to the department-orders module (DepaOrde.h).
class frmDepaOrde : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmDepaOrde(QWidget *parent = nullptr);

    // The department the window works for, from gDepaKey when the window was made.
    double depaKey = 0;

    QLabel *lblHead = nullptr;
    QListWidget *lstList = nullptr;
    QLabel *lblFailed = nullptr;
    QPushButton *cmdDriveout = nullptr;
    QPushButton *cmdDriveBack = nullptr;
    QPushButton *cmdEmpZ = nullptr;
    QPushButton *cmdDepaZ = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    void firstActivation() override;

private:
    void build();
};
