#include "frmSelMGroup.h"

#include "server/GenericCalls.h"
#include "state/OrderState.h"

#include <QListWidget>
#include <QPushButton>

frmSelMGroup::frmSelMGroup(QWidget *parent)
    : RegisterPicker(
        QStringLiteral("frmSelMGroup"), QStringLiteral("Velg varegruppe"), QString(), parent)
{
    list()->setMinimumSize(list()->fontMetrics().horizontalAdvance(QString(40, u'M')), 240);
    setEscapeButton(findChild<QPushButton *>(QStringLiteral("cmdCancel")));
    placeWindow();
    DlgMGroupKey = 0;
}

void frmSelMGroup::firstActivation()
{
    // Without the list there is nothing to pick from; the transport or the server's message has
    // told the user why, and the window closes with nothing picked.
    if (fill(QStringLiteral("MGROUP"), QString()) != Exchange::Answered
        || !answerMessage().isEmpty()) {
        m_fetchFailed = true;
        reject();
    }
}

void frmSelMGroup::pick(double key)
{
    DlgMGroupKey = key;
    accept();
}
