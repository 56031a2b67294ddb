/*
 * Plays a caller-ID server over loopback TCP: accept() greets and keeps each new client, and
 * send() and dropClients() act on the kept clients. The port the system picked is remembered, so
 * stop() and resume() bring the listener back at the address the client was given.
 */
#include "ScriptedCallerId.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

QByteArray
ScriptedCallerId::callLine(const QByteArray &number, const QByteArray &time, const QByteArray &line)
{
    return "CID: *DATE*12122026*TIME*" + time + "*LINE*" + line + "*NMBR*" + number
           + "*MESG*NONE*NAME*NO NAME*\r\n";
}

ScriptedCallerId::ScriptedCallerId(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    m_server->listen(QHostAddress::LocalHost, 0);
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedCallerId::accept);
}

ScriptedCallerId::~ScriptedCallerId() = default;

QString ScriptedCallerId::address() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(m_port);
}

void ScriptedCallerId::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        ++m_accepted;
        m_clients.append(socket);
        // A closed client deletes itself; its QPointer in m_clients then reads null and is
        // skipped.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(m_greeting);
        socket->flush();
    }
}

void ScriptedCallerId::send(const QByteArray &bytes)
{
    for (const QPointer<QTcpSocket> &client : std::as_const(m_clients)) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            client->write(bytes);
            client->flush();
        }
    }
}

void ScriptedCallerId::dropClients()
{
    // Taking the list empties it, so clientCount() reads 0 afterwards.
    for (const QPointer<QTcpSocket> &client : std::exchange(m_clients, {})) {
        if (client)
            client->disconnectFromHost();
    }
}

void ScriptedCallerId::stop()
{
    // Closing the listener leaves accepted connections open, hence the drop.
    m_server->close();
    dropClients();
}

bool ScriptedCallerId::resume()
{
    // False when the port was taken meanwhile.
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, m_port);
}

int ScriptedCallerId::clientCount() const
{
    int count = 0;
    for (const QPointer<QTcpSocket> &client : m_clients) {
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++count;
    }
    return count;
}
