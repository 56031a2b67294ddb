// The HTTP side of brx-server: the answer's exact bytes, requests it refuses, the size and time
// limits, and several clients at once.
#include "ServerProcess.h"

#include <QTcpSocket>
#include <QTest>

namespace {

// Builds a whole answer as the server sends it: status line, the fixed Content-Type, a
// Content-Length taken from the body, Connection: close, then any extra headers before the blank
// line. A 28-byte body gives "Content-Length: 28".
QByteArray
response(const QByteArray &statusLine, const QByteArray &body, const QByteArray &extraHeaders = {})
{
    return "HTTP/1.1 " + statusLine
           + "\r\nContent-Type: text/plain; charset=windows-1252\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n"
           + body;
}

// Carries no login; each use appends a Login's tail().
const QByteArray DateRequest = "<a><c>5</c><d>GETDBDATSTR</d>";

} // namespace

class tst_ServerHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersWithExactBytes();
    void refusesRequest_data();
    void refusesRequest();
    void acceptsHeadOfExactlyTheLimit();
    void refusesHeadOverTheLimit_data();
    void refusesHeadOverTheLimit();
    void answersARequestSentInPieces();
    void answersEvenWhenTheClientSendsMoreAfterTheHead();
    void timesOutASlowClient();
    void servesOthersWhileClientsHangIdle();
    void servesManyClientsAtOnce();
    void answersHundredsOfConnectionsAtOnce();

private:
    ServerProcess m_server;
    Login m_adm{"1000", "ADM", "ADM"};
};

// Starts one server for every test in the class and logs m_adm in; later tests reuse that login
// through m_adm.tail().
void tst_ServerHttp::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_adm));
}

void tst_ServerHttp::answersWithExactBytes()
{
    // The 28 in Content-Length counts the body: "<1><3>" is 6 bytes, the date 8, "</3></1>" 8,
    // "!+!+!+" 6.
    QCOMPARE(m_server.exchange(ServerProcess::get(DateRequest + m_adm.tail())),
             QByteArray("HTTP/1.1 200 OK\r\n"
                        "Content-Type: text/plain; charset=windows-1252\r\n"
                        "Content-Length: 28\r\n"
                        "Connection: close\r\n"
                        "\r\n"
                        "<1><3>20240517</3></1>!+!+!+"));
}

void tst_ServerHttp::refusesRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    // Shared by every malformed-request row below, all of which expect this same 400 answer.
    const QByteArray bad = response("400 Bad Request", messageAnswer("Ugyldig foresp\xF8rsel."));
    // POST and HEAD both get 405 with an Allow header naming GET, unlike the other refusals, which
    // pass no extra headers.
    QTest::newRow("POST") << QByteArray("POST /brx001.php?p=x HTTP/1.1\r\n\r\n")
                          << response("405 Method Not Allowed",
                                      messageAnswer("Bare GET er tillatt."),
                                      "Allow: GET\r\n");
    QTest::newRow("HEAD") << QByteArray("HEAD /brx001.php?p=x HTTP/1.1\r\n\r\n")
                          << response("405 Method Not Allowed",
                                      messageAnswer("Bare GET er tillatt."),
                                      "Allow: GET\r\n");
    QTest::newRow("other path") << QByteArray("GET /admin.php?p=x HTTP/1.1\r\n\r\n")
                                << response("404 Not Found", messageAnswer("Ukjent adresse."));
    QTest::newRow("missing p") << QByteArray("GET /brx001.php?x=1 HTTP/1.1\r\nHost: h\r\n\r\n")
                               << response(
                                      "400 Bad Request",
                                      messageAnswer("Foresp\xF8rselen mangler parameteren p."));
    // A request line without an HTTP version is treated as malformed, not as an old-style request.
    QTest::newRow("no version") << QByteArray("GET /brx001.php?p=x\r\n\r\n") << bad;
    QTest::newRow("blank inside the target")
        << QByteArray("GET /brx001.php?p=<a> x HTTP/1.1\r\n\r\n") << bad;
    QTest::newRow("binary garbage")
        << QByteArrayLiteral("\x16\x03\x01\x02\x00\x01\x00\r\n\r\n") << bad;
    QTest::newRow("header line without colon")
        << QByteArray("GET /brx001.php?p=x HTTP/1.1\r\nnonsense\r\n\r\n") << bad;
    // A well-formed HTTP request whose p is no tagged request reaches the protocol layer.
    QTest::newRow("p that is no tagged request")
        << QByteArray("GET /brx001.php?p=hello HTTP/1.1\r\n\r\n")
        << response("200 OK", messageAnswer("Foresp\xF8rselen kunne ikke leses."));
}

