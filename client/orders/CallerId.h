#pragma once

#include "core/CallerIdLine.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// The link to a caller-ID server (NCID): one TCP connection that announces each incoming call as
// a text line. Everything happens on the event loop: connecting, reading and waiting before a new
// attempt never hold up the windows. When the server is down or goes away, the link tries again
// after a pause that doubles with every failed attempt up to a limit, and starts from the
// shortest pause once it is connected again. Every line received is written to the log as it
// came; only complete call lines become calls.
class CallerId : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFirstPauseMs = 1000;
    static constexpr int kLongestPauseMs = 30000;
    // An attempt that has neither connected nor failed by then (a host that does not answer) is
    // given up and tried again.
    static constexpr int kConnectLimitMs = 10000;

    // Connects to the server of the "ncid" setting ("host" or "host:port") once the event loop
    // runs, so that whoever made the link hears every change from the first.
    explicit CallerId(const QString &setting, QObject *parent = nullptr);

    bool isConnected() const { return m_connected; }
    // The pauses between attempts; tests make them short.
    void setPauses(int firstMs, int longestMs);

signals:
    void connectedChanged(bool connected);
    void called(const CallerIdCall &call);
    // The link is down and tries again after pauseMs.
    void retrying(int pauseMs);

private:
    void connectNow();
    void socket_StateChanged(QAbstractSocket::SocketState state);
    void socket_ReadyRead();
    void setConnected(bool connected);

    ServerAddress m_address;
    QTcpSocket *m_socket;
    QTimer m_retry;
    QTimer m_connectLimit;
    CallerIdLineBuffer m_lines;
    int m_firstPause = kFirstPauseMs;
    int m_longestPause = kLongestPauseMs;
    int m_pause = kFirstPauseMs;
    bool m_connected = false;
};
