#pragma once

#include "dialogs/RegisterDialog.h"

class QLabel;

// One order as its receipt reads (gOrderKey), composed by the server, with the driver who took
// it out. Opened from the order lists to look at an order; OK closes it.
class frmShowOrder : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmShowOrder(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();

    double m_orderKey = 0;
    QListWidget *m_lstList = nullptr;
    QLabel *m_lblDrivInfo = nullptr;
    QLabel *m_lblFailed = nullptr;
};
