// Starting brx-server: its options, data that outlives a restart, companies and administrators
// made from the command line, and databases it must refuse to serve. Built a second time to run
// on PostgreSQL (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

Run runServer(const QStringList &arguments)
{
    QProcess process;
    // Stdout and stderr are merged, so an expected message is found whichever channel the server
    // writes it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(BRX_SERVER_PATH), arguments);
    // Used for runs that should end on their own. A server still running after 20 seconds is
    // killed, and the default Run is returned with exitCode -1 and empty output, so any check for
    // exit code 0 or 2 fails.
    if (!process.waitForFinished(20000)) {
        process.kill();
        // Waits once more so the killed process has ended before the QProcess goes out of scope.
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAll()};
}

// Runs statements on the demo company's database while its server is stopped.
bool changeDatabase(const ServerProcess &server,
                    const QStringList &arguments,
                    const QStringList &statements)
{
    // The call comes before && so every statement is run even after one has failed, and the result
    // is false if any of them failed.
    bool ok = true;
    for (const QString &sql : statements)
        ok = runCompanySql(server, arguments, QStringLiteral("1000"), sql) && ok;
    return ok;
}

const QByteArray Date = "<a><c>5</c><d>GETDBDATSTR</d>";

} // namespace

class tst_ServerStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsHelp();
    void refusesBadOption_data();
    void refusesBadOption();
    void keepsDataAcrossRestart();
    void createsCompanyWithAdministrator();
    void upgradesDatabaseOfOlderSchema();
    void refusesDatabaseItCannotServe_data();
    void refusesDatabaseItCannotServe();

private:
    // A new database on PostgreSQL; nothing on SQLite, where each server has its own folder.
    QStringList database() { return m_store.serverArguments({}); }

    // One store shared by every test. database() asks it for the arguments of a fresh database on
    // each call.
    ServerStore m_store{OnPostgres};
};

void tst_ServerStartup::initTestCase()
{
    // On the PostgreSQL build without a private PostgreSQL installed, the whole test case is
    // skipped rather than failed.
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
}

void tst_ServerStartup::showsHelp()
{
    const Run run = runServer({QStringLiteral("--help")});
    // Help is a successful exit (0), unlike every refused option, which exits with 2.
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.output.contains("--listen <host:port>"));
    QVERIFY(run.output.contains("--db <connection>"));
}

void tst_ServerStartup::refusesBadOption_data()
{
    // Each row holds the arguments of one run that must be refused and a part of the message it
    // must print.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("listen without port")
        << QStringList{"--listen", "127.0.0.1"} << QByteArray("--listen wants host:port");
    QTest::newRow("listen on a name")
        << QStringList{"--listen", "example.com:80"} << QByteArray("--listen wants host:port");
    // 70000 is above the largest TCP port, 65535.
    QTest::newRow("port too large")
        << QStringList{"--listen", "127.0.0.1:70000"} << QByteArray("--listen wants host:port");
    // The ID looks like a relative path, and the message says only 1 to 12 digits are taken.
    QTest::newRow("company ID with letters")
        << QStringList{"--company", "../x"} << QByteArray("a company ID is 1 to 12 digits");
    QTest::newRow("admin without password") << QStringList{"--company", "2000", "--admin", "BOSS"}
                                            << QByteArray("--admin wants user:password");
    QTest::newRow("admin without company")
        << QStringList{"--admin", "BOSS:x"} << QByteArray("--admin needs --company");
    QTest::newRow("no workers") << QStringList{"--workers", "0"}
                                << QByteArray("--workers wants a positive number");
    QTest::newRow("trusted proxy by name")
        << QStringList{"--trusted-proxy", "balancer.local"}
        << QByteArray("--trusted-proxy wants an address or a network: balancer.local");
    // An IPv4 prefix has at most 32 bits.
    QTest::newRow("trusted network prefix too long")
        << QStringList{"--trusted-proxy", "10.0.0.0/33"}
        << QByteArray("--trusted-proxy wants an address or a network: 10.0.0.0/33");
    QTest::newRow("half a fixed time")
        << QStringList{"--fixed-time", "2024"} << QByteArray("--fixed-time wants yyyyMMddhhmmss");
    QTest::newRow("unclosed quote in the connection")
        << QStringList{"--db", "host=x password='open"} << QByteArray("--db: expected key=value");
    QTest::newRow("stray argument")
        << QStringList{"demo"} << QByteArray("unexpected argument: demo");
    // The message names the option without its dashes.
    QTest::newRow("unknown option") << QStringList{"--dmeo"} << QByteArray("Unknown option 'dmeo'");
}

