#include "frmDepaStatus.h"

#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmDepaStatus::frmDepaStatus(QWidget *parent)
    : RegisterDialog(u"frmDepaStatus"_s, parent)
{
    build();
}

void frmDepaStatus::build()
{
    setWindowTitle(u"Avdelingsstatus"_s);
    auto *layout = new QVBoxLayout(this);
    QLabel *lblHead
        = makeFixedLabel("lblHead", u"  Avdeling                             Versjon   Tid"_s);
    layout->addWidget(lblHead);
    m_lstList = makeFixedList("lstList");
    m_lstList->setMinimumSize(
        // Room for the time after "Tid" (date and clock), the frame and a scroll bar.
        m_lstList->fontMetrics().horizontalAdvance(lblHead->text() + QString(24, u'M')),
        m_lstList->fontMetrics().height() * 16);
    layout->addWidget(m_lstList, 1);
    m_lblFailed = new QLabel(this);
    m_lblFailed->setObjectName(u"lblFailed"_s);
    m_lblFailed->hide();
    layout->addWidget(m_lblFailed);

    auto *cmdExit = makeButton("cmdExit", u"Avslutt"_s);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    setEscapeButton(cmdExit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    // The timer runs from the start; it refreshes only once the first refresh has been made.
    m_tmrRefresh = new QTimer(this);
    m_tmrRefresh->setObjectName(u"tmrRefresh"_s);
    m_tmrRefresh->setInterval(10000);
    connect(m_tmrRefresh, &QTimer::timeout, this, &frmDepaStatus::tmrRefresh_Timer);
    m_tmrRefresh->start();
    placeWindow();
}

void frmDepaStatus::firstActivation()
{
    refresh();
    m_refreshAllowed = true;
}

void frmDepaStatus::tmrRefresh_Timer()
{
    // The refresh waits for its answer in an event loop, where the next tick can come: it must
    // not start a second refresh inside the first.
    if (!m_refreshAllowed)
        return;
    m_refreshAllowed = false;
    refresh();
    m_refreshAllowed = true;
}

void frmDepaStatus::refresh()
{
    const Exchange outcome = ServerRequest(2, u"DEPSTAT"_s, QString(), QString(), 0, QString());
    // Without an answer the last list stays, marked as old: an empty one would say that no
    // department has been heard from.
    const bool answered = outcome == Exchange::Answered && answerMessage().isEmpty();
    m_lblFailed->setText(answered ? QString()
                                  : u"Listen er ikke oppdatert: serveren svarte ikke."_s);
    m_lblFailed->setVisible(!answered);
    if (!answered)
        return;
    m_lstList->clear();
    AddRowsToList(*m_lstList, answerRows());
    m_lstList->setCurrentRow(-1);
    m_lstList->clearSelection();
}
