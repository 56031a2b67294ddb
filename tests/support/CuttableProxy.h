#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

#include <memory>

class QTcpSocket;

// A TCP proxy between the client and a server, in the test's own process, that a test cuts the
// way a network fails: it stops taking connections (the client's connects are refused), or it
// passes the request on and loses the answer (the server did the work; the client never hears
// of it). It runs on the event loop, so it keeps working while the client waits in its own loop.
class CuttableProxy : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Pass,        // both ways, untouched
        LoseAnswers, // requests reach the server; its answers are dropped
    };

    // Listens on a free port of 127.0.0.1 and forwards to targetPort there.
    explicit CuttableProxy(quint16 targetPort, QObject *parent = nullptr);
    ~CuttableProxy() override;

    // "127.0.0.1:port", the client's server setting.
    QString address() const;
    quint16 port() const { return m_port; }

    void setMode(Mode mode) { m_mode = mode; }
    // Cut: stops listening and drops every open connection, so new connects are refused.
    void cut();
    // Back: listens again on the same port.
    bool restore();
    // Requests that went through to the server (a request is counted at its first bytes).
    int requestsPassed() const { return m_requests; }
    // Answers dropped in LoseAnswers mode.
    int answersLost() const { return m_lost; }
    // Called with every connection's first request bytes as they go to the server; a test may
    // switch the mode from here (say: lose the answer of the third request).
    std::function<void(const QByteArray &request)> onRequest;

private:
    struct Pair
    {
        QTcpSocket *client = nullptr;
        QTcpSocket *server = nullptr;
        QByteArray pending; // client bytes that came before the server connection was up
        bool counted = false;
        bool loseAnswer = false;
    };

    void accept();
    void drop(Pair *pair, bool flush);

    QTcpServer m_listener;
    quint16 m_target;
    quint16 m_port = 0;
    Mode m_mode = Mode::Pass;
    int m_requests = 0;
    int m_lost = 0;
    QList<std::shared_ptr<Pair>> m_pairs;
};