void tst_ServerStartup::refusesBadOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run run = runServer(arguments);
    // Exit code 2 also tells a refusal apart from runServer's -1 for a run that did not end.
    QCOMPARE(run.exitCode, 2);
    // The whole output is printed when the message is missing.
    QVERIFY2(run.output.contains(message), run.output.constData());
}

void tst_ServerStartup::keepsDataAcrossRestart()
{
    // The demo arguments make the server fill company 1000 with demo data on its first start.
    ServerProcess server(database() + ServerProcess::demoArguments());
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    QVERIFY(logIn(server, adm));
    // Stores a choice. Its + comes back as a space when the row with key 9 is read after the
    // restart.
    QCOMPARE(server.ask("<a><c>7</c><g>CHOICE</g><h>0</h><i>Ekstra+bacon\xB9</i>" + adm.tail()),
             QByteArray("<1><2>9</2></1>!+!+!+"));
    QCOMPARE(server.stop(), 0);

    // The same ServerProcess starts again on the same data and database.
    QVERIFY2(server.start(), qPrintable(server.error()));
    // The second start finds the company's data and does not fill it again.
    QVERIFY(server.log().contains("demo company already has data: 1000"));
    // The login was kept too.
    QCOMPARE(server.ask("<a><c>6</c><g>CHOICE</g><h>9</h><i></i>" + adm.tail()),
             QByteArray("<1><5>9\xB9"
                        "Ekstra bacon\xB9</5></1>!+!+!+"));
    // Key 10 was never stored, and it reads back as a row with 0 and empty text.
    QCOMPARE(server.ask("<a><c>6</c><g>CHOICE</g><h>10</h><i></i>" + adm.tail()),
             QByteArray("<1><5>0\xB9\xB9</5></1>!+!+!+"));
}

void tst_ServerStartup::createsCompanyWithAdministrator()
{
    // Kept so that the second server below opens the same database.
    const QStringList db = database();
    // The admin is given in lower case, but the login below uses BOSS and SECRET1. The later run
    // shows that "Other2" is accepted as "other2", so passwords are matched regardless of case.
    ServerProcess server(db + QStringList{"--company", "2000", "--admin", "boss:Secret1"});
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login boss("2000", "BOSS", "SECRET1");
    QVERIFY(logIn(server, boss));
    // The user with key 1 is the one --admin made, named ADMINISTRATOR.
    QCOMPARE(server.ask("<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9NAME\xB9"
                        "1</e>"
                        + boss.tail()),
             QByteArray("<1><3>ADMINISTRATOR</3></1>!+!+!+"));
    // An empty company: no demo data.
    QCOMPARE(server.ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>" + boss.tail()),
             QByteArray("<1><3>0</3></1>!+!+!+"));
    Login demo("1000", "ADM", "ADM");
    // Only company 2000 is served, so the demo login is refused.
    QVERIFY(!logIn(server, demo));
    QCOMPARE(server.stop(), 0);

    // Served again because its database is there; the same option sets a new password.
    ServerProcess again(db + QStringList{"--company", "2000", "--admin", "BOSS:Other2"});
    QVERIFY2(again.start(), qPrintable(again.error()));
    QVERIFY(!logIn(again, boss));
    Login other("2000", "BOSS", "other2");
    QVERIFY(logIn(again, other));
    // Asking for the user with key 2 gives 0, so the second run added no user.
    QCOMPARE(again.ask("<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9NUMKEY\xB9"
                       "2</e>"
                       + other.tail()),
             QByteArray("<1><3>0</3></1>!+!+!+"));
}

