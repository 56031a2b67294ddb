#pragma once

#include <QDialog>

class QPushButton;

// Shown while an exchange pauses between connect attempts; the transport window closes it
// (accepted) when the exchange tries again. From the third failure on "Avbryt" (cmdEnd) lets the
// user give up: the window then closes rejected, and the transport window abandons the exchange.
class frmNoConnect : public QDialog
{
    Q_OBJECT
public:
    // failedConnects: the failed connect attempts of the exchange so far.
    explicit frmNoConnect(int failedConnects, QWidget *parent = nullptr);

    // Escape and the close box do nothing: the next attempt and cmdEnd are the only ways out.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void giveUp();

    QPushButton *m_cmdEnd;
    bool m_givingUp = false;
};
