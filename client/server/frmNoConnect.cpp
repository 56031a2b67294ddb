/*
 * Builds the connection-problem dialog in code and runs the retry pause. The constructor reads
 * gConnectAttempts to choose the pause length from transportTimings() and whether Avbryt shows.
 * The single-shot timer starts on the first show and accepts the dialog, which the caller takes as
 * a signal to try again. Avbryt stops the timer, may end the program, and only then lets reject()
 * close the dialog as rejected.
 */
#include "frmNoConnect.h"

#include "ServerRequest.h"
#include "TransportSettings.h"
#include "TransportState.h"

#include "common/Ending.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

frmNoConnect::frmNoConnect(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNoConnect"));
    setWindowTitle(QStringLiteral("FEIL"));

    auto *layout = new QVBoxLayout(this);
    auto *lblProblem = new QLabel(QStringLiteral("Problem med tilkobling"), this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    QFont bold = lblProblem->font();
    bold.setBold(true);
    lblProblem->setFont(bold);
    layout->addWidget(lblProblem);
    auto *lblRetry = new QLabel(QStringLiteral("Programmet vil automatisk forsøke på nytt"), this);
    lblRetry->setObjectName(QStringLiteral("lblRetry"));
    layout->addWidget(lblRetry);
    auto *lblCheck = new QLabel(QStringLiteral("Dersom denne meldingen kommer flere ganger må du "
                                               "kontrollere din internet forbindelse"),
                                this);
    lblCheck->setObjectName(QStringLiteral("lblCheck"));
    lblCheck->setWordWrap(true);
    layout->addWidget(lblCheck);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdEnd = new QPushButton(QStringLiteral("Avbryt"), this);
    m_cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    m_cmdEnd->setAutoDefault(false);
    buttons->addWidget(m_cmdEnd);
    layout->addLayout(buttons);
    connect(m_cmdEnd, &QPushButton::clicked, this, &frmNoConnect::endProgram);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);

    // The first two failures pass by themselves; from the third on the user may give up.
    const TransportTimings &timings = transportTimings();
    // gConnectAttempts already counts the failure just made, so values 1 and 2 get the short pause
    // with Avbryt hidden, and 3 and up get the long pause with Avbryt shown.
    if (gConnectAttempts < 3) {
        m_timer->setInterval(timings.retryShortMs);
        m_cmdEnd->setVisible(false);
    } else {
        m_timer->setInterval(timings.retryLongMs);
    }
    setMinimumWidth(360);
}

void frmNoConnect::reject()
{
    if (m_ending)
        QDialog::reject();
}

void frmNoConnect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the dialog's own screen, or on the primary screen when it has none; with neither
    // screen the dialog keeps its position.
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // The isActive check keeps a second show from restarting the pause.
    if (!m_timer->isActive())
        m_timer->start();
}

void frmNoConnect::endProgram()
{
    m_timer->stop();
    // m_ending must be set before reject(), which otherwise ignores the close.
    m_ending = true;
    // While an order is on screen giving up only ends the exchange; the order window keeps it.
    if (!programKeptOnGiveUp())
        EndProgram();
    reject();
}
