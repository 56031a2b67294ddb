#pragma once

#include "ServerRequest.h"

#include "core/ReceiveBuffer.h"
#include "core/ServerAddress.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QSslError>

class QSslSocket;
class QTcpSocket;
class QTimer;

// One exchange with the server: it sends one request over one TCP connection (Socket1), reads
// until the end marker, cuts the answer into the answer buffers and ends with an outcome. Nothing
// in it waits: the connect, the answer and the time limits all come back through the event loop,
// and whoever waits for it (ExchangeWaiter.h) runs one. It needs no window; the transport window
// only shows its state.
//
// A failed connect pauses (2 seconds after the first and second failure, 4 from the third on) and
// tries again, as long as nobody abandons the exchange. No answer within 15 seconds of sending
// gives up. Giving up (the limit, or abandon()) ends the program unless a KeepProgramOnGiveUp
// guard lives; the limit also tells the user first.
//
// With "https://" in the server setting the exchange goes over TLS (a second socket, made on
// first use): the request is written only once the server's certificate has been verified
// against the system's authorities and the one of the cafile setting. A certificate that fails,
// or a handshake that does, ends the exchange unanswered with a message; nothing is sent.
class ServerExchange : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,       // not started, or stopping before the first connect
        Connecting, // a connect attempt runs
        Waiting,    // the request is sent; the answer has not come
        Late,       // still waiting, and long enough that the user should see "VENT !"
        Pausing,    // a connect failed (failedConnects() so far); the next attempt comes by itself
        Done,       // ended; outcome() tells how
    };
    Q_ENUM(State)

    explicit ServerExchange(QObject *parent = nullptr);
    ~ServerExchange() override;

    // Starts the exchange of a request text (before the wire replacement) with the server of the
    // server setting. An exchange object serves one exchange.
    void start(const QString &request);
    // The user gives up ("Avbryt"): the exchange ends as Failed without a message, and the
    // program ends unless a KeepProgramOnGiveUp guard lives. Nothing once the exchange is done.
    void abandon();

    State state() const { return m_state; }
    bool isDone() const { return m_state == State::Done; }
    // Answered once the whole answer has come and been cut; Failed until then, and after an
    // error page, a give-up or a TLS failure.
    Exchange outcome() const { return m_outcome; }
    // Failed connect attempts so far.
    int failedConnects() const { return m_failedConnects; }

signals:
    // Every change of state, Done last. A slot may abandon() the exchange.
    void stateChanged(ServerExchange::State state);

private:
    void setState(State state);
    QSslSocket *tlsSocket();
    bool prepareTls();
    void socketError(QAbstractSocket::SocketError error);
    void certificateRefused(const QList<QSslError> &errors);
    void stopUnsent(const QString &message);
    void connectOnce();
    void connected();
    void connectFailed();
    void pause();
    void dataArrived();
    void late();
    void giveUp();
    void finish(Exchange outcome);

    QTcpSocket *m_plainSocket; // Socket1
    QSslSocket *m_tlsSocket = nullptr;
    QTcpSocket *m_socket; // the one this exchange uses
    QTimer *m_connectTimer;
    QTimer *m_lateTimer;
    QTimer *m_answerTimer;
    QTimer *m_pauseTimer; // Timer1: the pause after a failed connect
    ReceiveBuffer m_buffer;
    ServerAddress m_address;
    QByteArray m_http;
    State m_state = State::Idle;
    Exchange m_outcome = Exchange::Failed;
    int m_failedConnects = 0;
};

// The exchange ServerRequest is making now, or nullptr.
ServerExchange *runningExchange();
