// Logins that end: a login unused for longer than --session-idle (12 hours unless told) gets
// the same "not logged in" answer as a logged-out one. The server's clock stands still
// (--fixed-time); a login is aged by moving its last use back in the database, as servers
// sharing the database see it.
#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QTest>

namespace {

// Compared whole, byte for byte, so any change in the server's wording or framing fails every row
// that expects it.
const QByteArray NotLoggedIn
    = "<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+";
// With the clock fixed on 20240517, a live login always gets Today back for this request, so which
// of the two answers comes back tells a live login from an ended one.
const QByteArray Date = "<a><c>5</c><d>GETDBDATSTR</d>";
const QByteArray Today = "<1><3>20240517</3></1>!+!+!+";

// Builds the server's command line for company 2600 with administrator BOSS and the clock fixed at
// 20240517123456; idle is appended last, so passing an empty list leaves --session-idle out and
// the server's own default applies, which endsAfterTwelveHoursUnlessTold relies on.
QStringList arguments(const QStringList &idle)
{
    return QStringList{QStringLiteral("--company"),
                       QStringLiteral("2600"),
                       QStringLiteral("--admin"),
                       QStringLiteral("BOSS:pw"),
                       QStringLiteral("--fixed-time"),
                       QStringLiteral("20240517123456")}
           + idle;
}

} // namespace

class tst_ServerLoginIdle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endsUnusedLogin_data();
    void endsUnusedLogin();
    void countsFromTheLastUse();
    void endsAfterTwelveHoursUnlessTold_data();
    void endsAfterTwelveHoursUnlessTold();
    void logoutEndsTheLogin();
    void refusesIdleTimeThatIsNoTime_data();
    void refusesIdleTimeThatIsNoTime();

private:
    // Moves the login's last use this many seconds back.
    bool age(const ServerProcess &server,
             const QStringList &arguments,
             const Login &login,
             qint64 seconds)
    {
        // Only lastseen moves while the server's clock stays put, so the age the server sees is
        // exactly seconds. The statement goes to company 2600's database with the same arguments
        // the server got, so it reaches the database that server reads.
        return runCompanySql(server,
                             arguments,
                             QStringLiteral("2600"),
                             u"UPDATE sessions SET lastseen = lastseen - "
                                 + QString::number(seconds) + u" WHERE loginref = '"
                                 + QString::fromLatin1(login.ref) + u"'");
    }

    // Members are built in declaration order: m_arguments needs m_store and m_server needs
    // m_arguments, so moving these three apart would use a member not yet built.
    ServerStore m_store{OnPostgres};
    // Logins end after an hour here.
    QStringList m_arguments = m_store.serverArguments(
        arguments({QStringLiteral("--session-idle"), QStringLiteral("60")}));
    // Shared by every case except endsAfterTwelveHoursUnlessTold, which starts its own server
    // without --session-idle; it is started in initTestCase.
    ServerProcess m_server{m_arguments};
};

void tst_ServerLoginIdle::initTestCase()
{
    // A PostgreSQL build on a machine without PostgreSQL skips the whole test rather than failing
    // it.
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_ServerLoginIdle::endsUnusedLogin_data()
{
    // Seconds, while --session-idle takes minutes: the 60 given here are 3600 seconds.
    QTest::addColumn<qint64>("unused"); // seconds
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("just logged in") << qint64(0) << Today;
    QTest::newRow("used a minute ago") << qint64(60) << Today;
    // The limit is inclusive: 3600 seconds unused still answers Today, and 3601 is the first that
    // ends the login.
    QTest::newRow("unused for exactly the hour") << qint64(3600) << Today;
    QTest::newRow("unused a second longer") << qint64(3601) << NotLoggedIn;
    QTest::newRow("unused for days") << qint64(5 * 24 * 3600) << NotLoggedIn;
}

void tst_ServerLoginIdle::endsUnusedLogin()
{
    QFETCH(qint64, unused);
    QFETCH(QByteArray, answer);
    Login boss("2600", "BOSS", "pw");
    QVERIFY(logIn(m_server, boss));
    QVERIFY(age(m_server, m_arguments, boss, unused));
    QCOMPARE(m_server.ask(Date + boss.tail()), answer);
    // An ended login stays ended; a new one is live.
    QCOMPARE(m_server.ask(Date + boss.tail()), answer);
    // Logs in again with the same details; the date request must then succeed whatever the age of
    // the login before.
    QVERIFY(logIn(m_server, boss));
    QCOMPARE(m_server.ask(Date + boss.tail()), Today);
}

void tst_ServerLoginIdle::countsFromTheLastUse()
{
    Login boss("2600", "BOSS", "pw");
    QVERIFY(logIn(m_server, boss));
    // 3000 seconds are 50 minutes, under the 3600-second limit. The successful request after it
    // counts as a use, so the second aging leaves 3000 seconds unused, not 6000, which would be
    // over the limit.
    QVERIFY(age(m_server, m_arguments, boss, 3000));
    QCOMPARE(m_server.ask(Date + boss.tail()), Today);
    // Used just now: 50 minutes more make 50 minutes unused, not 100.
    QVERIFY(age(m_server, m_arguments, boss, 3000));
    QCOMPARE(m_server.ask(Date + boss.tail()), Today);
}

void tst_ServerLoginIdle::endsAfterTwelveHoursUnlessTold_data()
{
    QTest::addColumn<qint64>("unused");
    QTest::addColumn<QByteArray>("answer");
    // Without --session-idle the limit is 12 hours, 43200 seconds; 43201 is the first second past
    // it.
    QTest::newRow("twelve hours") << qint64(12 * 3600) << Today;
    QTest::newRow("twelve hours and a second") << qint64(12 * 3600 + 1) << NotLoggedIn;
}

void tst_ServerLoginIdle::endsAfterTwelveHoursUnlessTold()
{
    QFETCH(qint64, unused);
    QFETCH(QByteArray, answer);
    // No idle argument at all, so the server's default is what is tested.
    const QStringList plain = m_store.serverArguments(arguments({}));
    ServerProcess server(plain);
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login boss("2600", "BOSS", "pw");
    QVERIFY(logIn(server, boss));
    QVERIFY(age(server, plain, boss, unused));
    QCOMPARE(server.ask(Date + boss.tail()), answer);
    QCOMPARE(server.stop(), 0);
}

void tst_ServerLoginIdle::logoutEndsTheLogin()
{
    Login boss("2600", "BOSS", "pw");
    QVERIFY(logIn(m_server, boss));
    QCOMPARE(m_server.ask("<a><c>5</c><d>LOGOUT</d>" + boss.tail()), QByteArray("<1></1>!+!+!+"));
    QCOMPARE(m_server.ask(Date + boss.tail()), NotLoggedIn);
}

void tst_ServerLoginIdle::refusesIdleTimeThatIsNoTime_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("not a number") << "12h";
}

void tst_ServerLoginIdle::refusesIdleTimeThatIsNoTime()
{
    QFETCH(QString, minutes);
    // Run directly rather than through ServerProcess; merged channels let readAll see the message
    // whichever output stream the server writes it to.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // No other arguments are given, so the expected exit comes from the idle check alone.
    process.start(QStringLiteral(BRX_SERVER_PATH), {QStringLiteral("--session-idle"), minutes});
    QVERIFY(process.waitForFinished(20000));
    // Exit code 2 and the exact message, newline included, for each of the three values.
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAll(), QByteArray("--session-idle wants minutes\n"));
}

QTEST_GUILESS_MAIN(tst_ServerLoginIdle)
#include "tst_ServerLoginIdle.moc"
