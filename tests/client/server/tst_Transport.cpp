/*
 * Runs the client's ServerRequest over a real socket against a TestServer that each test scripts,
 * then checks the exchange result, the answer rows, the messages shown, the program endings and
 * the log lines. The test seams record which modal windows open, which messages show and which
 * endings occur, and they let the "frmSock" transport window run while hooks act on windows as
 * they open. init resets the global state, points the program folder at a fresh temporary
 * directory so each test reads only its own log, and sets the login values and timings. Tests
 * shorten single timings before they start an exchange, and cleanup puts the defaults back.
 */
#include "core/AnswerBuffers.h"
#include "server/ServerExchange.h"
#include "server/ServerRequest.h"
#include "server/TransportSettings.h"
#include "server/TransportState.h"

#include "ScriptedSeams.h"
#include "TestServer.h"
#include "WidgetHelpers.h"

#include "state/GlobalState.h"
#include "state/LocalFiles.h"
#include "state/StateReset.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

// One exchange over a real socket against the scripted test server.
class tst_Transport : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init before and cleanup after every test function, so each one starts from the
    // same state and timings.
    void init();
    void cleanup();
    void requestBytesAndLog_data();
    void requestBytesAndLog();
    void answerInPieces_data();
    void answerInPieces();
    void noAnswerInTime_data();
    void noAnswerInTime();
    void waitWindow_data();
    void waitWindow();
    void waitWindowStartsOutOfSightEveryTime();
    void connectFailuresThenSuccess();
    void userGivesUpAfterThirdFailure();
    void giveUpKeepsProgramWhileGuarded_data();
    void giveUpKeepsProgramWhileGuarded();
    void unreachableServer_data();
    void unreachableServer();
    void messageShownWithTransportWindowGone();
    void escapeDoesNotAbandonTheExchange();
    void secondRequestWhileOneRunsIsRefused();

private:
    // Reads the whole log file the client writes in the program folder.
    QByteArray log() const;
    // Finds a visible top-level dialog by object name, or returns null.
    static QDialog *openWindow(const char *objectName);
    // Replaced in init, so the previous test's folder, log included, is removed with it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Status line and headers of a good answer, ending in the blank line; the body pieces are appended
// to it.
const QByteArray kHeaders = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";

// The one request the tests send; its arguments appear in the expected request as
// <c>4</c><d>SHOW</d><e>7</e>.
Exchange request()
{
    return ServerRequest(4, u"SHOW"_s, u"7"_s, QString(), 0, QString());
}

} // namespace

void tst_Transport::init()
{
    // Clears the globals that an earlier test may have left behind.
    ResetState();
    m_dir = std::make_unique<QTemporaryDir>();
    // The trailing slash matters because local files are named by appending to gAppPath, so the
    // log lands in this test's folder.
    gAppPath = m_dir->path() + u'/';
    // The log assertions need the log written.
    gLogEnabled = true;
    gCompanyID = u"3014"_s;
    gUserID = u"ADM"_s;
    gPassword = u"pw"_s;
    gLoginRef.clear();
    gUserNo = 0;
    // Long enough never to pass on a slow machine unless a test wants it to.
    TransportTimings &t = transportTimings();
    // Each of these bounds how long the client waits for one step of the exchange.
    t.connectMs = 2000;
    t.showWaitMs = 5000;
    t.answerMs = 10000;
    // The retry waits after a failed connect: the short one for the first two failures, the long
    // one from the third (see connectFailuresThenSuccess: 20, 20, 40).
    t.retryShortMs = 20;
    t.retryLongMs = 40;
}

void tst_Transport::cleanup()
{
    // A default-constructed TransportTimings restores every timing a test changed.
    transportTimings() = TransportTimings();
}

