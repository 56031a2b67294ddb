// brx-server over TLS: with --tls-cert and --tls-key it speaks the same protocol inside TLS, a
// client that does not speak TLS gets nothing it could take for an answer, and certificate or key
// files it cannot use stop it at start-up.
#include "ServerProcess.h"
#include "TestCertificates.h"

#include <QFile>
#include <QSslSocket>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

// The same helper as in the startup tests. A run still going after 20 seconds is killed and
// reported with exitCode -1 and empty output.
Run runServer(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(BRX_SERVER_PATH), arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAll()};
}

// True only when the whole buffer was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ServerTls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersOverTls();
    void plainClientGetsNothingUsable_data();
    void plainClientGetsNothingUsable();
    void clientWithoutTheAuthorityIsRefused();
    void refusesFilesItCannotUse_data();
    void refusesFilesItCannotUse();

private:
    // The whole response to bytes sent over TLS, with the private authority trusted; empty
    // when the handshake fails.
    QByteArray tlsExchange(const QByteArray &bytes, bool trustAuthority = true);
    QByteArray askOverTls(const QByteArray &p);

    // Makes the private authority and the server's certificate and key. path() gives names inside
    // its folder.
    TestCertificates m_certificates;
    // One TLS server shared by all the tests, started in initTestCase.
    std::unique_ptr<ServerProcess> m_server;
    // userNo and ref are filled in by answersOverTls, which runs first as the first declared test
    // slot. Every later request through tail() relies on that login.
    Login m_adm{"1000", "ADM", "ADM"};
};

void tst_ServerTls::initTestCase()
{
    QVERIFY2(QSslSocket::supportsSsl(), "Qt's TLS plug-in (libqt6network6) or libssl3 missing");
    QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
    // The demo company, served with the server certificate and key.
    m_server = std::make_unique<ServerProcess>(ServerProcess::demoArguments()
                                               + QStringList{QStringLiteral("--tls-cert"),
                                                             m_certificates.serverCertFile(),
                                                             QStringLiteral("--tls-key"),
                                                             m_certificates.serverKeyFile()});
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

QByteArray tst_ServerTls::tlsExchange(const QByteArray &bytes, bool trustAuthority)
{
    QSslSocket socket;
    // Without the authority added, the server's certificate cannot be verified, so the handshake
    // fails and the result is empty.
    if (trustAuthority) {
        QSslConfiguration tls = socket.sslConfiguration();
        tls.addCaCertificates(m_certificates.caCertificates());
        socket.setSslConfiguration(tls);
    }
    // The server is another process: waiting on this socket holds up nothing it needs.
    socket.connectToHostEncrypted(
        QStringLiteral("127.0.0.1"), m_server->port(), QStringLiteral("localhost"));
    if (!socket.waitForEncrypted(20000))
        return {};
    socket.write(bytes);
    QByteArray received;
    // Reads until the server closes the connection or is silent for 20 seconds.
    while (socket.waitForReadyRead(20000))
        received += socket.readAll();
    return received + socket.readAll();
}

QByteArray tst_ServerTls::askOverTls(const QByteArray &p)
{
    const QByteArray response = tlsExchange(ServerProcess::get(p));
    // The body starts after the blank line that ends the head, 4 bytes past headEnd.
    const qsizetype headEnd = response.indexOf("\r\n\r\n");
    if (!response.startsWith("HTTP/1.1 200 OK\r\n") || headEnd < 0)
        return "no 200 answer: " + response.left(200);
    return response.mid(headEnd + 4);
}

void tst_ServerTls::answersOverTls()
{
    // A type-1 request is the login. Its fields are split on the \xB9 byte, and field 4 is the
    // 32-character reference later requests carry.
    const QByteArray login = askOverTls("<a><c>1</c>" + m_adm.tail());
    QVERIFY2(login.startsWith("<1><2>T\xB9KARI NORDMANN\xB9"
                              "1\xB9"
                              "Administrator\xB9"),
             login.constData());
    m_adm.userNo = "1";
    m_adm.ref = login.split('\xB9').value(4);
    QCOMPARE(m_adm.ref.size(), 32);
    QCOMPARE(askOverTls("<a><c>5</c><d>GETDBDATSTR</d>" + m_adm.tail()),
             QByteArray("<1><3>20240517</3></1>!+!+!+"));
}

void tst_ServerTls::plainClientGetsNothingUsable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a request in plain text")
        << ServerProcess::get("<a><c>5</c><d>GETDBDATSTR</d>" + m_adm.tail());
    QTest::newRow("nothing, then the connection closed") << QByteArray();
}

