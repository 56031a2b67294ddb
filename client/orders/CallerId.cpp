#include "CallerId.h"

#include "state/LocalFiles.h"

#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

// The line as it came, for the log: bytes that are not UTF-8 are replaced, and control
// characters shown as "?" so that a line can never break the log's own lines.
QString loggable(const QByteArray &line)
{
    QString text = QString::fromUtf8(line);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return text;
}

} // namespace

CallerId::CallerId(const QString &setting, QObject *parent)
    : QObject(parent)
    , m_address(ParseCallerIdAddress(setting))
    , m_socket(new QTcpSocket(this))
{
    setObjectName(u"callerId"_s);
    m_retry.setSingleShot(true);
    m_connectLimit.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &CallerId::connectNow);
    connect(&m_connectLimit, &QTimer::timeout, m_socket, &QAbstractSocket::abort);
    connect(m_socket, &QAbstractSocket::stateChanged, this, &CallerId::socket_StateChanged);
    connect(m_socket, &QIODevice::readyRead, this, &CallerId::socket_ReadyRead);
    // A connect to this machine can succeed before connectToHost() returns.
    QTimer::singleShot(0, this, &CallerId::connectNow);
}

void CallerId::setPauses(int firstMs, int longestMs)
{
    m_firstPause = firstMs;
    m_longestPause = longestMs;
    m_pause = firstMs;
}

void CallerId::connectNow()
{
    m_lines.clear();
    m_connectLimit.start(kConnectLimitMs);
    m_socket->connectToHost(m_address.host, m_address.port);
}

void CallerId::socket_StateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState) {
        m_connectLimit.stop();
        // A server that keeps quiet between calls is still asked now and then whether it is
        // there, so that a link that died without a word is noticed and tried again.
        m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        m_pause = m_firstPause;
        WriteLog(u"Nummervisning tilkoblet "_s + m_address.host + u':'
                 + QString::number(m_address.port));
        setConnected(true);
        return;
    }
    if (state != QAbstractSocket::UnconnectedState)
        return;
    // A failed attempt and a lost connection both end here, once each.
    m_connectLimit.stop();
    if (m_connected)
        WriteLog(u"Nummervisning frakoblet"_s);
    setConnected(false);
    const int pause = m_pause;
    m_pause = qMin(m_pause * 2, m_longestPause);
    m_retry.start(pause);
    emit retrying(pause);
}

void CallerId::socket_ReadyRead()
{
    for (const QByteArray &line : m_lines.append(m_socket->readAll())) {
        WriteLog(u"Nummervisning: "_s + loggable(line));
        if (const std::optional<CallerIdCall> call = ParseCallerIdLine(QString::fromUtf8(line)))
            emit called(*call);
    }
}

void CallerId::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit connectedChanged(connected);
}
