#include "BenchServer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>

#include <utility>

BenchServer::BenchServer(QStringList arguments)
    : m_arguments(std::move(arguments))
{}

BenchServer::~BenchServer()
{
    stop();
}

bool BenchServer::start(int timeoutMs)
{
    m_process.setProgram(QStringLiteral(BRX_SERVER_PATH));
    m_process.setArguments(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")}
                           + m_arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start();
    static const QRegularExpression listening(
        QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray out;
    const QDeadlineTimer deadline(timeoutMs);
    while (m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        out += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromLatin1(out));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return true;
        }
        if (deadline.hasExpired())
            break;
    }
    m_error = u"brx-server did not start: " + QString::fromLocal8Bit(out)
              + QString::fromLocal8Bit(m_process.readAllStandardError());
    m_process.kill();
    m_process.waitForFinished(5000);
    return false;
}

void BenchServer::kill()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

void BenchServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(30000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QByteArray askServer(quint16 port, const QByteArray &p, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write("GET /brx001.php?p=" + p + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray received;
    while (socket.waitForReadyRead(timeoutMs))
        received += socket.readAll();
    received += socket.readAll();
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (!received.startsWith("HTTP/1.1 200 OK\r\n") || headEnd < 0)
        return {};
    return received.mid(headEnd + 4);
}

QByteArray BenchLogin::tail() const
{
    return "<k>" + company + "</k><l>" + user + "</l><m>" + password + "</m><o>C</o><p>1.07A</p><q>"
           + ref + "</q><r>" + userNo + "</r></a>";
}

bool benchLogIn(quint16 port, BenchLogin &login)
{
    login.ref.clear();
    login.userNo = "0";
    const QList<QByteArray> rows = answerRows(askServer(port, "<a><c>1</c>" + login.tail()));
    const QList<QByteArray> fields = rows.value(0).split('\xB9');
    if (fields.size() < 5 || fields[0] != "T")
        return false;
    login.userNo = fields[2];
    login.ref = fields[4];
    return true;
}

QList<QByteArray> answerRows(const QByteArray &body)
{
    QList<QByteArray> found;
    for (qsizetype at = body.indexOf("<2>"); at >= 0; at = body.indexOf("<2>", at)) {
        const qsizetype end = body.indexOf("</2>", at);
        if (end < 0)
            break;
        found << body.mid(at + 3, end - at - 3);
        at = end;
    }
    return found;
}
