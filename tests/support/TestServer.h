#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQueue>

class QTcpServer;
class QTcpSocket;

// A real TCP listener on an ephemeral loopback port, in the test's own thread: it records the
// raw bytes each connection sends and, once a request's empty line has come, answers with
// scripted bytes. Point the client at it with gServerHost = server.address().
class TestServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        QList<QByteArray> pieces; // written in order, each flushed on its own
        int delayMs = 0;          // after the request arrived, before the first piece
        int gapMs = 0;            // between pieces; give some so that they arrive as separate reads
        bool close = true;        // close the connection after the last piece (early, if the
                                  // pieces lack the end marker)
        bool silent = false;      // never answer; the connection stays open
    };

    // The whole answer in one piece.
    static Reply answer(const QByteArray &bytes) { return Reply{{bytes}}; }
    // A complete answer page: status line, headers, "<1>" + body + "</1>", then the end marker.
    static QByteArray page(const QByteArray &body);

    explicit TestServer(QObject *parent = nullptr);
    ~TestServer() override;

    quint16 port() const { return m_port; }
    QString address() const; // "127.0.0.1:port"

    // The reply for every following connection (at first: silent).
    void setReply(const Reply &reply) { m_reply = reply; }
    // The reply for the next connection only; queued replies go before the standing one.
    void queueReply(const Reply &reply) { m_queued.enqueue(reply); }

    // Stops listening, so that connects are refused; resume() listens on the same port again.
    void refuse();
    bool resume();

    // The raw bytes received, one entry per connection in the order they came.
    const QList<QByteArray> &received() const { return m_received; }
    int connectionCount() const { return int(m_received.size()); }

private:
    void accept();
    void readFrom(QTcpSocket *socket, qsizetype index);
    void sendPiece(QTcpSocket *socket, const Reply &reply, qsizetype piece);

    QTcpServer *m_server;
    quint16 m_port = 0;
    Reply m_reply{{}, 0, 0, true, true};
    QQueue<Reply> m_queued;
    QList<QByteArray> m_received;
    QList<bool> m_answered;
};
