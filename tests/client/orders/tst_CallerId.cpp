/*
 * Tests CallerId against a ScriptedCallerId server over real local sockets. Each test connects a
 * link with pauses of 10 and 40 ms and has the server send raw bytes. The link's called,
 * connectedChanged and retrying signals are watched through QSignalSpy. Reading is asynchronous,
 * so most tests end their bytes with kLastCall and wait for it: once it is reported, everything
 * sent before it has been read, and the other counts can be compared exactly.
 */
#include "ScriptedCallerId.h"
#include "ScriptedSeams.h"

#include "orders/CallerId.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The link to the caller-ID server over real sockets: the calls it reads from what arrives, what
// it ignores, the log of every line, and how it gets back to a server that was down.
class tst_CallerId : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void calls_data();
    void calls();
    void lineCutByDropIsForgotten();
    void reconnects_data();
    void reconnects();
    void linesLogged();

private:
    // The numbers of the calls the link has reported.
    static QStringList numbers(const QSignalSpy &calls);

    // Replaced in init and reset in cleanup, so each test has its own set of seams.
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

// Closes the calls of a row: once this one has arrived, so has everything sent before it.
const QByteArray kLastCall = ScriptedCallerId::callLine("99999999");

// A link with short pauses, connected to the server.
std::unique_ptr<CallerId> connectedLink(const ScriptedCallerId &server)
{
    // The link starts connecting on construction; qWaitFor polls with its default timeout.
    auto link = std::make_unique<CallerId>(server.address());
    // The short pauses keep the reconnect tests quick; reconnects_data traces how the pause grows
    // from 10 to 40 ms.
    link->setPauses(10, 40);
    // A link that does not connect in time is returned empty, and each caller checks for that with
    // QVERIFY.
    if (!QTest::qWaitFor([&] { return link->isConnected(); }))
        link.reset();
    return link;
}

} // namespace

void tst_CallerId::init()
{
    ResetState();
    m_seams = std::make_unique<TestSeams>();
}

void tst_CallerId::cleanup()
{
    m_seams.reset();
}

QStringList tst_CallerId::numbers(const QSignalSpy &calls)
{
    QStringList out;
    for (const QList<QVariant> &call : calls)
        out << call.at(0).value<CallerIdCall>().number;
    return out;
}

void tst_CallerId::calls_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QStringList>("numbers");
    using Bytes = QList<QByteArray>;
    const QByteArray call = ScriptedCallerId::callLine("40506070");

    QTest::newRow("one call") << Bytes{call} << QStringList{u"40506070"_s};
    // Worked case: "+47 22 44 66 88" is reported as 22446688, without the country code and blanks.
    QTest::newRow("two calls in one write")
        << Bytes{call + ScriptedCallerId::callLine("+47 22 44 66 88")}
        << QStringList{u"40506070"_s, u"22446688"_s};
    // One call line split at bytes 10 and 40 across three writes is still reported once, so the
    // link buffers bytes until the line ends.
    QTest::newRow("a call in three writes")
        << Bytes{call.left(10), call.mid(10, 30), call.mid(40)} << QStringList{u"40506070"_s};
    // These lines carry NMBR fields too, but none of them is reported as a call.
    QTest::newRow("the call log, ring and other lines are no calls")
        << Bytes{"CIDLOG: *DATE*12122026*TIME*1700*LINE*1*NMBR*40506070*MESG*NONE*NAME*A*\r\n"
                 "300 End of call log\r\n"
                 "CIDINFO: *LINE*1*RING*1*TIME*18:30:00*\r\n"
                 "HUP: *DATE*12122026*TIME*1830*LINE*1*NMBR*40506070*MESG*NONE*NAME*A*\r\n"
                 "MSG: hello\r\n"}
        << QStringList();
    QTest::newRow("withheld and unknown numbers")
        << Bytes{ScriptedCallerId::callLine("PRIVATE"),
                 ScriptedCallerId::callLine("-"),
                 ScriptedCallerId::callLine("OUT-OF-AREA")}
        << QStringList();
    QTest::newRow("garbage bytes")
        << Bytes{QByteArray("\x00\x01\xff\xfe", 4) + "*NMBR*40506070*\r\n",
                 "\x1b[2J\r\n",
                 "****\r\n"}
        << QStringList();
    // 600 bytes with no line end come before a whole call line, and that whole overlong line is
    // dropped, call and all.
    QTest::newRow("an overlong line hides no call")
        << Bytes{QByteArray(600, 'x') + call, "\r\n"} << QStringList();
    // A call line that ends before its closing field is not reported, and does not stop the next
    // whole line from being read.
    QTest::newRow("a call line cut short, then a whole one")
        << Bytes{"CID: *DATE*12122026*TIME*1830*LINE*1*NMBR*40506070\r\n", call}
        << QStringList{u"40506070"_s};
}

void tst_CallerId::calls()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, numbers);
    ScriptedCallerId server;
    const std::unique_ptr<CallerId> link = connectedLink(server);
    QVERIFY(link);
    QSignalSpy calls(link.get(), &CallerId::called);
    for (const QByteArray &bytes : writes)
        server.send(bytes);
    server.send(kLastCall);
    QTRY_COMPARE(calls.size(), numbers.size() + 1);
    // Appending to the fetched copy adds the kLastCall number that every row ends with.
    QCOMPARE(tst_CallerId::numbers(calls), numbers << u"99999999"_s);
    const auto last = calls.last().at(0).value<CallerIdCall>();
    QCOMPARE(last, (CallerIdCall{u"99999999"_s, u"18:30"_s, u"1"_s}));
}

