#include "ServerExchange.h"

#include "AnswerCutting.h"
#include "RequestText.h"
#include "TlsProblems.h"
#include "TransportSettings.h"
#include "TransportState.h"

#include "common/Ending.h"
#include "common/Messages.h"
#include "core/CodePage.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"

#include <QDir>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {

QTimer *singleShotTimer(QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    return timer;
}

} // namespace

ServerExchange::ServerExchange(QObject *parent)
    : QObject(parent)
{
    m_plainSocket = new QTcpSocket(this);
    m_plainSocket->setObjectName(QStringLiteral("Socket1"));
    m_plainSocket->setProxy(QNetworkProxy::NoProxy);
    connect(m_plainSocket, &QTcpSocket::connected, this, &ServerExchange::connected);
    connect(m_plainSocket, &QTcpSocket::errorOccurred, this, &ServerExchange::connectFailed);
    connect(m_plainSocket, &QTcpSocket::readyRead, this, &ServerExchange::dataArrived);
    m_socket = m_plainSocket;

    m_connectTimer = singleShotTimer(this);
    connect(m_connectTimer, &QTimer::timeout, this, &ServerExchange::connectFailed);
    m_lateTimer = singleShotTimer(this);
    connect(m_lateTimer, &QTimer::timeout, this, &ServerExchange::late);
    m_answerTimer = singleShotTimer(this);
    connect(m_answerTimer, &QTimer::timeout, this, &ServerExchange::giveUp);
    m_pauseTimer = singleShotTimer(this);
    m_pauseTimer->setObjectName(QStringLiteral("Timer1"));
    connect(m_pauseTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Pausing)
            connectOnce();
    });
}

// The sockets go with their parent; an exchange dropped unfinished just stops.
ServerExchange::~ServerExchange() = default;

void ServerExchange::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void ServerExchange::start(const QString &request)
{
    gAnswerComplete = false;
    WriteLog(QStringLiteral("IntCom start ") + gServerHost);
    m_address = ParseServerSetting(gServerHost);
    m_http = HttpRequestBytes(request, m_address.tls ? TlsHostLine(m_address) : gServerHost);
    m_buffer.clear();
    m_failedConnects = 0;
    gConnectAttempts = 0;
    m_socket = m_address.tls ? tlsSocket() : m_plainSocket;
    if (m_address.tls && !prepareTls())
        return;
    connectOnce();
}

void ServerExchange::abandon()
{
    if (m_state == State::Done)
        return;
    finish(Exchange::Failed);
    // While an order is on screen giving up only ends the exchange; the order window keeps it.
    if (!programKeptOnGiveUp())
        EndProgram();
}

QSslSocket *ServerExchange::tlsSocket()
{
    if (m_tlsSocket)
        return m_tlsSocket;
    m_tlsSocket = new QSslSocket(this);
    m_tlsSocket->setObjectName(QStringLiteral("Socket1Tls"));
    m_tlsSocket->setProxy(QNetworkProxy::NoProxy);
    // The request goes once the handshake has verified the server, not at the TCP connect.
    connect(m_tlsSocket, &QSslSocket::encrypted, this, &ServerExchange::connected);
    connect(m_tlsSocket, &QSslSocket::errorOccurred, this, &ServerExchange::socketError);
    connect(m_tlsSocket, &QSslSocket::sslErrors, this, &ServerExchange::certificateRefused);
    connect(m_tlsSocket, &QSslSocket::readyRead, this, &ServerExchange::dataArrived);
    return m_tlsSocket;
}

// The authorities the server's certificate is checked against: the system's, and the private
// one of the cafile setting (a path relative to the program folder, or absolute).
bool ServerExchange::prepareTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!gServerCaFile.isEmpty()) {
        const QString path = QDir(gAppPath).absoluteFilePath(gServerCaFile);
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(path);
        if (authorities.isEmpty()) {
            // From the event loop, like every other ending: whoever waits is waiting by then.
            QTimer::singleShot(0, this, [this, path] { stopUnsent(CaFileMessage(path)); });
            return false;
        }
        tls.addCaCertificates(authorities);
    }
    m_tlsSocket->setSslConfiguration(tls);
    return true;
}

void ServerExchange::socketError(QAbstractSocket::SocketError error)
{
    if (m_state != State::Connecting)
        return;
    // The connect itself failed, or timed out: pause and try again as over plain TCP. A failed
    // handshake will fail again: say so.
    if (error != QAbstractSocket::SslHandshakeFailedError
        && error != QAbstractSocket::SslInternalError) {
        connectFailed();
        return;
    }
    WriteLog(u"TLS: " + m_tlsSocket->errorString());
    stopUnsent(SecureConnectionFailedMessage());
}