QByteArray tst_Transport::log() const
{
    QFile file(LocalFile(kLogFile));
    // With no log file the result is empty, so counts in it are 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDialog *tst_Transport::openWindow(const char *objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Requiring visibility skips windows that exist but are closed or hidden.
        if (w->objectName() == QLatin1StringView(objectName) && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

void tst_Transport::requestBytesAndLog_data()
{
    // The client sends the host setting back unchanged in the Host header, so both forms are
    // checked.
    QTest::addColumn<QString>("hostForm"); // %1 is the port
    QTest::newRow("address and port") << "127.0.0.1:%1";
    QTest::newRow("name and port") << "localhost:%1";
}

void tst_Transport::requestBytesAndLog()
{
    QFETCH(QString, hostForm);
    TestSeams seams;
    // The transport window opens once per exchange and is allowed to run the exchange.
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    server.setReply(TestServer::answer(TestServer::page("<2>a</2>")));
    gServerHost = hostForm.arg(server.port());

    // Two exchanges in a row show that nothing from the first one blocks the second.
    QCOMPARE(request(), Exchange::Answered);
    QCOMPARE(request(), Exchange::Answered);

    // The login values from init fill <k>, <l> and <m>, and the Host header repeats gServerHost
    // exactly as it was set.
    const QByteArray expected
        = "GET /brx001.php?p=<a><c>4</c><d>SHOW</d><e>7</e><k>3014</k><l>ADM</l><m>pw</m>"
          "<o>C</o><p>1.07A</p><q></q><r>0</r></a> HTTP/1.1\r\nHost: "
          + gServerHost.toLatin1() + "\r\nConnection: Keep -Alive\r\n\r\n";
    // One connection per exchange, carrying exactly the one request.
    QCOMPARE(server.received(), QList<QByteArray>({expected, expected}));
    // "<2>a</2>" in the page becomes the single row "a"; only the last answer's rows remain.
    QCOMPARE(answerRows(), QStringList{u"a"_s});
    // A good answer ends no program.
    QVERIFY(seams.endings.isEmpty());
    // Each exchange opens its own transport window.
    QCOMPARE(seams.modal->opened, QStringList({u"frmSock"_s, u"frmSock"_s}));

    const QByteArray written = log();
    // Each line is written once per exchange, so two exchanges give exactly 2 in this test's fresh
    // log.
    QCOMPARE(written.count(QByteArray(":IntCom start " + gServerHost.toLatin1() + "\r\n")), 2);
    QCOMPARE(written.count(":After connect \r\n"), 2);
    QCOMPARE(written.count(":IN: HTTP/1.1 200 OK\r\n"), 2);
    // indexOf finds first occurrences, so this checks the order within the first exchange.
    QVERIFY(written.indexOf("IntCom start") < written.indexOf("After connect"));
    QVERIFY(written.indexOf("After connect") < written.indexOf(":IN: "));
}

void tst_Transport::answerInPieces_data()
{
    // Each list entry is sent by the server as a separate write.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("reads"); // pieces read, each logged
    QTest::addColumn<bool>("answered");

    // The message for an answer the client takes as a server error page.
    const QStringList errorPage{u"Intern feil 1: Kontakt systemleverandøren !"_s};
    // "!+!+!+" is the end marker; the rows inside <1> become "a" and "b".
    QTest::newRow("whole answer in one piece")
        << QList<QByteArray>{kHeaders + "<1><2>a</2><2>b</2></1>\r\n!+!+!+"}
        << QStringList{u"a"_s, u"b"_s} << QStringList() << 1 << true;
    // The client must join the pieces to find "!+!" followed by "+!+", which makes two reads.
    QTest::newRow("end marker split over two pieces")
        << QList<QByteArray>{kHeaders + "<1><2>a</2></1>!+!", "+!+"} << QStringList{u"a"_s}
        << QStringList() << 2 << true;
    // The "\r" and the "\n" arrive in different pieces, and the row still comes out as "abcd"
    // without the line break.
    QTest::newRow("row split over pieces, line break inside")
        << QList<QByteArray>{kHeaders + "<1><2>ab\r", "\ncd</2>", "</1>!+!+!+"}
        << QStringList{u"abcd"_s} << QStringList() << 3 << true;
    // Reading stops at the marker, so "<2>b</2>" after it in the same piece gives no row.
    QTest::newRow("what follows the marker in its piece is not read")
        << QList<QByteArray>{kHeaders + "<1><2>a</2>!+!+!+<2>b</2>"} << QStringList{u"a"_s}
        << QStringList() << 1 << true;
    // After the marker the client does not read again, so the second piece counts no read.
    QTest::newRow("a piece after the marker is not read")
        << QList<QByteArray>{kHeaders + "<1><2>a</2>!+!+!+", "<2>b</2>"} << QStringList{u"a"_s}
        << QStringList() << 1 << true;
    // Rows outside <1> are ignored, yet the exchange still counts as answered.
    QTest::newRow("answer without <1>: nothing, no message")
        << QList<QByteArray>{kHeaders + "<2>a</2>!+!+!+"} << QStringList() << QStringList() << 1
        << true;
    // The error title wins over the rows that follow, and the exchange fails with the message.
    QTest::newRow("error page")
        << QList<QByteArray>{"HTTP/1.1 500 Internal Server Error\r\n\r\n<html><head><title>"
                             "500 Internal Server Error</title></head><1><2>a</2>"}
        << QStringList() << errorPage << 1 << false;
    // "404 Err" and "or" are only recognised as an error once the two pieces are joined.
    QTest::newRow("error text split over two pieces")
        << QList<QByteArray>{"HTTP/1.1 404 Not Found\r\n\r\n<TITLE>404 Err", "or</TITLE>"}
        << QStringList() << errorPage << 2 << false;
}

void tst_Transport::answerInPieces()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    QFETCH(int, reads);
    QFETCH(bool, answered);
    TestSeams seams;
    TestServer server;
    // Each piece goes once the client has read the one before: separate reads on any machine.
    seams.modal->letRun(u"frmSock"_s, [&server](QDialog &) {
        // "Socket1" is the socket inside the running exchange.
        connect(runningExchange()->findChild<QTcpSocket *>(u"Socket1"_s),
                &QTcpSocket::readyRead,
                &server,
                &TestServer::cue);
    });
    gServerHost = server.address();
    TestServer::Reply reply;
    reply.pieces = pieces;
    // With onCue the server holds each piece back until it is cued.
    reply.onCue = true;
    // The server keeps the connection open, so only the marker can end a good answer.
    reply.close = false; // the end marker, not the close, ends the answer
    server.setReply(reply);

    // Only the error-page rows fail.
    QCOMPARE(request(), answered ? Exchange::Answered : Exchange::Failed);
    // With no rows expected, answerRows must also be empty.
    QCOMPARE(answerRows(), rows);
    // take returns the messages shown so far.
    QCOMPARE(seams.messages->take(), messages);
    QVERIFY(seams.endings.isEmpty());
    // The pieces came as separate reads, so the split was really exercised.
    QCOMPARE(log().count(":IN: "), reads);
}

void tst_Transport::noAnswerInTime_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("close");
    // A silent server never writes or closes, so the answer limit is the only thing that ends the
    // wait.
    QTest::newRow("server never answers") << QList<QByteArray>() << false;
    QTest::newRow("server closes without a word") << QList<QByteArray>() << true;
    // "!+!+" is two characters short of the marker, so the close comes while the answer is still
    // incomplete.
    QTest::newRow("server closes before the end marker")
        << QList<QByteArray>{kHeaders + "<1><2>a</2>", "</1>!+!+"} << true;
    // A full page without the marker, on a connection that stays open.
    QTest::newRow("marker never comes, connection stays open")
        << QList<QByteArray>{kHeaders + "<1><2>a</2></1>"} << false;
}

