// The exchange with the server as an object of its own, without a window: a program without
// widgets (QCoreApplication, no transport window installed) makes the whole exchange, sees its
// states and outcome, and gives up through abandon(). What the transport windows show of the
// same exchanges is tested in tst_Transport.
#include "core/AnswerBuffers.h"
#include "server/ExchangeWaiter.h"
#include "server/RequestText.h"
#include "server/ServerExchange.h"
#include "server/TransportSettings.h"

#include "TestCertificates.h"
#include "TestServer.h"

#include "common/Ending.h"
#include "common/Messages.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

using State = ServerExchange::State;

namespace {

// Chooses how the scripted server behaves in an outcome row. outcome() turns each value into a
// reply, timing changes or settings before the exchange starts.
enum class Server {
    Answers,       // the whole answer
    AnswersLate,   // the answer comes after "VENT !" is due
    ErrorPage,     // an error page instead of the answer
    Silent,        // connects, never answers
    Refuses,       // refuses every connect; the test abandons at the third pause
    TlsUntrusted,  // TLS, with a certificate of an authority the client does not know
    TlsNoAuthFile, // TLS, with a cafile setting that names no file
};

// The message a silent server produces when no KeepProgramOnGiveUp guard lives; the same row also
// expects one ending of the program.
const QString kNoContact = u"Programmet får ikke kontakt med serveren.\n"
                           u"Kontroler din internet forbindelse."_s;

// Records what the exchange says and whether it ends the program.
class RecordedMessages final : public MessageHandler
{
public:
    // Messages and errors go into the same list in the order they arrive, so each row compares the
    // full sequence shown.
    void message(const QString &text) override { shown << text; }
    void error(const QString &text) override { shown << text; }
    // The question's text is recorded, and it is always answered no, whatever its default.
    bool question(const QString &text, bool) override
    {
        shown << text;
        return false;
    }
    QStringList shown;
};

} // namespace

Q_DECLARE_METATYPE(Server)

class tst_ServerExchange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void outcome_data();
    void outcome();
    void secondRequestIsRefusedWithoutWindows();

private:
    // Made once in initTestCase; the TLS rows build their server from its configuration.
    TestCertificates m_certificates;
    // The handler itself is moved into setMessageHandler in init; this pointer is kept only to
    // read what was shown.
    RecordedMessages *m_messages = nullptr;
    // The code of each end-program request, recorded instead of ending the test program.
    QList<int> m_endings;
};

void tst_ServerExchange::initTestCase()
{
    // No window can open in this program: the exchange has to do without.
    QVERIFY(!QCoreApplication::instance()->inherits("QGuiApplication"));
    // The TLS rows cannot run without TLS support in the network module.
    QVERIFY2(QSslSocket::supportsSsl(), "Qt's TLS plug-in (libqt6network6) or libssl3 missing");
    QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
}

void tst_ServerExchange::init()
{
    // Each row starts from reset state, empty answer buffers and the same login.
    ResetState();
    answerBuffers().clear();
    gLogEnabled = false;
    gCompanyID = u"3014"_s;
    gUserID = u"ADM"_s;
    gPassword = u"pw"_s;
    TransportTimings &t = transportTimings();
    // The retry pauses are kept short so that three refused connects finish quickly. showWaitMs is
    // set high so the Late state occurs only in the row that lowers it, and answerMs is lowered
    // only for the silent server.
    t.connectMs = 2000;
    t.showWaitMs = 60000;
    t.answerMs = 10000;
    t.retryShortMs = 20;
    t.retryLongMs = 40;
    auto messages = std::make_unique<RecordedMessages>();
    m_messages = messages.get();
    setMessageHandler(std::move(messages));
    m_endings.clear();
    setEndProgramHandler([this](int code) { m_endings << code; });
}

void tst_ServerExchange::cleanup()
{
    setMessageHandler(nullptr);
    setEndProgramHandler({});
    // Timings go back to their defaults so that a row's changes to showWaitMs or answerMs do not
    // reach the next row.
    transportTimings() = TransportTimings();
}

