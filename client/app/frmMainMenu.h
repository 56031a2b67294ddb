#pragma once

#include <QMainWindow>

#include <functional>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;

// The program's home window: four buttons for the daily work and the menus of registers,
// reports, invoicing and system maintenance, each entry guarded by the user's access level.
// Closing it logs out and ends the program.
class frmMainMenu : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMainMenu(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void buildMenus();
    void load();
    // Adds a menu entry that runs `run` once HasAccess lets the user through; level -1 means no
    // check.
    QAction *addEntry(QMenu *menu, const char *name, const QString &caption, int level,
                      std::function<void()> run);
    void cmdOrders_Click();
    void cmdDepaOrde_Click();
    void openCustomerSearch(int purpose);

    QPushButton *m_cmdOrders = nullptr;
    QPushButton *m_cmdDepaOrde = nullptr;
    QPushButton *m_cmdOV = nullptr;
    QPushButton *m_cmdDepaStatus = nullptr;
    QPushButton *m_cmdExit = nullptr;
    QLabel *m_lblUserInfo = nullptr;
    QFrame *m_frame1 = nullptr;
    QAction *m_mnuCreaCred = nullptr;
    bool m_closing = false;
};
