#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for company ID, user ID and password and makes the login exchange.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

private:
    void build();
    void load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *m_lblAppName = nullptr;
    QLabel *m_lblVersion = nullptr;
    QLabel *m_lblServer = nullptr;
    QLineEdit *m_txtCompID = nullptr;
    QLineEdit *m_txtUserID = nullptr;
    QLineEdit *m_txtPW = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