void tst_ServerExchange::outcome_data()
{
    QTest::addColumn<Server>("server");
    QTest::addColumn<bool>("guarded"); // a KeepProgramOnGiveUp guard lives
    QTest::addColumn<Exchange>("outcome");
    QTest::addColumn<QList<State>>("states");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("endings");

    // The state sequence for any exchange that connects. It also fits the error page and the
    // silent server, since both connect before failing.
    const QList<State> answered{State::Connecting, State::Waiting, State::Done};
    // Each refused connect is followed by a pause. abandon() at the third pause leads straight to
    // Done, without a fourth connect.
    const QList<State> threePauses{State::Connecting,
                                   State::Pausing,
                                   State::Connecting,
                                   State::Pausing,
                                   State::Connecting,
                                   State::Pausing,
                                   State::Done};
    const QStringList none;
    QTest::newRow("answered") << Server::Answers << false << Exchange::Answered << answered
                              << QStringList{u"a"_s} << none << 0;
    QTest::newRow("answered late: VENT ! due first")
        << Server::AnswersLate << false << Exchange::Answered
        << QList<State>{State::Connecting, State::Waiting, State::Late, State::Done}
        << QStringList{u"a"_s} << none << 0;
    QTest::newRow("error page") << Server::ErrorPage << false << Exchange::Failed << answered
                                << none
                                << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s}
                                << 0;
    QTest::newRow("error page, guarded: the message all the same")
        << Server::ErrorPage << true << Exchange::Failed << answered << none
        << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s} << 0;
    // Unguarded, silence shows the no-contact message and ends the program once. With a guard
    // living, neither happens.
    QTest::newRow("silence: message and end") << Server::Silent << false << Exchange::Failed
                                              << answered << none << QStringList{kNoContact} << 1;
    QTest::newRow("silence, guarded: fails quietly")
        << Server::Silent << true << Exchange::Failed << answered << none << none << 0;
    // Giving up by abandon() shows no message. Whether the program ends depends only on the guard.
    QTest::newRow("refused connects, abandoned: the program ends")
        << Server::Refuses << false << Exchange::Failed << threePauses << none << none << 1;
    QTest::newRow("refused connects, abandoned, guarded: the program stays")
        << Server::Refuses << true << Exchange::Failed << threePauses << none << none << 0;
    // An unknown authority fails while still Connecting, so Waiting is never reached, and no
    // request bytes go out.
    QTest::newRow("TLS, unknown authority: stops unsent")
        << Server::TlsUntrusted << false << Exchange::Failed
        << QList<State>{State::Connecting, State::Done} << none
        << QStringList{u"Kan ikke bekrefte serverens sertifikat (sertifikatet er ikke utstedt av "
                       u"en kjent sertifikatutsteder). Ingen data er sendt."_s}
        << 0;
    // A CA file that cannot be read fails before any connect, so Done is the only state seen.
    QTest::newRow("TLS, no authority file: connects nowhere")
        << Server::TlsNoAuthFile << false << Exchange::Failed << QList<State>{State::Done} << none
        << QStringList{u"Kan ikke lese sertifikatfilen /nonexistent/missing.pem (cafile i "
                       u"QNS_C.INI). Ingen data er sendt."_s}
        << 0;
}

