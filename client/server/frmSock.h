#pragma once

#include "core/ReceiveBuffer.h"
#include "core/ServerAddress.h"

#include <QAbstractSocket>
#include <QDialog>
#include <QList>
#include <QSslError>

class QLabel;
class QSslSocket;
class QTcpSocket;
class QTimer;

// The transport window: opened modally for each exchange, it sends gRequestInFlight over one TCP
// connection (Socket1), reads until the end marker, cuts the answer into the answer buffers and
// closes. It stays out of sight unless the answer takes more than about 2 seconds, when it
// shows "VENT !"; its modal loop keeps the other windows painted but closed to input meanwhile.
// A failed connect pauses in frmNoConnect and tries again; no answer within 15 seconds of
// sending ends the program.
//
// With "https://" in the server setting the exchange goes over TLS (a second socket, made on
// first use): the request is written only once the server's certificate has been verified
// against the system's authorities and the one of the cafile setting. A certificate that fails,
// or a handshake that does, ends the exchange unanswered with a message; nothing is sent.
class frmSock : public QDialog
{
    Q_OBJECT
public:
    explicit frmSock(QWidget *parent = nullptr);

    // Makes the window ready for the next opening, as if it were made anew: out of sight, no
    // state left from the exchange before. One window serves every exchange, since making and
    // mapping a window costs more than a whole exchange with a server nearby.
    void load();

    // "VENT !" has been brought on screen during this exchange.
    bool waitShown() const { return m_waitShown; }
    // The exchange of this opening ended with its whole answer (the end marker came). False
    // after an error page, a give-up or the time limit.
    bool answered() const { return m_answered; }

    // The exchange decides when the window closes; Escape and the close box do nothing.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Phase { Idle, Connecting, Pausing, Waiting, Done };

    void send();
    QSslSocket *tlsSocket();
    bool prepareTls();
    void socketError(QAbstractSocket::SocketError error);
    void certificateRefused(const QList<QSslError> &errors);
    void stopUnsent(const QString &message);
    void connectOnce();
    void connected();
    void connectFailed();
    void pauseAndRetry();
    void dataArrived();
    void showWait();
    void giveUp();
    void finish(int result);

    QTcpSocket *m_plainSocket; // Socket1
    QSslSocket *m_tlsSocket = nullptr;
    QTcpSocket *m_socket; // the one this exchange uses
    QLabel *m_lblWait;
    QTimer *m_connectTimer;
    QTimer *m_showTimer;
    QTimer *m_answerTimer;
    ReceiveBuffer m_buffer;
    ServerAddress m_address;
    QByteArray m_http;
    Phase m_phase = Phase::Idle;
    bool m_activated = false;
    bool m_waitShown = false;
    bool m_answered = false;
};