// A database as the first schema version left it: logins kept a fast check of the password.
void tst_ServerStartup::upgradesDatabaseOfOlderSchema()
{
    // Kept so that changeDatabase opens the very database the server used.
    const QStringList arguments = database() + ServerProcess::demoArguments();
    ServerProcess server(arguments);
    QVERIFY2(server.start(), qPrintable(server.error()));
    // The statements below are run only after the server has exited.
    QCOMPARE(server.stop(), 0);
    // The statements roll the database back to schema version 1. They remove the tables, indexes
    // and counters of later versions and rebuild sessions with the old salt and passcheck columns.
    // A session 'old' is inserted and a driver is renamed KEPT to prove that rows survive the
    // upgrade.
    QVERIFY(changeDatabase(
        server,
        arguments,
        {"DELETE FROM brx_schema WHERE version > 1",
         "DROP TABLE bad_card",
         "DROP TABLE order_events",
         "DROP INDEX orders_depa_status",
         "DROP INDEX orders_driver",
         "DROP TABLE settlements",
         "DROP INDEX orders_zdepa",
         "DROP INDEX orders_number",
         "DROP INDEX orders_custid",
         "DROP TABLE invoice_payments",
         "DROP TABLE invoices",
         "DROP INDEX orders_invokey",
         "DROP TABLE audit_log",
         "DROP TABLE order_sends",
         "DROP INDEX cust_id_start",
         "DROP INDEX cust_name_start",
         "DROP INDEX cust_srchname1_start",
         "DROP INDEX cust_srchname2_start",
         "DROP INDEX cust_address_start",
         "DROP INDEX street_name_start",
         "DROP INDEX street_postcode_start",
         "DELETE FROM counters WHERE name IN ('EMPZNO', 'DEPAZNO', 'INVOICENO')",
         "DROP TABLE sessions",
         "CREATE TABLE sessions (loginref TEXT PRIMARY KEY, userkey INTEGER NOT NULL REFERENCES "
         "\"USERS\"(\"NUMKEY\") ON DELETE CASCADE, salt TEXT NOT NULL, passcheck TEXT NOT NULL, "
         "started INTEGER NOT NULL, lastseen INTEGER NOT NULL, ended INTEGER NOT NULL DEFAULT 0)",
         "INSERT INTO sessions VALUES ('old', 1, '00', 'ab', 0, 0, 0)",
         "UPDATE \"DRIV\" SET \"NAME\" = 'KEPT' WHERE \"NUMKEY\" = 1"}));
    // This start has to bring the version-1 database up to the current schema.
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    QVERIFY(logIn(server, adm));
    QCOMPARE(server.ask("<a><c>5</c><d>GETSTRFLD</d><e>DRIV\xB9NAME\xB9"
                        "1</e>"
                        + adm.tail()),
             QByteArray("<1><3>KEPT</3></1>!+!+!+"));
    // The rows a client would keep from a login are set by hand to the session inserted under the
    // old schema.
    Login old("1000", "ADM", "ADM");
    old.ref = "old";
    old.userNo = "1";
    // The old session is not honoured after the upgrade. The request is answered with a message
    // and <6>1 instead of the date.
    QCOMPARE(
        server.ask("<a><c>5</c><d>GETDBDATSTR</d>" + old.tail()),
        QByteArray("<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+"));
}

void tst_ServerStartup::refusesDatabaseItCannotServe_data()
{
    // Each row holds one statement that makes a valid demo database unservable and the error the
    // next start must report.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("error");
    // 99 is above the server's own version, which the message gives as 10.
    QTest::newRow("newer schema")
        << "INSERT INTO brx_schema (version) VALUES (99)"
        << "company 1000: the database has schema version 99, newer than this server's 10";
    // After the rename, the DRIV columns the server finds no longer match the ones it expects.
    QTest::newRow("tables that differ")
        << "ALTER TABLE \"DRIV\" RENAME COLUMN \"ACTIVE\" TO \"AKTIV\""
        << "table DRIV has the columns NUMKEY,NUMBER,NAME,ADR1,ADR2,ADR3,HOMETEL,MOBTEL,AKTIV";
}

void tst_ServerStartup::refusesDatabaseItCannotServe()
{
    QFETCH(QString, change);
    QFETCH(QString, error);
    const QStringList arguments = database() + ServerProcess::demoArguments();
    ServerProcess server(arguments);
    QVERIFY2(server.start(), qPrintable(server.error()));
    QCOMPARE(server.stop(), 0);
    QVERIFY(changeDatabase(server, arguments, {change}));
    // The start must fail, and the error it gives must contain the expected text.
    QVERIFY(!server.start());
    QVERIFY2(server.error().contains(error), qPrintable(server.error()));
    // After refusing the database, the server has exited with code 1.
    QCOMPARE(server.stop(), 1);
}

QTEST_GUILESS_MAIN(tst_ServerStartup)
#include "tst_ServerStartup.moc"