void tst_ServerExchange::outcome()
{
    QFETCH(Server, server);
    QFETCH(bool, guarded);
    QFETCH(Exchange, outcome);
    QFETCH(QList<State>, states);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    QFETCH(int, endings);

    const bool tls = server == Server::TlsUntrusted || server == Server::TlsNoAuthFile;
    const auto made = tls ? std::make_unique<TestServer>(m_certificates.serverConfiguration())
                          : std::make_unique<TestServer>();
    TestServer &scripted = *made;
    // The default reply is a page holding one row, read back by answerRows() as "a".
    TestServer::Reply reply = TestServer::answer(TestServer::page("<2>a</2>"));
    switch (server) {
    case Server::Answers:
    case Server::Refuses:
    case Server::TlsUntrusted:
    case Server::TlsNoAuthFile:
        break;
    case Server::AnswersLate:
        // The reply is delayed 400 ms while the wait notice is due after 50 ms, so Late comes
        // before the answer.
        transportTimings().showWaitMs = 50;
        reply.delayMs = 400;
        break;
    case Server::ErrorPage:
        // The answer carries an error title, so the exchange fails and no rows are kept.
        reply = TestServer::answer("HTTP/1.1 404 Not Found\r\n\r\n<TITLE>404 Error</TITLE>");
        break;
    case Server::Silent:
        // No pieces are sent and the connection stays open; answerMs of 300 ms bounds how long the
        // exchange waits for them.
        transportTimings().answerMs = 300;
        reply.pieces.clear();
        reply.silent = true;
        break;
    }
    scripted.setReply(reply);
    if (server == Server::Refuses)
        scripted.refuse();
    gServerHost
        = tls ? u"https://localhost:"_s + QString::number(scripted.port()) : scripted.address();
    if (server == Server::TlsNoAuthFile)
        gServerCaFile = u"/nonexistent/missing.pem"_s;

    ServerExchange exchange;
    QList<State> seen;
    QList<int> pauses;
    // Every state change is recorded. At each pause, the pause timer's interval is noted, and
    // after the third failed connect the exchange is abandoned.
    connect(&exchange, &ServerExchange::stateChanged, this, [&](State state) {
        seen << state;
        if (state != State::Pausing)
            return;
        pauses << exchange.findChild<QTimer *>(u"Timer1"_s)->interval();
        // The user's "Avbryt", where the connection-problem window offers it.
        if (exchange.failedConnects() == 3)
            exchange.abandon();
    });
    // The guard stays alive until the function returns, covering the whole exchange.
    std::optional<KeepProgramOnGiveUp> guard;
    if (guarded)
        guard.emplace();

    exchange.start(BuildRequestText(4, u"SHOW"_s, u"7"_s, QString(), 0, QString()));
    // The checks below expect the exchange to be done by the time wait() returns.
    exchangeWaiter().wait(exchange);

    QVERIFY(exchange.isDone());
    QCOMPARE(exchange.outcome(), outcome);
    QCOMPARE(seen, states);
    QCOMPARE(answerRows(), rows);
    QCOMPARE(m_messages->shown, messages);
    QCOMPARE(m_endings.size(), endings);
    if (server == Server::Refuses) {
        // The first two pauses use retryShortMs (20 ms) and the third uses retryLongMs (40 ms).
        // The server counted no connection because every connect was refused.
        QCOMPARE(pauses, QList<int>({20, 20, 40}));
        QCOMPARE(scripted.connectionCount(), 0);
    }
    // Nothing goes out before the server is verified.
    if (tls)
        QCOMPARE(scripted.connectionCount(), 0);
}

// ServerRequest waits in a local event loop when no window is installed; a request made while
// it waits is refused, and the running one is answered.
void tst_ServerExchange::secondRequestIsRefusedWithoutWindows()
{
    TestServer server;
    gServerHost = server.address();
    TestServer::Reply reply = TestServer::answer(TestServer::page("<2>outer</2>"));
    std::optional<Exchange> inner;
    // This runs while the server holds back the outer answer, that is, while the outer
    // ServerRequest is still waiting. The inner request must come back Refused without opening a
    // connection, which is why the server counts only one.
    reply.beforeAnswer = [&] {
        QVERIFY(runningExchange());
        inner = ServerRequest(5, u"DEPSTAT"_s, QString(), QString(), 0, QString());
    };
    server.setReply(reply);

    QCOMPARE(ServerRequest(4, u"SHOW"_s, u"7"_s, QString(), 0, QString()), Exchange::Answered);
    QVERIFY(inner);
    QCOMPARE(*inner, Exchange::Refused);
    // The inner refusal does not replace the outer result as the last exchange.
    QCOMPARE(lastExchange(), Exchange::Answered);
    QCOMPARE(answerRows(), QStringList{u"outer"_s});
    QCOMPARE(server.connectionCount(), 1);
    QVERIFY(!runningExchange());
}

// Builds a QCoreApplication with no GUI, which is what initTestCase checks for.
QTEST_GUILESS_MAIN(tst_ServerExchange)
#include "tst_ServerExchange.moc"
