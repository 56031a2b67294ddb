#pragma once

#include "dialogs/RegisterDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

// The order overview: the orders of a period as the server lists them, narrowed by the filter,
// from which the operator looks at an order, prints a copy, cancels it or gives it another
// driver. The window only builds its controls and hands what happens to the module OV (OV.h);
// the controls are public for that module.
class frmOV : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmOV(QWidget *parent = nullptr);

    QLabel *lblHead = nullptr;
    QListWidget *lstList = nullptr;
    QLabel *lblPeriod = nullptr;
    QLabel *lblDepa = nullptr;
    QLabel *lblDriv = nullptr;
    QLabel *lblUser = nullptr;
    QLabel *lblPicDel = nullptr;
    QLabel *lblCustomer = nullptr;
    QLabel *lblOrderNum = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblSum = nullptr;
    // Shown instead of a count when the list could not be had from the server, so that an empty
    // list never reads as "no orders".
    QLabel *lblFailed = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCancelOrder = nullptr;
    QPushButton *cmdFilter = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    void firstActivation() override;

private:
    void build();
    QLayout *buildFilterLabels();
    QLayout *buildButtons();
};
