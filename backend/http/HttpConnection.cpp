#include "http/HttpConnection.h"

#include "http/HttpResponse.h"
#include "http/RequestHead.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace brxserver {

namespace {

Q_LOGGING_CATEGORY(tlsLog, "brx.tls")

QString headMessage(RequestHead::Status status)
{
    switch (status) {
    case RequestHead::MethodNotAllowed:
        return QStringLiteral("Bare GET er tillatt.");
    case RequestHead::NotFound:
        return QStringLiteral("Ukjent adresse.");
    case RequestHead::MissingP:
        return QStringLiteral("Forespørselen mangler parameteren p.");
    default:
        return QStringLiteral("Ugyldig forespørsel.");
    }
}

int headStatus(RequestHead::Status status)
{
    switch (status) {
    case RequestHead::MethodNotAllowed:
        return 405;
    case RequestHead::NotFound:
        return 404;
    default:
        return 400;
    }
}

} // namespace

HttpConnection::HttpConnection(qintptr descriptor,
                               RequestHandler &handler,
                               const HttpLimits &limits,
                               const QSslConfiguration &tls,
                               QObject *parent)
    : QObject(parent)
    , m_socket(tls.isNull() ? new QTcpSocket(this) : new QSslSocket(this))
    , m_tls(!tls.isNull())
    , m_handler(handler)
    , m_limits(limits)
{
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequest);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::close);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::onTimeout);
    m_timer.setSingleShot(true);
    if (!m_socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        close();
        return;
    }
    // Bounds what one connection may make the server hold in memory.
    m_socket->setReadBufferSize(m_limits.maxRequestBytes + 1);
    // The handshake counts within the request time.
    m_timer.start(m_limits.requestTimeoutMs);
    if (m_tls) {
        auto *ssl = static_cast<QSslSocket *>(m_socket);
        connect(ssl, &QSslSocket::errorOccurred, this, &HttpConnection::handshakeFailed);
        ssl->setSslConfiguration(tls);
        ssl->startServerEncryption();
        return;
    }
    readRequest();
}

void HttpConnection::readRequest()
{
    if (m_state != State::Reading) {
        // More than the head came: the answer must not be cut by a reset, see respond.
        if (m_state == State::Answering)
            m_drain = true;
        discardInput();
        return;
    }
    m_buffer += m_socket->read(m_limits.maxRequestBytes + 1 - m_buffer.size());
    const qsizetype headEnd = findHeadEnd(m_buffer, qMax<qsizetype>(0, m_scanned - 2));
    m_scanned = m_buffer.size();
    if (headEnd > 0 && headEnd <= m_limits.maxRequestBytes)
        answerHead(headEnd);
    else if (m_buffer.size() > m_limits.maxRequestBytes)
        fail(m_buffer.contains('\n') ? 431 : 414, QStringLiteral("Forespørselen er for stor."));
}

void HttpConnection::answerHead(qsizetype headEnd)
{
    const RequestHead head = parseRequestHead(QByteArrayView(m_buffer).first(headEnd));
    if (head.status != RequestHead::Ok) {
        fail(headStatus(head.status), headMessage(head.status));
        return;
    }
    m_state = State::Answering;
    m_drain = m_buffer.size() > headEnd || m_socket->bytesAvailable() > 0;
    // The handler may answer later (a login waits for its password check): within the request
    // time, else the connection is cut, and an answer for a connection gone is dropped.
    m_timer.start(m_limits.requestTimeoutMs);
    m_handler.handle(
        head.p,
        clientAddress(head),
        [self = QPointer<HttpConnection>(this)](const QByteArray &body) {
            if (self && self->m_state == State::Answering)
                self->respond(httpResponse(200, body), self->m_drain);
        },
        m_gone);
}

QHostAddress HttpConnection::clientAddress(const RequestHead &head) const
{
    QHostAddress peer = m_socket->peerAddress();
    bool v4 = false;
    const quint32 mapped = peer.toIPv4Address(&v4); // a v4 client of a dual-stack socket
    if (v4)
        peer = QHostAddress(mapped);
    const bool trusted = std::any_of(m_limits.trustedProxies.cbegin(),
                                     m_limits.trustedProxies.cend(),
                                     [&](const auto &subnet) { return peer.isInSubnet(subnet); });
    if (!trusted || head.forwardedFor.isEmpty())
        return peer;
    // A balancer that names no usable address is taken at its word that it knows none.
    const QHostAddress forwarded(QString::fromLatin1(head.forwardedFor));
    return forwarded.isNull() ? peer : forwarded;
}

void HttpConnection::fail(int status, const QString &message)
{
    respond(httpResponse(status, messageBytes(message)), true);
}

void HttpConnection::respond(const QByteArray &response, bool drain)
{
    m_state = State::Writing;
    m_drain = drain;
    m_buffer.clear();
    // The answer must also leave within the request time; a client that reads nothing is cut.
    m_timer.start(m_limits.requestTimeoutMs);
    m_socket->write(response);
    if (!m_drain)
        m_socket->disconnectFromHost();
}

void HttpConnection::onBytesWritten()
{
    if (m_state != State::Writing || !m_drain || m_socket->bytesToWrite() > 0)
        return;
    m_state = State::Draining;
    // Over TLS the encrypted bytes may still wait below the socket; cutting the descriptor's
    // sending side would lose them. The client reads up to the end marker anyway.
    if (!m_tls)
        ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    m_timer.start(m_limits.lingerMs);
    discardInput();
}

void HttpConnection::onTimeout()
{
    // A handshake that has not ended in time has no channel to answer on.
    if (m_state == State::Reading && !(m_tls && !encrypted())) {
        fail(408, QStringLiteral("Forespørselen kom ikke fram i tide."));
        return;
    }
    m_socket->abort();
    close();
}

void HttpConnection::discardInput()
{
    while (m_socket->bytesAvailable() > 0)
        m_socket->skip(m_socket->bytesAvailable());
}

// Errors while reading or writing the request are handled as on a plain connection; before the
// handshake has ended there is nothing to answer on, so the connection just goes.
void HttpConnection::handshakeFailed()
{
    if (encrypted())
        return;
    // One line per failed handshake: a key that does not belong to the certificate shows here.
    qCInfo(tlsLog).noquote() << "TLS handshake with" << m_socket->peerAddress().toString()
                             << "failed:" << m_socket->errorString();
    m_socket->abort();
    close();
}

bool HttpConnection::encrypted() const
{
    return static_cast<const QSslSocket *>(m_socket)->isEncrypted();
}

void HttpConnection::close()
{
    *m_gone = true;
    m_timer.stop();
    deleteLater();
}

} // namespace brxserver