void tst_Transport::noAnswerInTime()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, close);
    // 400 ms is short enough that every row ends quickly on the limit.
    transportTimings().answerMs = 400;
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    TestServer::Reply reply;
    reply.pieces = pieces;
    // 20 ms between pieces, well inside the 400 ms limit.
    reply.gapMs = 20;
    reply.close = close;
    // Silent only when there is nothing to send and no close either.
    reply.silent = pieces.isEmpty() && !close;
    server.setReply(reply);

    QCOMPARE(request(), Exchange::Failed);
    // The limit decides, not the closing: only the limit gives up with this message.
    QCOMPARE(seams.messages->take(),
             QStringList{u"Programmet får ikke kontakt med serveren.\n"
                         u"Kontroler din internet forbindelse."_s});
    // A timed-out exchange ends the program once, with 0.
    QCOMPARE(seams.endings, QList<int>{0});
    QVERIFY(answerRows().isEmpty());
}

void tst_Transport::waitWindow_data()
{
    // Delay before the transport window is brought into sight.
    QTest::addColumn<int>("showWaitMs");
    // Delay before the server answers.
    QTest::addColumn<int>("answerAfterMs");
    QTest::addColumn<bool>("shown");
    // The window is looked at just before the answer goes out. Timers fire in the order they are
    // due, so a machine that falls behind cannot swap the two: no margin to lose.
    QTest::newRow("quick answer: never in sight") << 60000 << 0 << false;
    // Due after 50 ms and looked at after about 400 ms: in sight.
    QTest::newRow("late answer: VENT ! shows") << 50 << 400 << true;
}

