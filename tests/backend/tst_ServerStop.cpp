// Stopping brx-server as a service manager does, with SIGTERM: nothing new is accepted, what
// clients have begun to send is answered, the databases are closed and the exit code is 0.
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QFile>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QByteArray DateRequest = "<a><c>5</c><d>GETDBDATSTR</d>";
const QByteArray Stopping = "stopping: finishing the requests in flight";

QByteArray response(const QByteArray &statusLine, const QByteArray &body)
{
    return "HTTP/1.1 " + statusLine
           + "\r\nContent-Type: text/plain; charset=windows-1252\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A client that has connected and sent the first bytes of its request.
std::unique_ptr<QTcpSocket> beginRequest(quint16 port, const QByteArray &firstBytes)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket->waitForConnected(20000))
        return nullptr;
    if (!firstBytes.isEmpty()) {
        socket->write(firstBytes);
        if (!socket->waitForBytesWritten(20000))
            return nullptr;
    }
    return socket;
}

// Sends the rest (if any) and returns everything the server sends until it closes.
QByteArray endRequest(QTcpSocket &socket, const QByteArray &rest)
{
    if (!rest.isEmpty()) {
        socket.write(rest);
        socket.waitForBytesWritten(20000);
    }
    QByteArray received;
    while (socket.waitForReadyRead(20000))
        received += socket.readAll();
    return received + socket.readAll();
}

bool refusesConnections(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    return !probe.waitForConnected(20000)
           && probe.error() == QAbstractSocket::ConnectionRefusedError;
}

// SQLite removes a database's write-ahead log when its last connection closes cleanly.
bool databaseClosed(const ServerProcess &server)
{
    return QFile::exists(server.dataDir() + u"/1000.db")
           && !QFile::exists(server.dataDir() + u"/1000.db-wal");
}

} // namespace

class tst_ServerStop : public QObject
{
    Q_OBJECT

private slots:
    void answersRequestsInFlight_data();
    void answersRequestsInFlight();
    void endsAClientThatNeverFinishes();
    void secondSignalStopsAtOnce();
};

void tst_ServerStop::answersRequestsInFlight_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("clients");
    // Where the request stands when the signal comes: counted from its end, or -1 for nothing.
    QTest::newRow("connected, nothing sent") << -1 << 1;
    QTest::newRow("half the request line") << 150 << 1;
    QTest::newRow("all but the last line end") << 2 << 1;
    QTest::newRow("three clients, each half way") << 150 << 3;
}

void tst_ServerStop::answersRequestsInFlight()
{
    QFETCH(int, cut);
    QFETCH(int, clients);
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    QVERIFY(logIn(server, adm));
    const QByteArray request = ServerProcess::get(DateRequest + adm.tail());
    const qsizetype sent = cut < 0 ? 0 : request.size() - cut;

    std::vector<std::unique_ptr<QTcpSocket>> inFlight;
    for (int i = 0; i < clients; ++i) {
        inFlight.push_back(beginRequest(server.port(), request.first(sent)));
        QVERIFY(inFlight.back());
    }
    // Connections are accepted in the order they came, so once a later one is answered the
    // server holds every client above.
    QCOMPARE(server.ask(DateRequest + adm.tail()), value("20240517"));

    server.terminate();
    QVERIFY(server.waitForOutput(Stopping));
    QVERIFY(refusesConnections(server.port()));
    for (const std::unique_ptr<QTcpSocket> &socket : inFlight)
        QCOMPARE(endRequest(*socket, request.mid(sent)), response("200 OK", value("20240517")));
    QCOMPARE(server.stop(), 0);
    QVERIFY(databaseClosed(server));
}

void tst_ServerStop::endsAClientThatNeverFinishes()
{
    // The wait for a client ends with its request time: it is told so, and the server exits.
    ServerProcess server(ServerProcess::demoArguments()
                         << QStringLiteral("--request-timeout") << QStringLiteral("2000"));
    QVERIFY2(server.start(), qPrintable(server.error()));
    const std::unique_ptr<QTcpSocket> stuck = beginRequest(server.port(), "GET /brx001.php?p=");
    QVERIFY(stuck);
    Login adm("1000", "ADM", "ADM");
    QVERIFY(logIn(server, adm));

    server.terminate();
    QVERIFY(server.waitForOutput(Stopping));
    QCOMPARE(
        endRequest(*stuck, {}),
        response("408 Request Timeout", messageAnswer(w(u"Forespørselen kom ikke fram i tide."))));
    QCOMPARE(server.stop(), 0);
    QVERIFY(databaseClosed(server));
}

void tst_ServerStop::secondSignalStopsAtOnce()
{
    // Someone who presses Ctrl+C twice does not want to wait: the client is cut without an
    // answer, and the databases are still closed the clean way.
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    QVERIFY(logIn(server, adm));
    const std::unique_ptr<QTcpSocket> slow = beginRequest(server.port(), "GET /brx001.php?p=");
    QVERIFY(slow);
    QCOMPARE(server.ask(DateRequest + adm.tail()), value("20240517"));

    server.terminate();
    QVERIFY(server.waitForOutput(Stopping));
    server.terminate();
    QCOMPARE(endRequest(*slow, {}), QByteArray());
    QCOMPARE(server.stop(), 0);
    QVERIFY(databaseClosed(server));
}

QTEST_GUILESS_MAIN(tst_ServerStop)
#include "tst_ServerStop.moc"
