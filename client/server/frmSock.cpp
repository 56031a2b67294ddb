#include "frmSock.h"

#include "AnswerCutting.h"
#include "RequestText.h"
#include "ServerRequest.h"
#include "TlsProblems.h"
#include "TransportSettings.h"
#include "TransportState.h"
#include "frmNoConnect.h"

#include "common/Ending.h"
#include "common/Messages.h"
#include "common/Modal.h"
#include "common/WindowUtils.h"
#include "core/CodePage.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QNetworkProxy>
#include <QScreen>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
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

    m_plainSocket = new QTcpSocket(this);
    m_plainSocket->setObjectName(QStringLiteral("Socket1"));
    m_plainSocket->setProxy(QNetworkProxy::NoProxy);
    connect(m_plainSocket, &QTcpSocket::connected, this, &frmSock::connected);
    connect(m_plainSocket, &QTcpSocket::errorOccurred, this, &frmSock::connectFailed);
    connect(m_plainSocket, &QTcpSocket::readyRead, this, &frmSock::dataArrived);
    m_socket = m_plainSocket;

    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, &frmSock::connectFailed);
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, &frmSock::showWait);
    m_answerTimer = new QTimer(this);
    m_answerTimer->setSingleShot(true);
    connect(m_answerTimer, &QTimer::timeout, this, &frmSock::giveUp);

    load();
}

void frmSock::load()
{
    m_phase = Phase::Idle;
    m_activated = false;
    m_waitShown = false;
    m_answered = false;
    m_buffer.clear();
    m_plainSocket->abort();
    if (m_tlsSocket)
        m_tlsSocket->abort();
    m_connectTimer->stop();
    m_showTimer->stop();
    m_answerTimer->stop();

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

void frmSock::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // Nothing here waits: the connect, the answer and the time limits all come back through
    // the modal loop that starts right after.
    send();
}

void frmSock::send()
{
    gAnswerComplete = false;
    WriteLog(QStringLiteral("IntCom start ") + gServerHost);
    m_address = ParseServerSetting(gServerHost);
    m_http
        = HttpRequestBytes(gRequestInFlight, m_address.tls ? TlsHostLine(m_address) : gServerHost);
    m_buffer.clear();
    gConnectAttempts = 0;
    m_socket = m_address.tls ? tlsSocket() : m_plainSocket;
    if (m_address.tls && !prepareTls())
        return;
    connectOnce();
}

QSslSocket *frmSock::tlsSocket()
{
    if (m_tlsSocket)
        return m_tlsSocket;
    m_tlsSocket = new QSslSocket(this);
    m_tlsSocket->setObjectName(QStringLiteral("Socket1Tls"));
    m_tlsSocket->setProxy(QNetworkProxy::NoProxy);
    // The request goes once the handshake has verified the server, not at the TCP connect.
    connect(m_tlsSocket, &QSslSocket::encrypted, this, &frmSock::connected);
    connect(m_tlsSocket, &QSslSocket::errorOccurred, this, &frmSock::socketError);
    connect(m_tlsSocket, &QSslSocket::sslErrors, this, &frmSock::certificateRefused);
    connect(m_tlsSocket, &QSslSocket::readyRead, this, &frmSock::dataArrived);
    return m_tlsSocket;
}

// The authorities the server's certificate is checked against: the system's, and the private
// one of the cafile setting (a path relative to the program folder, or absolute).
bool frmSock::prepareTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!gServerCaFile.isEmpty()) {
        const QString path = QDir(gAppPath).absoluteFilePath(gServerCaFile);
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(path);
        if (authorities.isEmpty()) {
            // Outside the show event, whose dialog is not yet running its loop.
            QTimer::singleShot(0, this, [this, path] { stopUnsent(CaFileMessage(path)); });
            return false;
        }
        tls.addCaCertificates(authorities);
    }
    m_tlsSocket->setSslConfiguration(tls);
    return true;
}

void frmSock::socketError(QAbstractSocket::SocketError error)
{
    if (m_phase != Phase::Connecting)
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

void frmSock::certificateRefused(const QList<QSslError> &errors)
{
    if (m_phase != Phase::Connecting)
        return;
    for (const QSslError &error : errors)
        WriteLog(u"TLS: " + error.errorString());
    stopUnsent(CertificateRefusedMessage(errors));
}

// The exchange ends unanswered before the request was written.
void frmSock::stopUnsent(const QString &message)
{
    if (m_phase == Phase::Done)
        return;
    finish(QDialog::Rejected);
    ShowError(message);
}

void frmSock::connectOnce()
{
    m_phase = Phase::Connecting;
    // The limit runs before the attempt starts: a connect can fail before connectToHost returns.
    m_connectTimer->start(transportTimings().connectMs);
    if (m_address.tls)
        m_tlsSocket->connectToHostEncrypted(
            m_address.host, m_address.port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    else
        m_socket->connectToHost(
            m_address.host, m_address.port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

void frmSock::connected()
{
    if (m_phase != Phase::Connecting)
        return;
    m_connectTimer->stop();
    WriteLog(QStringLiteral("After connect "));
    m_phase = Phase::Waiting;
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->write(m_http);
    m_showTimer->start(transportTimings().showWaitMs);
    m_answerTimer->start(transportTimings().answerMs);
}

void frmSock::connectFailed()
{
    // Errors after the connect (the server closing early, say) leave the exchange waiting for
    // its answer; the 15-second limit decides.
    if (m_phase != Phase::Connecting)
        return;
    m_phase = Phase::Pausing;
    m_connectTimer->stop();
    ++gConnectAttempts;
    // Pause outside the socket's signal, which may come from inside connectToHost().
    QTimer::singleShot(0, this, &frmSock::pauseAndRetry);
}

void frmSock::pauseAndRetry()
{
    m_socket->abort();
    frmNoConnect pause;
    if (runModal(pause) != QDialog::Accepted) {
        // The user gave up: the program is ending.
        finish(QDialog::Rejected);
        return;
    }
    connectOnce();
}

void frmSock::dataArrived()
{
    if (m_phase != Phase::Waiting)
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
        m_answered = true;
        // The window goes first: message boxes centre on the active window, and this one may
        // be out of sight. The stopped clocks leave the user all the time the message needs.
        finish(QDialog::Accepted);
        CutAnswer(answer);
        gAnswerComplete = true;
        return;
    }
    case ReceiveBuffer::Seen::ErrorPage:
        finish(QDialog::Rejected);
        gAnswerComplete = true;
        ShowError(QStringLiteral("Intern feil 1: Kontakt systemleverandøren !"));
        return;
    }
}

void frmSock::showWait()
{
    if (m_phase == Phase::Done)
        return;
    m_waitShown = true;
    setUpdatesEnabled(true);
    m_lblWait->setVisible(true);
    setWindowOpacity(1.0);
    CenterForm(*this);
}

void frmSock::giveUp()
{
    if (m_phase == Phase::Done)
        return;
    finish(QDialog::Rejected);
    if (programKeptOnGiveUp()) {
        WriteLog(QStringLiteral("No answer in time; the caller keeps its work"));
        return;
    }
    ShowError(QStringLiteral("Programmet får ikke kontakt med serveren.\n"
                             "Kontroler din internet forbindelse."));
    EndProgram();
}

// Ends the exchange and hides the window; the modal loop returns once the caller's slot is done.
void frmSock::finish(int result)
{
    m_phase = Phase::Done;
    m_connectTimer->stop();
    m_showTimer->stop();
    m_answerTimer->stop();
    m_socket->abort();
    m_buffer.clear();
    done(result);
}
