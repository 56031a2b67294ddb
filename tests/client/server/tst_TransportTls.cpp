// The exchange over TLS ("https://" in the server setting) against a scripted TLS server with a
// certificate of a private authority: answered when the authority is trusted through the cafile
// setting; refused with a message, and without a byte of the request leaving, when the
// certificate cannot be verified or the handshake fails.
#include "core/AnswerBuffers.h"
#include "server/ServerRequest.h"
#include "server/TransportSettings.h"

#include "ScriptedSeams.h"
#include "TestCertificates.h"
#include "TestServer.h"

#include "state/GlobalState.h"
#include "state/LocalFiles.h"
#include "state/StateReset.h"

#include <QFile>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The same request as in the plain transport tests.
Exchange request()
{
    return ServerRequest(4, u"SHOW"_s, u"7"_s, QString(), 0, QString());
}

// Shown when the server's certificate chain leads to no trusted authority.
const QString kUntrusted = u"Kan ikke bekrefte serverens sertifikat (sertifikatet er ikke "
                           u"utstedt av en kjent sertifikatutsteder). Ingen data er sendt."_s;
// Shown when the certificate is trusted but names another host.
const QString kWrongName = u"Kan ikke bekrefte serverens sertifikat (sertifikatet gjelder ikke "
                           u"for serverens navn). Ingen data er sendt."_s;

} // namespace

class tst_TransportTls : public QObject
{
    Q_OBJECT
private slots:
    // Runs once: without TLS support or certificates no test here can run.
    void initTestCase();
    void init();
    void cleanup();
    void answeredWithTheAuthorityTrusted_data();
    void answeredWithTheAuthorityTrusted();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();
    void plainServerOnTheTlsAddress();
    void unreadableAuthorityFileConnectsNowhere();
    void plainSettingStaysPlain();

private:
    QByteArray log() const;

