#pragma once

#include "dialogs/RegisterDialog.h"

class QLabel;
class QLineEdit;

// The extra discount of one order (gOrderKey), given when its driver settles: whole kroner,
// never below 0. The server takes it or refuses it; the window closes only when it was taken.
class frmXDisc : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmXDisc(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void cmdOK_Click();
    void retype();

    double m_orderKey = 0;
    QLineEdit *m_txtXDisc = nullptr;
};
