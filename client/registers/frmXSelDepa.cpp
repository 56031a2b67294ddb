#include "frmXSelDepa.h"

#include "common/Messages.h"
#include "server/GenericCalls.h"
#include "state/OrderState.h"

#include <QListWidget>

frmXSelDepa::frmXSelDepa(QWidget *parent)
    : RegisterPicker(
        QStringLiteral("frmXSelDepa"), QStringLiteral("Velg avdeling"), QString(), parent)
{
    list()->setMinimumSize(list()->fontMetrics().horizontalAdvance(QString(50, u'M')), 240);
    placeWindow();
    SelDepaKey = 0;
}

void frmXSelDepa::firstActivation()
{
    // Only an answer without rows says there are none; without an answer the window just closes.
    if (fill(QStringLiteral("DEPA"), QString()) != Exchange::Answered) {
        reject();
        return;
    }
    if (list()->count() > 0)
        return;
    ShowMessage(QStringLiteral("Ingen avdelinger funnet"));
    reject();
}

void frmXSelDepa::pick(double key)
{
    SelDepaKey = key;
    accept();
}
