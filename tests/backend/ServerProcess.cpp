/*
 * Starts brx-server as a child process and talks to it over loopback sockets. launch() asks for
 * port 0 so the system picks a free one, and waitUntilStarted() reads standard output until the
 * server names its port. port() stays 0 until then, so start(), or launch() and then
 * waitUntilStarted(), must come before any request. Standard error goes to server.log in the
 * temporary folder. exchange() opens a connection per call, and ask() and logIn() build on it and
 * on get().
 */
#include "ServerProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <utility>

QStringList ServerProcess::demoArguments()
{
    return {QStringLiteral("--demo"),
            QStringLiteral("--fixed-time"),
            QStringLiteral("20240517123456"),
            // The tests count on a demo without its weeks of order history.
            QStringLiteral("--demo-history-days"),
            QStringLiteral("0")};
}

ServerProcess::ServerProcess(QStringList arguments)
    : m_arguments(std::move(arguments))
{}

ServerProcess::~ServerProcess()
{
    stop();
}

void ServerProcess::setEnvironmentVariable(const QString &name, const QString &value)
{
    m_extraEnvironment.insert(name, value);
}

bool ServerProcess::start()
{
    launch();
    return waitUntilStarted();
}

void ServerProcess::launch()
{
    m_process.setProgram(QStringLiteral(BRX_SERVER_PATH));
    m_process.setArguments(QStringList{QStringLiteral("--listen"),
                                       QStringLiteral("127.0.0.1:0"),
                                       QStringLiteral("--data"),
                                       dataDir()}
                           + m_arguments);
    // Append keeps the log of an earlier run of the same object in the same file, and log() reads
    // it all.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    // Secrets a service passes in its environment must not reach the test servers.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("BRX_DB"));
    environment.remove(QStringLiteral("BRX_ADMIN"));
    // Inserted after the removals, so a test can still give BRX_DB or BRX_ADMIN through
    // setEnvironmentVariable().
    environment.insert(m_extraEnvironment);
    m_process.setProcessEnvironment(environment);
    m_process.start();
    // Reset per launch: waitForOutput() then sees only this run's output, and a terminate() of an
    // earlier run no longer counts.
    m_port = 0;
    m_output.clear();
    m_terminated = false;
}

bool ServerProcess::waitUntilStarted()
{
    QByteArray &out = m_output;
    static const QRegularExpression listening(
        QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    // Output is gathered whole, so a line split over two reads still matches; the loop gives up
    // after 20 s without output or when the process has ended.
    while (m_process.waitForReadyRead(20000)) {
        out += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromLatin1(out));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return true;
        }
    }
    // Waiting for the exit lets the server finish its log before the log goes into error().
    m_process.waitForFinished(5000);
    m_error = u"the server did not start: " + QString::fromLocal8Bit(out + log());
    return false;
}

int ServerProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // std::exchange clears the flag: after terminate() only the wait remains, and a later
        // stop() sends SIGTERM again.
        if (!std::exchange(m_terminated, false))
            m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ServerProcess::terminate()
{
    m_process.terminate();
    m_terminated = true;
}

bool ServerProcess::waitForOutput(const QByteArray &text, int timeoutMs)
{
    // Output already gathered by waitUntilStarted() counts, so text written before this call is
    // found at once.
    while (!m_output.contains(text)) {
        if (!m_process.waitForReadyRead(timeoutMs))
            return false;
        m_output += m_process.readAllStandardOutput();
    }
    return true;
}

QByteArray ServerProcess::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ServerProcess::exchange(const QByteArray &bytes, int timeoutMs) const
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(bytes);
    QByteArray received;
    // Ends when the server closes or sends nothing for timeoutMs; the last readAll() takes bytes
    // that came with the close.
    while (socket.waitForReadyRead(timeoutMs))
        received += socket.readAll();
    return received + socket.readAll();
}

QByteArray ServerProcess::get(const QByteArray &p)
{
    return "GET /brx001.php?p=" + p
           + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Keep -Alive\r\n\r\n";
}

QByteArray ServerProcess::ask(const QByteArray &p) const
{
    const QByteArray response = exchange(get(p));
    const qsizetype headEnd = response.indexOf("\r\n\r\n");
    if (!response.startsWith("HTTP/1.1 200 OK\r\n") || headEnd < 0) {
        QTest::qFail(
            QByteArray("no 200 answer: " + response.left(200)).constData(), __FILE__, __LINE__);
        return {};
    }
    return response.mid(headEnd + 4);
}

QByteArray Login::tail() const
{
    return "<k>" + company + "</k><l>" + user + "</l><m>" + password + "</m><o>C</o><p>1.07A</p><q>"
           + ref + "</q><r>" + userNo + "</r></a>";
}

bool logIn(const ServerProcess &server, Login &login)
{
    login.ref.clear();
    login.userNo = "0";
    const QByteArray body = server.ask("<a><c>1</c>" + login.tail());
    const qsizetype start = body.indexOf("<2>");
    const qsizetype end = body.indexOf("</2>");
    if (start < 0 || end < 0)
        return false;
    // The fields are split at 0xB9: field 0 must be T, field 2 is the user number and field 4 the
    // ref, so a row "T¹x¹5¹y¹abc" gives userNo 5 and ref abc.
    const QList<QByteArray> fields = body.mid(start + 3, end - start - 3).split('\xB9');
    if (fields.size() < 5 || fields[0] != "T")
        return false;
    login.userNo = fields[2];
    login.ref = fields[4];
    return true;
}

QByteArray messageAnswer(const QByteArray &message)
{
    return "<1><4>" + message + "</4></1>!+!+!+";
}
