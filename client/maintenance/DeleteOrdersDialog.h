#pragma once

#include "dialogs/RegisterDialog.h"

#include <QDate>

class DateBox;

// Whether orders may be deleted up to and including the date: its year from 2000 up to the
// server's current year. An empty date may not.
bool MayDeleteUpTo(const QDate &date, const QDate &serverDate);

// What the two clean-up windows share: the date, the server's date fetched on the first
// activation (without it the window closes: the transport has said why), and OK (F12), which
// asks, sends the command with the date as "yyyymmdd" and closes the window whatever happened.
// "Sletting ferdig !" follows only a deletion the server answered with its count; a refusal
// has shown the server's message, which stands alone. Avbryt (Esc) closes without sending.
class DeleteOrdersDialog : public RegisterDialog
{
    Q_OBJECT
protected:
    DeleteOrdersDialog(const QString &objectName,
                       const QString &caption,
                       const QString &command,
                       QWidget *parent);

    // Whether the person confirms deleting up to the date, shown as "dd.mm.yyyy".
    virtual bool confirmed(const QString &shownDate) = 0;
    void firstActivation() override;

    DateBox *dateBox() const { return m_tdbdDate; }
    QDate serverDate() const { return m_serverDate; }

private:
    void cmdOK_Click();

    QString m_command;
    DateBox *m_tdbdDate = nullptr;
    QDate m_serverDate;
};
