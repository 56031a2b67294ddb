/*
 * Plays an HTTP server on loopback, plain or TLS: each connection gets one reply, from the queue
 * or else the default, once its request headers have arrived. A reply can be held back, sent in
 * pieces with gaps or on the test's cue, preceded by a hook, and followed by closing the
 * connection; at most one piece waits for cue() at a time.
 */
#include "TestServer.h"

#include <QHostAddress>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

QByteArray TestServer::page(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n<1>" + body
           + "</1>\r\n!+!+!+";
}

TestServer::TestServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &TestServer::accept);
}

TestServer::TestServer(const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
{
    auto *server = new QSslServer(this);
    server->setSslConfiguration(tls);
    // Counts handshakes started, whether or not they succeed.
    connect(server, &QSslServer::startedEncryptionHandshake, this, [this] { ++m_handshakes; });
    m_server = server;
    m_server->listen(QHostAddress::LocalHost, 0);
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &TestServer::accept);
}

TestServer::~TestServer() = default;

QString TestServer::address() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(m_port);
}

void TestServer::refuse()
{
    m_server->close();
}

bool TestServer::resume()
{
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, m_port);
}

void TestServer::cue()
{
    if (!m_waiting)
        return;
    // The wait is cleared before sending, so the piece sent may set up the next one.
    const Waiting waiting = *std::exchange(m_waiting, std::nullopt);
    if (waiting.socket)
        sendPiece(waiting.socket, waiting.reply, waiting.piece);
}

void TestServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // index ties the socket to its slots in m_received and m_answered, which grow together.
        const qsizetype index = m_received.size();
        m_received.append(QByteArray());
        m_answered.append(false);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
            readFrom(socket, index);
        });
        // Reads at once, in case data arrived before readyRead was connected.
        readFrom(socket, index);
    }
}

void TestServer::readFrom(QTcpSocket *socket, qsizetype index)
{
    m_received[index] += socket->readAll();
    // Headers end at the first blank line; a body is not waited for, and later data on the
    // connection gets no second reply.
    if (m_answered[index] || !m_received[index].contains("\r\n\r\n"))
        return;
    m_answered[index] = true;
    const Reply reply = m_queued.isEmpty() ? m_reply : m_queued.dequeue();
    // A silent reply keeps the connection open with nothing written.
    if (reply.silent)
        return;
    QTimer::singleShot(
        reply.delayMs, socket, [this, socket, reply] { sendPiece(socket, reply, 0); });
}

void TestServer::sendPiece(QTcpSocket *socket, const Reply &reply, qsizetype piece)
{
    // Checked again after the hook, since the client may close while a delay or the hook runs.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return; // the client has gone
    if (piece == 0 && reply.beforeAnswer) {
        reply.beforeAnswer();
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
    if (piece < reply.pieces.size()) {
        socket->write(reply.pieces[piece]);
        socket->flush();
    }
    if (piece + 1 < reply.pieces.size() && reply.onCue) {
        m_waiting = Waiting{socket, reply, piece + 1};
        return;
    }
    if (piece + 1 < reply.pieces.size()) {
        QTimer::singleShot(reply.gapMs, socket, [this, socket, reply, piece] {
            sendPiece(socket, reply, piece + 1);
        });
        return;
    }
    if (reply.close)
        socket->disconnectFromHost();
}