// QTEST compares the exchange against the row's "expected" column.
void tst_ServerHttp::refusesRequest()
{
    QFETCH(QByteArray, request);
    QTEST(m_server.exchange(request), "expected");
}

// The head may be 64 KiB; one more byte is too much.
static QByteArray paddedRequest(qsizetype size)
{
    // Uses a fresh Login object instead of m_adm, so this request carries no login of its own.
    QByteArray head = ServerProcess::get(DateRequest + Login{"1000", "ADM", "ADM"}.tail());
    // Drops the "\r\n" that ends the blank line, so the X-Pad header can be added before the head
    // ends again.
    head.chop(2);
    const QByteArray start = head + "X-Pad: ";
    // The padding makes the total exactly size: start, then size - start.size() - 4 padding bytes,
    // then the 4-byte "\r\n\r\n". size must be at least start.size() + 4.
    return start + QByteArray(size - start.size() - 4, 'p') + "\r\n\r\n";
}

void tst_ServerHttp::acceptsHeadOfExactlyTheLimit()
{
    // Not logged in, so the answer is that message; what matters is that it was read.
    const QByteArray request = paddedRequest(64 * 1024);
    // Confirms the helper hit the limit exactly, so the test really sits on the boundary.
    QCOMPARE(request.size(), 65536);
    const QByteArray answer = m_server.exchange(request);
    // Only the status line is checked; left(100) keeps a failure message short.
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.left(100).constData());
}

void tst_ServerHttp::refusesHeadOverTheLimit_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    // 65537 bytes: one past the limit, refused with 431.
    QTest::newRow("headers one byte too long")
        << paddedRequest(64 * 1024 + 1) << QByteArray("431 Request Header Fields Too Large");
    // An overlong request line gets 414 instead of 431, even though it does end in a line end.
    QTest::newRow("request line of 100 KiB, sent whole")
        << QByteArray("GET /brx001.php?p=" + QByteArray(100 * 1024, 'x') + " HTTP/1.1\r\n\r\n")
        << QByteArray("414 URI Too Long");
    // With no line end at all the answer is still 414, so the server refuses before it ever finds
    // the end of the line.
    QTest::newRow("a megabyte without a line end")
        << QByteArray(1024 * 1024, 'G') << QByteArray("414 URI Too Long");
}

void tst_ServerHttp::refusesHeadOverTheLimit()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    // All three rows share this body; only the status line differs.
    QCOMPARE(m_server.exchange(request),
             response(status, messageAnswer("Foresp\xF8rselen er for stor.")));
}

void tst_ServerHttp::answersARequestSentInPieces()
{
    // The four pieces are bytes 0–9, 10 up to size-4, the "\n" at size-3, and the last "\r\n". The
    // head's end marker is therefore split across three writes.
    const QByteArray request = ServerProcess::get(DateRequest + m_adm.tail());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    QVERIFY(socket.waitForConnected(5000));
    // Split inside the final empty line, where the search for the head's end must look back.
    for (const QByteArray &piece : {request.left(10),
                                    request.mid(10, request.size() - 13),
                                    request.right(3).left(1),
                                    request.right(2)}) {
        socket.write(piece);
        QVERIFY(socket.waitForBytesWritten(5000));
        // The pause keeps the pieces from arriving at the server as one read.
        QTest::qSleep(20);
    }
    QByteArray received;
    // Reads until the server closes the connection or no data comes for 5 seconds.
    while (socket.waitForReadyRead(5000))
        received += socket.readAll();
    QVERIFY2(received.endsWith("\r\n\r\n<1><3>20240517</3></1>!+!+!+"), received.constData());
}

void tst_ServerHttp::answersEvenWhenTheClientSendsMoreAfterTheHead()
{
    const QByteArray request
        = ServerProcess::get(DateRequest + m_adm.tail()) + QByteArray(200 * 1024, 'b');
    // 200 KiB follows the blank line. The expected normal answer shows that bytes after the head
    // are not counted against the 64 KiB head limit.
    const QByteArray answer = m_server.exchange(request);
    QVERIFY2(answer.endsWith("\r\n\r\n<1><3>20240517</3></1>!+!+!+"), answer.left(200).constData());
}

