#pragma once

#include "dialogs/RegisterDialog.h"

class QLabel;
class QListWidget;
class QTimer;

// The server's status line per department (which program version it runs, when it was last
// heard from), fetched afresh every 10 seconds until the window is closed.
class frmDepaStatus : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmDepaStatus(QWidget *parent = nullptr);

    // What the timer does every 10 seconds: a refresh, unless one is running still (a slow
    // answer, a message on screen) or the first has not been made yet.
    void tmrRefresh_Timer();

protected:
    void firstActivation() override;

private:
    void build();
    void refresh();

    QListWidget *m_lstList = nullptr;
    QLabel *m_lblFailed = nullptr;
    QTimer *m_tmrRefresh = nullptr;
    bool m_refreshAllowed = false;
};
