#pragma once

#include <QDialog>

class QPushButton;
class QTimer;

// Shown between connect attempts. It closes by itself (accepted) when Timer1 fires: after 2
// seconds for the first two failures, after 4 seconds from the third on, when "Avbryt" (cmdEnd)
// also lets the user end the program (the window then closes rejected). The number of failures
// comes from gConnectAttempts.
class frmNoConnect : public QDialog
{
    Q_OBJECT
public:
    explicit frmNoConnect(QWidget *parent = nullptr);

    // Escape and the close box do nothing: the timer and cmdEnd are the only ways out.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void endProgram();

    QPushButton *m_cmdEnd;
    QTimer *m_timer;
    bool m_ending = false;
};