void tst_Transport::waitWindow()
{
    QFETCH(int, showWaitMs);
    QFETCH(int, answerAfterMs);
    QFETCH(bool, shown);
    // Set before the exchange starts, so the window reads the new delay.
    transportTimings().showWaitMs = showWaitMs;
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    bool looked = false;
    bool inSight = false;
    QString label;
    TestServer::Reply reply = TestServer::answer(TestServer::page("<2>a</2>"));
    // delayMs holds the answer back, and beforeAnswer runs once that time has passed.
    reply.delayMs = answerAfterMs;
    // Runs in the test process just before the answer is written, while the exchange is still
    // waiting.
    reply.beforeAnswer = [&] {
        looked = true;
        QDialog *window = openWindow("frmSock");
        // QVERIFY returns from the lambda only, so the test checks looked and the other values
        // afterwards.
        QVERIFY(window);
        const QRect screen = window->screen()->geometry();
        // Out of sight means fully transparent or placed off the screen, even though the window is
        // open.
        inSight = window->windowOpacity() > 0 && screen.intersects(window->frameGeometry());
        label = window->findChild<QLabel *>(u"lblWait"_s)->text();
    };
    server.setReply(reply);

    QCOMPARE(request(), Exchange::Answered);
    QVERIFY(looked);
    QCOMPARE(inSight, shown);
    // The label reads "VENT !" in both rows; only whether it is in sight differs.
    QCOMPARE(label, u"VENT !"_s);
    QCOMPARE(answerRows(), QStringList{u"a"_s});
}

// The window serves every exchange; one that had to show "VENT !" leaves nothing behind.
void tst_Transport::waitWindowStartsOutOfSightEveryTime()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    QList<bool> inSight;
    const auto lookAt = [&] {
        QDialog *window = openWindow("frmSock");
        QVERIFY(window);
        // Unlike waitWindow, this also requires the wait label to be visible.
        inSight << (window->windowOpacity() > 0
                    && window->screen()->geometry().intersects(window->frameGeometry())
                    && window->findChild<QLabel *>(u"lblWait"_s)->isVisible());
    };
    TestServer::Reply slow = TestServer::answer(TestServer::page("<2>slow</2>"));
    slow.delayMs = 400;
    slow.beforeAnswer = lookAt;
    // Queued replies are served in order, one for each connection.
    server.queueReply(slow);
    TestServer::Reply quick = TestServer::answer(TestServer::page("<2>quick</2>"));
    quick.beforeAnswer = lookAt;
    server.queueReply(quick);

    // Due after 50 ms, while the slow reply takes 400 ms, so the first exchange shows the window.
    transportTimings().showWaitMs = 50;
    QCOMPARE(request(), Exchange::Answered);
    QCOMPARE(answerRows(), QStringList{u"slow"_s});
    // Due only after 60 s for the second exchange, so anything in sight would be left over from
    // the first.
    transportTimings().showWaitMs = 60000;
    QCOMPARE(request(), Exchange::Answered);
    QCOMPARE(answerRows(), QStringList{u"quick"_s});
    QCOMPARE(inSight, QList<bool>({true, false}));
}

void tst_Transport::connectFailuresThenSuccess()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    server.setReply(TestServer::answer(TestServer::page("<2>a</2>")));
    // The server refuses connections until resume.
    server.refuse();

    QList<int> attempts;
    QList<bool> buttonShown;
    QList<int> intervals;
    QStringList texts;
    // Called each time the no-connection window opens, once per failed connect.
    seams.modal->on(u"frmNoConnect"_s, [&](QDialog &dialog) {
        attempts << gConnectAttempts;
        buttonShown << !dialog.findChild<QPushButton *>(u"cmdEnd"_s)->isHidden();
        // The interval of the retry timer, read while that window is open.
        intervals << runningExchange()->findChild<QTimer *>(u"Timer1"_s)->interval();
        // The texts are the same every time, so they are captured only at the first failure.
        if (texts.isEmpty()) {
            texts << dialog.windowTitle();
            for (const char *name : {"lblProblem", "lblRetry", "lblCheck"})
                texts << dialog.findChild<QLabel *>(QLatin1StringView(name))->text();
            texts << dialog.findChild<QPushButton *>(u"cmdEnd"_s)->text();
        }
        if (attempts.size() == 3)
            QVERIFY(server.resume()); // the pause ends, the retry connects, the window closes
    });

    QCOMPARE(request(), Exchange::Answered);
    // gConnectAttempts counts the attempts within this exchange.
    QCOMPARE(attempts, QList<int>({1, 2, 3}));
    // Avbryt shows only from the third failure on.
    QCOMPARE(buttonShown, QList<bool>({false, false, true}));
    // retryShortMs twice, then retryLongMs from the third failure.
    QCOMPARE(intervals, QList<int>({20, 20, 40}));
    QCOMPARE(texts,
             QStringList({u"FEIL"_s,
                          u"Problem med tilkobling"_s,
                          u"Programmet vil automatisk forsøke på nytt"_s,
                          u"Dersom denne meldingen kommer flere ganger må du kontrollere din "
                          u"internet forbindelse"_s,
                          u"Avbryt"_s}));
    QCOMPARE(answerRows(), QStringList{u"a"_s});
    // Refused attempts do not count; only the successful fourth connect does.
    QCOMPARE(server.connectionCount(), 1);
    QVERIFY(seams.messages->shown.isEmpty()); // no message box for a failed connect
    QVERIFY(seams.endings.isEmpty());
    // The start line is written once per exchange, not once per attempt.
    QCOMPARE(log().count(":IntCom start "), 1);
    // Only the successful connect is logged.
    QCOMPARE(log().count(":After connect "), 1);
}

