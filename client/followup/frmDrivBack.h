#pragma once

#include "dialogs/RegisterDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

// A driver back in the shop settles the orders he took out of one department: the list shows
// them as the server composes them, an extra discount can be given per order (frmXDisc), and OK
// marks them all driven back. A driver with nothing to settle sees the window close at once.
class frmDrivBack : public RegisterDialog
{
    Q_OBJECT
public:
    frmDrivBack(double depaKey,
                double drivKey,
                double drivNum,
                const QString &drivName,
                QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build(double drivNum, const QString &drivName);
    // Fetches the driver's orders afresh and selects the order last worked on; false (with the
    // list empty and the window saying why) when the server did not answer.
    bool refresh();
    void cmdXDiscount_Click();
    void cmdOK_Click();

    double m_depaKey = 0;
    double m_drivKey = 0;
    double m_orderKey = 0; // the order last given an extra discount
    QLabel *m_lblHead = nullptr;
    QListWidget *m_lstList = nullptr;
    QLabel *m_lblFailed = nullptr;
};