void tst_CallerId::lineCutByDropIsForgotten()
{
    ScriptedCallerId server;
    const std::unique_ptr<CallerId> link = connectedLink(server);
    QVERIFY(link);
    QSignalSpy calls(link.get(), &CallerId::called);
    QSignalSpy state(link.get(), &CallerId::connectedChanged);
    // The line has no line end, so the link still holds it unfinished when the server drops the
    // connection.
    server.send("CID: *DATE*12122026*TIME*1830*LINE*1*NMBR*40506070*MESG*NONE");
    server.dropClients();
    // Two changes: false when the connection is lost, and true when the link has reconnected.
    QTRY_COMPARE(state.size(), 2); // lost, and back
    QVERIFY(link->isConnected());
    // Joined to what the dropped connection left, this would be a whole call line.
    server.send("*\r\n" + kLastCall);
    QTRY_COMPARE(calls.size(), 1);
    QCOMPARE(numbers(calls), QStringList{u"99999999"_s});
}

void tst_CallerId::reconnects_data()
{
    QTest::addColumn<bool>("downAtStart");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QList<int>>("pauses");
    // Pauses 10 ms doubling to 40 ms: after a drop the first pause is the shortest, and every
    // refused attempt doubles it up to the limit.
    QTest::newRow("server restarts at once") << false << false << QList<int>{10};
    // The server stops listening, so each attempt is refused and the pause doubles: 10, 20, then
    // 40 from then on.
    QTest::newRow("server down for a while") << false << true << QList<int>{10, 20, 40, 40, 40};
    QTest::newRow("server down at start") << true << true << QList<int>{10, 20, 40, 40, 40};
}

void tst_CallerId::reconnects()
{
    QFETCH(bool, downAtStart);
    QFETCH(bool, refuses);
    QFETCH(QList<int>, pauses);
    ScriptedCallerId server;
    std::unique_ptr<CallerId> link;
    if (downAtStart) {
        // Stopped before the link exists, so its very first attempts are refused.
        server.stop();
        link = std::make_unique<CallerId>(server.address());
        link->setPauses(10, 40);
    } else {
        link = connectedLink(server);
        QVERIFY(link);
    }
    QSignalSpy state(link.get(), &CallerId::connectedChanged);
    QSignalSpy retries(link.get(), &CallerId::retrying);
    if (!downAtStart) {
        // stop refuses new connections, so retries pile up; dropClients keeps listening, so the
        // first retry, after 10 ms, succeeds.
        refuses ? server.stop() : server.dropClients();
        QTRY_VERIFY(!state.isEmpty());
    }
    if (refuses) {
        // Waiting for at least as many retries as listed pauses ensures the 40 ms limit has been
        // reached before the server resumes.
        QTRY_VERIFY(retries.size() >= pauses.size());
        QVERIFY(!link->isConnected());
        QVERIFY(server.resume());
    }
    QTRY_VERIFY(link->isConnected());
    QList<int> seen;
    for (const QList<QVariant> &retry : retries)
        seen << retry.at(0).toInt();
    QCOMPARE(seen.mid(0, pauses.size()), pauses);
    // Retries beyond the listed ones must all stay at the 40 ms limit.
    for (int pause : seen.mid(pauses.size()))
        QCOMPARE(pause, 40);
    QList<bool> changes;
    for (const QList<QVariant> &change : state)
        changes << change.at(0).toBool();
    // A link that was never connected reports only true; a dropped one reports false and then
    // true.
    QCOMPARE(changes, downAtStart ? QList<bool>{true} : (QList<bool>{false, true}));

    // Calls come through the new connection, and the next drop starts from the shortest pause.
    QSignalSpy calls(link.get(), &CallerId::called);
    server.send(kLastCall);
    QTRY_COMPARE(calls.size(), 1);
    // Cleared so that only the retries after the next drop are looked at, whose first pause must
    // be the shortest again.
    retries.clear();
    server.dropClients();
    QTRY_VERIFY(!retries.isEmpty());
    QCOMPARE(retries.first().at(0).toInt(), 10);
}

void tst_CallerId::linesLogged()
{
    QTemporaryDir dir;
    // The log is written under gAppPath, given here with a trailing slash.
    gAppPath = dir.path() + u'/';
    gLogEnabled = true;
    ScriptedCallerId server;
    const std::unique_ptr<CallerId> link = connectedLink(server);
    QVERIFY(link);
    QSignalSpy calls(link.get(), &CallerId::called);
    // Besides the call, this sends a line with a bell, a tab, a two-byte UTF-8 letter and a 0xff
    // byte, then an empty line.
    server.send("CIDLOG: *NMBR*11111111*\r\nnoise\x07\tand \xc3\xa6\xff\r\n\r\n" + kLastCall);
    QTRY_COMPARE(calls.size(), 1);
    server.stop();
    QTRY_VERIFY(!link->isConnected());

    QFile log(dir.filePath(u"QNS_C.LOG"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Every entry starts with 50 dashes and the same time stamp, so the clock the link logs by
    // stays fixed during the test.
    const QByteArray stamp = QByteArray(50, '-') + "\r\n07.12.2026-10:30:15:";
    // The server's greeting is logged too, while the empty line gets no entry;
    // kLastCall.chopped(2) is the call line without its CRLF.
    const QByteArray expected
        = stamp + "Nummervisning tilkoblet 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"
          + stamp + "Nummervisning: 200 Server: scripted caller ID\r\n" + stamp
          + "Nummervisning: CIDLOG: *NMBR*11111111*\r\n"
          // Control characters as "?", the rest as it came, in the log's code page.
          + stamp + "Nummervisning: noise??and \xe6?\r\n" + stamp + "Nummervisning: "
          + kLastCall.chopped(2) + "\r\n" + stamp + "Nummervisning frakoblet\r\n";
    QCOMPARE(log.readAll(), expected);
}

QTEST_MAIN(tst_CallerId)
#include "tst_CallerId.moc"