void tst_Transport::userGivesUpAfterThirdFailure()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    server.refuse();
    int windows = 0;
    seams.modal->on(u"frmNoConnect"_s, [&](QDialog &dialog) {
        // Only the third window shows Avbryt, so it is pressed there.
        if (++windows == 3)
            QVERIFY(press(dialog, "cmdEnd"));
    });

    QCOMPARE(request(), Exchange::Failed);
    QCOMPARE(windows, 3);
    // Giving up ends the program with 0 and shows no message box.
    QCOMPARE(seams.endings, QList<int>{0});
    QVERIFY(seams.messages->shown.isEmpty());
    QVERIFY(answerRows().isEmpty());
}

void tst_Transport::giveUpKeepsProgramWhileGuarded_data()
{
    QTest::addColumn<bool>("refuse"); // true: Avbryt at the third failed connect; false: silence
    QTest::addColumn<bool>("guarded");
    QTest::newRow("Avbryt, guarded: the exchange fails, the program stays") << true << true;
    QTest::newRow("Avbryt, unguarded: the program ends") << true << false;
    QTest::newRow("no answer, guarded: fails without a message") << false << true;
    QTest::newRow("no answer, unguarded: message and end") << false << false;
}

void tst_Transport::giveUpKeepsProgramWhileGuarded()
{
    QFETCH(bool, refuse);
    QFETCH(bool, guarded);
    // 300 ms keeps the silent rows short.
    transportTimings().answerMs = 300;
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    if (refuse) {
        server.refuse();
    } else {
        TestServer::Reply reply;
        // The server accepts the connection but never answers, so the answer limit runs out.
        reply.silent = true;
        server.setReply(reply);
    }
    int windows = 0;
    seams.modal->on(u"frmNoConnect"_s, [&](QDialog &dialog) {
        if (++windows == 3)
            QVERIFY(press(dialog, "cmdEnd"));
    });

    // While a KeepProgramOnGiveUp exists, giving up fails the exchange and leaves the program
    // running.
    std::optional<KeepProgramOnGiveUp> guard;
    if (guarded)
        guard.emplace();
    // The flag follows the guard's lifetime.
    QCOMPARE(programKeptOnGiveUp(), guarded);
    QCOMPARE(request(), Exchange::Failed);
    // Destroying the guard turns the flag off again.
    guard.reset();
    QVERIFY(!programKeptOnGiveUp());

    // An ending happens only without a guard.
    QCOMPARE(seams.endings, guarded ? QList<int>{} : QList<int>{0});
    // Only an unguarded timeout shows the message; Avbryt never does, and a guard silences the
    // timeout.
    const QStringList expected = guarded || refuse
                                     ? QStringList{}
                                     : QStringList{u"Programmet får ikke kontakt med serveren.\n"
                                                   u"Kontroler din internet forbindelse."_s};
    QCOMPARE(seams.messages->take(), expected);
    QVERIFY(answerRows().isEmpty());
}

void tst_Transport::unreachableServer_data()
{
    QTest::addColumn<QString>("host");
    // An address reserved for documentation, so no connect ever succeeds.
    QTest::newRow("address nobody answers") << "192.0.2.1:80";
    // The .invalid top-level domain never resolves.
    QTest::newRow("unknown host name") << "no-such-host.invalid";
}

