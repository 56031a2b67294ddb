#pragma once

#include <QDialog>

class QListWidget;

// Shows which users are logged in, one preformatted line per user from the server.
class frmUserStatus : public QDialog
{
    Q_OBJECT
public:
    explicit frmUserStatus(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void firstActivation();

    QListWidget *m_lstList = nullptr;
    bool m_activated = false;
};