void ServerExchange::certificateRefused(const QList<QSslError> &errors)
{
    if (m_state != State::Connecting)
        return;
    for (const QSslError &error : errors)
        WriteLog(u"TLS: " + error.errorString());
    stopUnsent(CertificateRefusedMessage(errors));
}

// The exchange ends unanswered before the request was written.
void ServerExchange::stopUnsent(const QString &message)
{
    if (m_state == State::Done)
        return;
    finish(Exchange::Failed);
    ShowError(message);
}

void ServerExchange::connectOnce()
{
    setState(State::Connecting);
    // The limit runs before the attempt starts: a connect can fail before connectToHost returns.
    m_connectTimer->start(transportTimings().connectMs);
    if (m_address.tls)
        m_tlsSocket->connectToHostEncrypted(
            m_address.host, m_address.port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    else
        m_socket->connectToHost(
            m_address.host, m_address.port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

void ServerExchange::connected()
{
    if (m_state != State::Connecting)
        return;
    m_connectTimer->stop();
    WriteLog(QStringLiteral("After connect "));
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->write(m_http);
    m_lateTimer->start(transportTimings().showWaitMs);
    m_answerTimer->start(transportTimings().answerMs);
    setState(State::Waiting);
}

void ServerExchange::connectFailed()
{
    // Errors after the connect (the server closing early, say) leave the exchange waiting for
    // its answer; the 15-second limit decides.
    if (m_state != State::Connecting)
        return;
    m_connectTimer->stop();
    gConnectAttempts = ++m_failedConnects;
    // Pause outside the socket's signal, which may come from inside connectToHost().
    m_state = State::Pausing;
    QTimer::singleShot(0, this, &ServerExchange::pause);
}

void ServerExchange::pause()
{
    if (m_state != State::Pausing)
        return;
    m_socket->abort();
    // The first two failures pass quickly; from the third on the pause is longer.
    const TransportTimings &timings = transportTimings();
    m_pauseTimer->setInterval(m_failedConnects < 3 ? timings.retryShortMs : timings.retryLongMs);
    emit stateChanged(m_state);
    // The pause runs from the event loop, so that a window showing it is up before its time
    // starts, and nothing the window does meanwhile can make the pause shorter.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_state == State::Pausing)
                m_pauseTimer->start();
        },
        Qt::QueuedConnection);
}

void ServerExchange::dataArrived()
{
    if (m_state != State::Waiting && m_state != State::Late)
        return;
    const QByteArray piece = m_socket->readAll();
    if (piece.isEmpty())
        return;
    WriteLog(QStringLiteral("IN: ") + fromCp1252(piece));
    switch (m_buffer.append(piece)) {
    case ReceiveBuffer::Seen::Nothing:
        return;
    case ReceiveBuffer::Seen::EndMarker: {
        const QByteArray answer = m_buffer.bytes();
        // Done goes first, so that the transport window is gone before the answer's message:
        // message boxes centre on the active window, and that window may be out of sight. The
        // stopped clocks leave the user all the time the message needs.
        finish(Exchange::Answered);
        CutAnswer(answer);
        gAnswerComplete = true;
        return;
    }
    case ReceiveBuffer::Seen::ErrorPage:
        finish(Exchange::Failed);
        gAnswerComplete = true;
        ShowError(QStringLiteral("Intern feil 1: Kontakt systemleverandøren !"));
        return;
    }
}

void ServerExchange::late()
{
    if (m_state == State::Waiting)
        setState(State::Late);
}

void ServerExchange::giveUp()
{
    if (m_state == State::Done)
        return;
    finish(Exchange::Failed);
    if (programKeptOnGiveUp()) {
        WriteLog(QStringLiteral("No answer in time; the caller keeps its work"));
        return;
    }
    ShowError(QStringLiteral("Programmet får ikke kontakt med serveren.\n"
                             "Kontroler din internet forbindelse."));
    EndProgram();
}

void ServerExchange::finish(Exchange outcome)
{
    m_outcome = outcome;
    m_connectTimer->stop();
    m_lateTimer->stop();
    m_answerTimer->stop();
    m_pauseTimer->stop();
    m_socket->abort();
    m_buffer.clear();
    setState(State::Done);
}