void tst_Transport::unreachableServer()
{
    QFETCH(QString, host);
    // Each attempt is cut off after 300 ms.
    transportTimings().connectMs = 300;
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    gServerHost = host;
    QElapsedTimer clock;
    clock.start();
    qint64 failedAfter = -1;
    int windows = 0;
    seams.modal->on(u"frmNoConnect"_s, [&](QDialog &dialog) {
        // Records when the latest failure window opened; the test only requires that one opened.
        failedAfter = clock.elapsed();
        // The first two failures pass by themselves; the user ends the exchange at the third,
        // where the button shows.
        if (++windows == 3)
            QVERIFY(press(dialog, "cmdEnd"));
    });

    QCOMPARE(request(), Exchange::Failed);
    QVERIFY(failedAfter >= 0);
    QCOMPARE(windows, 3);
    // One attempt per failure window.
    QCOMPARE(gConnectAttempts, 3);
    QCOMPARE(seams.endings, QList<int>{0});
    QVERIFY(answerRows().isEmpty());
}

// Message boxes centre on the active window; the transport window must be gone by then so that
// the message does not open out of sight with it.
void tst_Transport::messageShownWithTransportWindowGone()
{
    // Records each message together with whether the transport window was visible when it came.
    class Recorder final : public MessageHandler
    {
    public:
        void message(const QString &text) override { seen(text); }
        void error(const QString &text) override { seen(text); }
        // Questions are answered no; neither exchange here asks one.
        bool question(const QString &, bool) override { return false; }
        void seen(const QString &text)
        {
            shown << text;
            transportOpen << (openWindow("frmSock") != nullptr);
        }
        QStringList shown;
        QList<bool> transportOpen;
    };

    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    auto recorder = std::make_unique<Recorder>();
    // Kept so the recorded lists can be read after ownership moves to the handler.
    Recorder *messages = recorder.get();
    setMessageHandler(std::move(recorder));
    TestServer server;
    gServerHost = server.address();
    // A <4> element in the answer is shown as a message, and the exchange still counts as
    // answered.
    server.queueReply(TestServer::answer(TestServer::page("<4>Lagret</4>")));
    // An "ERROR" title makes the exchange fail with the internal error message.
    server.queueReply(TestServer::answer("<title>ERROR</title>"));
    QCOMPARE(request(), Exchange::Answered);
    QCOMPARE(request(), Exchange::Failed);
    QCOMPARE(messages->shown,
             QStringList({u"Lagret"_s, u"Intern feil 1: Kontakt systemleverandøren !"_s}));
    // For both messages the transport window was already out of the way.
    QCOMPARE(messages->transportOpen, QList<bool>({false, false}));
}

void tst_Transport::escapeDoesNotAbandonTheExchange()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    bool pressed = false;
    TestServer::Reply reply = TestServer::answer(TestServer::page("<2>a</2>"));
    // Escape and a close on the transport window while the answer is still pending.
    reply.beforeAnswer = [&] {
        if (QDialog *window = openWindow("frmSock")) {
            QTest::keyClick(window, Qt::Key_Escape);
            window->close();
            pressed = true;
        }
    };
    server.setReply(reply);
    // The exchange still gets its answer instead of ending early.
    QCOMPARE(request(), Exchange::Answered);
    QVERIFY(pressed);
    QCOMPARE(answerRows(), QStringList{u"a"_s});
}

void tst_Transport::secondRequestWhileOneRunsIsRefused()
{
    TestSeams seams;
    seams.modal->letRun(u"frmSock"_s);
    TestServer server;
    gServerHost = server.address();
    TestServer::Reply reply = TestServer::answer(TestServer::page("<2>outer</2>"));
    std::optional<Exchange> inner;
    reply.beforeAnswer = [&] {
        // A second request made while the first one waits for its answer.
        inner = ServerRequest(5, u"DEPSTAT"_s, QString(), QString(), 0, QString());
    };
    server.setReply(reply);
    QCOMPARE(request(), Exchange::Answered);
    QVERIFY(inner);
    // Refused while another exchange is running.
    QCOMPARE(*inner, Exchange::Refused);
    QCOMPARE(answerRows(), QStringList{u"outer"_s});
    // The refused request opened no connection of its own.
    QCOMPARE(server.connectionCount(), 1);
}

// Creates the application object the windows need and runs every private slot as a test.
QTEST_MAIN(tst_Transport)
#include "tst_Transport.moc"
