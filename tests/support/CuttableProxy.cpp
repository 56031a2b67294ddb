/*
 * Each accepted client connection gets its own new socket to the target port, and the two are kept
 * together as a Pair. Client bytes wait in pending until that socket connects. The mode read at a
 * connection's first bytes decides whether the server's answers are dropped. cut closes the
 * listener and drops all pairs, restore listens again on the same port, and drop removes one pair
 * and closes both of its sockets.
 */
#include "CuttableProxy.h"

#include <QHostAddress>
#include <QTcpSocket>

CuttableProxy::CuttableProxy(quint16 targetPort, QObject *parent)
    : QObject(parent)
    , m_target(targetPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &CuttableProxy::accept);
    // Port 0 lets the system pick a free port; it is stored so that restore can listen on the same
    // one.
    m_listener.listen(QHostAddress::LocalHost, 0);
    m_port = m_listener.serverPort();
}

CuttableProxy::~CuttableProxy()
{
    cut();
}

QString CuttableProxy::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void CuttableProxy::cut()
{
    m_listener.close();
    // A copy, because drop removes entries from m_pairs while the loop runs.
    const auto pairs = m_pairs;
    for (const std::shared_ptr<Pair> &pair : pairs)
        drop(pair.get(), false);
}

bool CuttableProxy::restore()
{
    return m_listener.isListening() || m_listener.listen(QHostAddress::LocalHost, m_port);
}

void CuttableProxy::accept()
{
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        auto pair = std::make_shared<Pair>();
        pair->client = client;
        pair->server = new QTcpSocket(this);
        pair->loseAnswer = m_mode == Mode::LoseAnswers;
        m_pairs << pair;
        Pair *p = pair.get();
        connect(client, &QTcpSocket::readyRead, this, [this, p] {
            const QByteArray bytes = p->client->readAll();
            // Only the first bytes of a connection count as its request and reach onRequest.
            if (!p->counted) {
                p->counted = true;
                ++m_requests;
                if (onRequest)
                    onRequest(bytes);
                // The mode at the request decides the fate of its answer.
                p->loseAnswer = m_mode == Mode::LoseAnswers;
            }
            // Until the server socket has connected, bytes pile up in pending, and the connected
            // handler writes them.
            if (p->server->state() == QAbstractSocket::ConnectedState)
                p->server->write(bytes);
            else
                p->pending += bytes;
        });
        connect(pair->server, &QTcpSocket::connected, this, [p] {
            p->server->write(p->pending);
            p->pending.clear();
        });
        connect(pair->server, &QTcpSocket::readyRead, this, [this, p] {
            const QByteArray bytes = p->server->readAll();
            // A dropped answer is counted and never reaches the client.
            if (p->loseAnswer) {
                ++m_lost;
                return;
            }
            p->client->write(bytes);
        });
        // A lost answer leaves the client waiting for its limit, as a dead network does; any
        // other close is passed on.
        connect(pair->server, &QTcpSocket::disconnected, this, [this, p] {
            // In LoseAnswers mode the server's close is not passed on either, so the client keeps
            // waiting.
            if (!p->loseAnswer)
                drop(p, true);
        });
        connect(client, &QTcpSocket::disconnected, this, [this, p] { drop(p, false); });
        pair->server->connectToHost(QHostAddress::LocalHost, m_target);
    }
}

void CuttableProxy::drop(Pair *pair, bool flush)
{
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs[i].get() != pair)
            continue;
        // takeAt keeps the Pair alive to the end of this call, and disconnecting the handlers
        // stops them from firing with the raw pointer after the drop.
        const std::shared_ptr<Pair> keep = m_pairs.takeAt(i);
        keep->client->disconnect(this);
        keep->server->disconnect(this);
        // The server closing after its answer: what it said still reaches the client.
        if (flush)
            keep->client->disconnectFromHost();
        else
            keep->client->abort();
        keep->server->abort();
        // deleteLater, because drop can run from inside these sockets' own signal handlers.
        keep->client->deleteLater();
        keep->server->deleteLater();
        return;
    }
}