void tst_ServerHttp::timesOutASlowClient()
{
    // A separate server with a short --request-timeout, so the test needs no long wait on the
    // shared one.
    ServerProcess server(ServerProcess::demoArguments()
                         + QStringList{QStringLiteral("--request-timeout"), QStringLiteral("300")});
    QVERIFY2(server.start(), qPrintable(server.error()));
    const QByteArray timedOut
        = response("408 Request Timeout", messageAnswer("Foresp\xF8rselen kom ikke fram i tide."));
    // A request line that never ends and a connection that sends nothing both get the same 408.
    QCOMPARE(server.exchange("GET /brx001.php?p=<a><c>1</c>"), timedOut);
    QCOMPARE(server.exchange(QByteArray()), timedOut);
}

void tst_ServerHttp::servesOthersWhileClientsHangIdle()
{
    // The sockets stay in this vector so all eight connections remain open while the request below
    // is answered.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 8; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
        QVERIFY(socket->waitForConnected(5000));
        // A partial request line without a line end, after which the client sends nothing more.
        socket->write("GET /brx001.php?p=<a>");
        QVERIFY(socket->waitForBytesWritten(5000));
        idle.push_back(std::move(socket));
    }
    QCOMPARE(m_server.ask(DateRequest + m_adm.tail()), QByteArray("<1><3>20240517</3></1>!+!+!+"));
    // The idle clients were not answered: the answer above did not wait for them.
    for (const auto &socket : idle) {
        QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(socket->bytesAvailable(), 0);
    }
}

void tst_ServerHttp::servesManyClientsAtOnce()
{
    // Every client's request is written before any answer is read, so the creates can reach the
    // server at the same time.
    constexpr int Clients = 24;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < Clients; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
        QVERIFY(socket->waitForConnected(5000));
        // Every client creates a choice and so needs the database's write lock.
        socket->write(ServerProcess::get("<a><c>7</c><g>CHOICE</g><h>0</h><i>Valg+"
                                         + QByteArray::number(i) + "\xB9</i>" + m_adm.tail()));
        sockets.push_back(std::move(socket));
    }
    // Collects the new keys; a key returned twice would make the set smaller than Clients.
    QSet<QByteArray> keys;
    for (const auto &socket : sockets) {
        QByteArray received;
        while (socket->waitForReadyRead(10000))
            received += socket->readAll();
        // Finds where the body starts; a refusal or a missing answer fails the check below.
        const qsizetype body = received.indexOf("\r\n\r\n<1><2>");
        QVERIFY2(body > 0 && received.endsWith("</2></1>!+!+!+"), received.constData());
        // Skips the 10 bytes of "\r\n\r\n<1><2>" and leaves out the 14-byte "</2></1>!+!+!+", so
        // the length is size - body - 24.
        keys.insert(received.mid(body + 10, received.size() - body - 24));
    }
    // 24 distinct keys: each create was answered with its own new key.
    QCOMPARE(keys.size(), Clients);
}

// A call centre's terminals all at once: every connection is accepted and answered, none
// turned away by a full queue of connections waiting to be accepted.
void tst_ServerHttp::answersHundredsOfConnectionsAtOnce()
{
    // Connections are started without waiting, so all 300 can be pending at once.
    constexpr int Clients = 300;
    const QByteArray request = ServerProcess::get(DateRequest + m_adm.tail());
    const QByteArray answer = "<1><3>20240517</3></1>!+!+!+";
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    int answered = 0;
    int failed = 0;
    for (int i = 0; i < Clients; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *s = socket.get();
        // Shared so the readyRead and disconnected handlers append to the same buffer.
        auto received = std::make_shared<QByteArray>();
        // connectToHost does not block, so the request is written only once the socket is
        // connected.
        connect(s, &QTcpSocket::connected, s, [s, request] { s->write(request); });
        connect(s, &QTcpSocket::readyRead, s, [s, received] { *received += s->readAll(); });
        // Reads anything left on close, then counts the client as answered only if the body
        // arrived whole.
        connect(s, &QTcpSocket::disconnected, s, [&, s, received] {
            *received += s->readAll();
            ++(received->endsWith(answer) ? answered : failed);
        });
        // The server closes each connection after answering, so a remote close is left to the
        // disconnected handler and not counted here.
        connect(s, &QTcpSocket::errorOccurred, s, [&](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                ++failed;
        });
        s->connectToHost(QHostAddress(QHostAddress::LocalHost), m_server.port());
        sockets.push_back(std::move(socket));
    }
    // Runs the event loop for up to 60 seconds, until every client has been counted one way or the
    // other.
    QTRY_COMPARE_WITH_TIMEOUT(answered + failed, Clients, 60000);
    QCOMPARE(failed, 0);
}

QTEST_GUILESS_MAIN(tst_ServerHttp)
#include "tst_ServerHttp.moc"