    // Made once in initTestCase and shared by every test.
    TestCertificates m_certificates;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TransportTls::initTestCase()
{
    QVERIFY2(QSslSocket::supportsSsl(), "Qt's TLS plug-in (libqt6network6) or libssl3 missing");
    QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
}

// No retry timings are set here; the defaults from cleanup apply.
void tst_TransportTls::init()
{
    ResetState();
    m_dir = std::make_unique<QTemporaryDir>();
    gAppPath = m_dir->path() + u'/';
    gLogEnabled = true;
    gCompanyID = u"3014"_s;
    gUserID = u"ADM"_s;
    gPassword = u"pw"_s;
    TransportTimings &t = transportTimings();
    // Longer than in the plain tests, leaving room for the handshake.
    t.connectMs = 5000;
    t.showWaitMs = 5000;
    t.answerMs = 10000;
}

void tst_TransportTls::cleanup()
{
    transportTimings() = TransportTimings();
}

QByteArray tst_TransportTls::log() const
{
    QFile file(LocalFile(kLogFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_TransportTls::answeredWithTheAuthorityTrusted_data()
{
    // true: the file is copied into the program folder and named without a path.
    QTest::addColumn<bool>("relative"); // cafile names the file in the program folder
    QTest::addColumn<QString>("scheme");
    QTest::newRow("authority by full path") << false << "https://";
    // The scheme is matched regardless of case.
    QTest::newRow("authority beside the program, scheme in capitals") << true << "HTTPS://";
}

void tst_TransportTls::answeredWithTheAuthorityTrusted()
{
    QFETCH(bool, relative);
    QFETCH(QString, scheme);
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    // A server that speaks TLS with a certificate from the private authority.
    TestServer server(m_certificates.serverConfiguration());
    server.setReply(TestServer::answer(TestServer::page("<2>a</2>")));
    // "localhost" is the name the certificate is made for.
    gServerHost = scheme + u"localhost:"_s + QString::number(server.port());
    if (relative) {
        // The bare name "brx-ca.pem" is looked up in gAppPath.
        QVERIFY(QFile::copy(m_certificates.caFile(), gAppPath + u"brx-ca.pem"_s));
        gServerCaFile = u"brx-ca.pem"_s;
    } else {
        gServerCaFile = m_certificates.caFile();
    }

    QCOMPARE(request(), Exchange::Answered);
    QCOMPARE(answerRows(), QStringList{u"a"_s});
    QCOMPARE(request(), Exchange::Answered);
    // The scheme is stripped: Host carries only "localhost:" and the port, exactly as over plain
    // HTTP.
    const QByteArray expected
        = "GET /brx001.php?p=<a><c>4</c><d>SHOW</d><e>7</e><k>3014</k><l>ADM</l><m>pw</m>"
          "<o>C</o><p>1.07A</p><q></q><r>0</r></a> HTTP/1.1\r\nHost: localhost:"
          + QByteArray::number(server.port()) + "\r\nConnection: Keep -Alive\r\n\r\n";
    QCOMPARE(server.received(), QList<QByteArray>({expected, expected}));
    // The log shows the decrypted status line.
    QVERIFY(log().contains(":IN: HTTP/1.1 200 OK\r\n"));
}

void tst_TransportTls::refusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("host"); // %1 is the port
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("message");
    QTest::newRow("no cafile: the private authority is unknown")
        << "https://localhost:%1" << false << kUntrusted;
    // The authority is trusted, but the certificate names localhost and not 127.0.0.1.
    QTest::newRow("the address, where the certificate names localhost")
        << "https://127.0.0.1:%1" << true << kWrongName;
}

void tst_TransportTls::refusedBeforeAnythingIsSent()
{
    QFETCH(QString, host);
    QFETCH(bool, trusted);
    QFETCH(QString, message);
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server(m_certificates.serverConfiguration());
    server.setReply(TestServer::answer(TestServer::page("<2>a</2>")));
    gServerHost = host.arg(server.port());
    // Only the wrong-name row sets the cafile.
    if (trusted)
        gServerCaFile = m_certificates.caFile();
    // The exact message is expected to be shown.
    seams.messages->expect(message);

    QCOMPARE(request(), Exchange::Failed);
    QVERIFY(answerRows().isEmpty());
    // The client reached the server and stopped in the handshake: no request, no retry, and the
    // program goes on.
    QCOMPARE(server.handshakes(), 1);
    QCOMPARE(server.connectionCount(), 0);
    // No no-connection window opens: a failed check is not retried.
    QCOMPARE(seams.modal->opened, QStringList{u"frmSock"_s});
    QVERIFY(seams.endings.isEmpty());
    // No request line was ever logged.
    QVERIFY(!log().contains("GET "));
}

// A web server that speaks plain HTTP on the port answers the client's hello with an error
// page, which is no TLS.
void tst_TransportTls::plainServerOnTheTlsAddress()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    // A plain TCP server that keeps everything it receives, answers 400 and closes.
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
    QByteArray seen;
    connect(&plain, &QTcpServer::newConnection, this, [&plain, &seen] {
        QTcpSocket *socket = plain.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, &seen] {
            seen += socket->readAll();
            socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    });
    // The TLS scheme aimed at a port that does not speak TLS.
    gServerHost = u"https://localhost:"_s + QString::number(plain.serverPort());
    gServerCaFile = m_certificates.caFile();
    seams.messages->expect(
        u"Kan ikke opprette en sikker forbindelse med serveren. Ingen data er sendt."_s);

    QCOMPARE(request(), Exchange::Failed);
    // The server saw the client's hello, never the request in plain text.
    QVERIFY(!seen.isEmpty());
    // "brx001" is part of the request path, so its absence shows the request itself never left.
    QVERIFY(!seen.contains("brx001"));
    QCOMPARE(seams.modal->opened, QStringList{u"frmSock"_s});
}

void tst_TransportTls::unreadableAuthorityFileConnectsNowhere()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server(m_certificates.serverConfiguration());
    gServerHost = u"https://localhost:"_s + QString::number(server.port());
    // A relative name for a file that does not exist in the program folder.
    gServerCaFile = u"missing.pem"_s;
    // The message shows the full path, gAppPath joined with the name.
    seams.messages->expect(u"Kan ikke lese sertifikatfilen "_s + gAppPath
                           + u"missing.pem (cafile i QNS_C.INI). Ingen data er sendt."_s);

    QCOMPARE(request(), Exchange::Failed);
    // The file is read before connecting, so not even a handshake starts.
    QCOMPARE(server.handshakes(), 0);
}

// A cafile setting changes nothing for a server without "https://".
void tst_TransportTls::plainSettingStaysPlain()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    server.setReply(TestServer::answer(TestServer::page("<2>a</2>")));
    gServerHost = server.address();
    // Set on purpose, to show it has no effect on a plain address.
    gServerCaFile = m_certificates.caFile();

    QCOMPARE(request(), Exchange::Answered);
    // The server received the request as plain text.
    QVERIFY(server.received().front().startsWith("GET /brx001.php?p=<a><c>4</c>"));
}

// Runs every private slot as a test.
QTEST_MAIN(tst_TransportTls)
#include "tst_TransportTls.moc"
