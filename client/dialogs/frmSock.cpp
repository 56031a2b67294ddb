#include "frmSock.h"

#include "frmNoConnect.h"

#include "common/Messages.h"
#include "common/Modal.h"
#include "common/WindowUtils.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

frmSock::frmSock(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSock"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));

    auto *layout = new QVBoxLayout(this);
    m_lblWait = new QLabel(QStringLiteral("VENT !"), this);
    m_lblWait->setObjectName(QStringLiteral("lblWait"));
    m_lblWait->setAlignment(Qt::AlignCenter);
    QFont big = m_lblWait->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() * 2);
    m_lblWait->setFont(big);
    layout->addWidget(m_lblWait);
    setFixedSize(220, 90);

    load();
}

void frmSock::watch(ServerExchange &exchange)
{
    disconnect(m_watching);
    m_exchange = &exchange;
    load();
    m_watching = connect(&exchange, &ServerExchange::stateChanged, this, &frmSock::stateChanged);
}

void frmSock::load()
{
    m_waitShown = false;
    // Out of sight until the answer is late: beyond the right edge of the desktop, and
    // transparent where a window manager will not let it go there. Nothing to draw meanwhile
    // either: most exchanges end long before anyone could see the window.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    move(desktop.right() + 100, desktop.top());
    setWindowOpacity(0.0);
    m_lblWait->setVisible(false);
    setUpdatesEnabled(false);
}

void frmSock::reject() {}

void frmSock::stateChanged(ServerExchange::State state)
{
    using State = ServerExchange::State;
    // Any state but the pause ends a pause window that is still open.
    if (state != State::Pausing && m_pause)
        m_pause->accept();
    switch (state) {
    case State::Late:
        showWait();
        return;
    case State::Pausing:
        // From the event loop: the exchange's own signal is no place for a modal loop.
        QMetaObject::invokeMethod(this, &frmSock::showPause, Qt::QueuedConnection);
        return;
    case State::Done:
        // The window goes at once: message boxes that follow centre on the active window, and
        // this one may be out of sight.
        done(m_exchange && m_exchange->outcome() == Exchange::Answered ? Accepted : Rejected);
        return;
    case State::Idle:
    case State::Connecting:
    case State::Waiting:
        return;
    }
}

void frmSock::showWait()
{
    m_waitShown = true;
    setUpdatesEnabled(true);
    m_lblWait->setVisible(true);
    setWindowOpacity(1.0);
    CenterForm(*this);
}

void frmSock::showPause()
{
    if (!m_exchange || m_exchange->state() != ServerExchange::State::Pausing || m_pause)
        return;
    frmNoConnect pause(m_exchange->failedConnects());
    m_pause = &pause;
    const int result = runModal(pause);
    m_pause = nullptr;
    // Closed by the next attempt, or given up by the user.
    if (result != QDialog::Accepted && m_exchange)
        m_exchange->abandon();
}
