#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSslConfiguration>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// A real TCP listener on an ephemeral loopback port, in the test's own thread: it records the
// raw bytes each connection sends and, once a request's empty line has come, answers with
// scripted bytes. Point the client at it with gServerHost = server.address().
//
// Made with a TLS configuration it speaks TLS: a connection counts (received(), the replies)
// only once its handshake has succeeded; handshakes() counts every one begun.
class TestServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        QList<QByteArray> pieces; // written in order, each flushed on its own
        int delayMs = 0;          // after the request arrived, before the first piece
        int gapMs = 0;            // between pieces, unless onCue
        bool close = true;        // close the connection after the last piece (early, if the
                                  // pieces lack the end marker)
        bool silent = false;      // never answer; the connection stays open
        // Each piece after the first waits for cue(): call it once the client has read the piece
        // before, and every piece arrives as a read of its own however slow the machine is.
        bool onCue = false;
        // Runs just before the first piece is written: the exchange is still waiting for its
        // answer, whatever the machine's speed.
        std::function<void()> beforeAnswer;
    };

    // The whole answer in one piece.
    static Reply answer(const QByteArray &bytes)
    {
        Reply reply;
        reply.pieces = {bytes};
        return reply;
    }
    // A complete answer page: status line, headers, "<1>" + body + "</1>", then the end marker.
    static QByteArray page(const QByteArray &body);

    explicit TestServer(QObject *parent = nullptr);
    explicit TestServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~TestServer() override;

    quint16 port() const { return m_port; }
    QString address() const; // "127.0.0.1:port"

    // The reply for every following connection (at first: silent).
    void setReply(const Reply &reply) { m_reply = reply; }
    // The reply for the next connection only; queued replies go before the standing one.
    void queueReply(const Reply &reply) { m_queued.enqueue(reply); }

    // Writes the next piece of a reply that waits for its cue (see Reply::onCue).
    void cue();

    // Stops listening, so that connects are refused; resume() listens on the same port again.
    void refuse();
    bool resume();

    // The raw bytes received, one entry per connection in the order they came.
    const QList<QByteArray> &received() const { return m_received; }
    int connectionCount() const { return int(m_received.size()); }
    int handshakes() const { return m_handshakes; }

private:
    static Reply silentReply()
    {
        Reply reply;
        reply.silent = true;
        return reply;
    }
    void accept();
    void readFrom(QTcpSocket *socket, qsizetype index);
    void sendPiece(QTcpSocket *socket, const Reply &reply, qsizetype piece);

    struct Waiting
    {
        QPointer<QTcpSocket> socket;
        Reply reply;
        qsizetype piece = 0;
    };

    QTcpServer *m_server;
    std::optional<Waiting> m_waiting;
    quint16 m_port = 0;
    Reply m_reply = silentReply();
    QQueue<Reply> m_queued;
    QList<QByteArray> m_received;
    QList<bool> m_answered;
    int m_handshakes = 0;
};