void tst_ServerTls::plainClientGetsNothingUsable()
{
    QFETCH(QByteArray, bytes);
    // What comes back must hold neither an HTTP status line nor the start of an answer.
    const QByteArray received = m_server->exchange(bytes);
    QVERIFY2(!received.contains("HTTP/") && !received.contains("<1>"), received.constData());
    // Only that connection went; the next client is served.
    QCOMPARE(askOverTls("<a><c>5</c><d>GETDBDATSTR</d>" + m_adm.tail()),
             QByteArray("<1><3>20240517</3></1>!+!+!+"));
}

void tst_ServerTls::clientWithoutTheAuthorityIsRefused()
{
    // An empty result means the handshake failed.
    QCOMPARE(tlsExchange(ServerProcess::get("<a><c>1</c>" + m_adm.tail()), false), QByteArray());
}

void tst_ServerTls::refusesFilesItCannotUse_data()
{
    // An empty certificate means --tls-cert is left out altogether.
    QTest::addColumn<QString>("cert"); // names in the certificates' folder, or options
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no certificate file") << "missing.pem"
                                         << "server.key" << QByteArray("--tls-cert: cannot read ");
    QTest::newRow("no key file") << "server.pem"
                                 << "missing.key" << QByteArray("--tls-key: cannot read ");
    // A key file where the certificate belongs.
    QTest::newRow("the key in the certificate's place")
        << "server.key"
        << "server.key" << QByteArray("--tls-cert: no PEM certificate in ");
    QTest::newRow("the certificate in the key's place")
        << "server.pem"
        << "server.pem" << QByteArray("--tls-key: no PEM private key without a pass phrase in ");
    // broken.key is written by refusesFilesItCannotUse before each run.
    QTest::newRow("a broken key") << "server.pem"
                                  << "broken.key" << QByteArray("--tls-key: no PEM private key");
    QTest::newRow("a key without its certificate")
        << QString() << "server.key" << QByteArray("--tls-cert and --tls-key go together");
}

void tst_ServerTls::refusesFilesItCannotUse()
{
    QFETCH(QString, cert);
    QFETCH(QString, key);
    QFETCH(QByteArray, message);
    // The server key with its middle byte changed between A and B, so it always differs from the
    // original, is saved as broken.key. It is written again for every row.
    QByteArray broken = readFile(m_certificates.serverKeyFile());
    broken[broken.size() / 2] = broken[broken.size() / 2] == 'A' ? 'B' : 'A';
    QVERIFY(writeFile(m_certificates.path(QStringLiteral("broken.key")), broken));
    // Each run gets its own empty data folder and port 0, so it cannot disturb the shared server.
    QTemporaryDir data;
    QStringList arguments{QStringLiteral("--listen"),
                          QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--data"),
                          data.path(),
                          QStringLiteral("--tls-key"),
                          m_certificates.path(key)};
    if (!cert.isEmpty())
        arguments << QStringLiteral("--tls-cert") << m_certificates.path(cert);
    const Run run = runServer(arguments);
    // Any non-zero exit code is accepted as a refusal.
    QVERIFY2(run.exitCode != 0, run.output.constData());
    QVERIFY2(run.output.contains(message), run.output.constData());
    // Finding no "listening on" in the output shows the server stopped before it began serving.
    QVERIFY(!run.output.contains("listening on"));
}

QTEST_GUILESS_MAIN(tst_ServerTls)
#include "tst_ServerTls.moc"
