#pragma once

#include "http/RequestHandler.h"
#include "http/RequestHead.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QTimer>

class QTcpSocket;

namespace brxserver {

// One client connection: reads one request, answers it and closes. The head must arrive within
// the request time and within the size limit; anything else is answered with an HTTP error
// whose body is a message in the answer format, so the client shows it instead of waiting.
//
// When the answer goes out before the client has sent everything (too large, too slow), closing
// at once would make the system reset the connection and the client could lose the answer. So
// the connection then stops writing, reads and drops what still comes, and closes when the
// client does or the linger time has passed.
//
// With a TLS configuration (not null) the connection first completes the TLS handshake as the
// server and then reads the same request over it; a failed handshake just closes it.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    HttpConnection(qintptr descriptor,
                   RequestHandler &handler,
                   const HttpLimits &limits,
                   const QSslConfiguration &tls,
                   QObject *parent);

private:
    enum class State { Reading, Answering, Writing, Draining };

    void readRequest();
    void answerHead(qsizetype headEnd);
    // Who asks: the other end of the connection, or the address a trusted balancer names.
    QHostAddress clientAddress(const RequestHead &head) const;
    void fail(int status, const QString &message);
    void respond(const QByteArray &response, bool drain);
    void onBytesWritten();
    void onTimeout();
    void discardInput();
    void handshakeFailed();
    bool encrypted() const;
    void close();

    QTcpSocket *m_socket;
    bool m_tls;
    RequestHandler &m_handler;
    HttpLimits m_limits;
    QTimer m_timer;
    QByteArray m_buffer;
    qsizetype m_scanned = 0;
    State m_state = State::Reading;
    bool m_drain = false;
    std::shared_ptr<std::atomic<bool>> m_gone = std::make_shared<std::atomic<bool>>(false);
};

} // namespace brxserver
