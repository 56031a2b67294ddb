#include "frmSelMerc.h"

#include "core/NumberText.h"
#include "server/GenericCalls.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QListWidget>
#include <QPushButton>

frmSelMerc::frmSelMerc(QWidget *parent)
    : RegisterPicker(QStringLiteral("frmSelMerc"), QStringLiteral("Velg vare"), QString(), parent)
{
    list()->setMinimumSize(list()->fontMetrics().horizontalAdvance(QString(40, u'M')), 320);
    setEscapeButton(findChild<QPushButton *>(QStringLiteral("cmdCancel")));
    placeWindow();
    DlgMercKeyChosen = 0;
}

void frmSelMerc::firstActivation()
{
    // Without the list there is nothing to pick from; the transport or the server's message has
    // told the user why, and the window closes with nothing picked.
    if (fill(QStringLiteral("SELMERC"), GeneralNumberText(DlgMercGroupKey)) != Exchange::Answered
        || !answerMessage().isEmpty()) {
        m_fetchFailed = true;
        reject();
    }
}

void frmSelMerc::pick(double key)
{
    DlgMercKeyChosen = key;
    accept();
}
