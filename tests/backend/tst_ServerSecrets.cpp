// Passwords brx-server is given stay out of its command line and its log: a service passes the
// administrator and the PostgreSQL connection in the environment (BRX_ADMIN, BRX_DB), the
// command line wins over them, and no password reaches the log.
#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

Run runServer(const QStringList &arguments, const QString &name, const QString &value)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("BRX_DB"));
    env.remove(QStringLiteral("BRX_ADMIN"));
    env.insert(name, value);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(BRX_SERVER_PATH), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAll()};
}

} // namespace

class tst_ServerSecrets : public QObject
{
    Q_OBJECT

private slots:
    void takesAdministratorFromTheEnvironment_data();
    void takesAdministratorFromTheEnvironment();
    void takesPostgresFromTheEnvironment();
    void refusesWhatTheEnvironmentGives_data();
    void refusesWhatTheEnvironmentGives();
    void keepsPasswordsOutOfTheLog();
    void keepsDatabasePasswordOutOfTheLog();
};

void tst_ServerSecrets::takesAdministratorFromTheEnvironment_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("valid");   // the password that logs BOSS in
    QTest::addColumn<QByteArray>("refused"); // one that does not
    QTest::newRow("environment only")
        << QStringList{"--company", "2000"} << QByteArray("FROMENV") << QByteArray("FROMLINE");
    QTest::newRow("the command line wins")
        << QStringList{"--company", "2000", "--admin", "BOSS:fromline"} << QByteArray("FROMLINE")
        << QByteArray("FROMENV");
}

void tst_ServerSecrets::takesAdministratorFromTheEnvironment()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, valid);
    QFETCH(QByteArray, refused);
    ServerProcess server(arguments);
    server.setEnvironmentVariable(QStringLiteral("BRX_ADMIN"), QStringLiteral("boss:fromenv"));
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login good("2000", "BOSS", valid);
    QVERIFY(logIn(server, good));
    Login bad("2000", "BOSS", refused);
    QVERIFY(!logIn(server, bad));
}

void tst_ServerSecrets::takesPostgresFromTheEnvironment()
{
    if (!PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    PrivatePostgres postgres;
    QVERIFY2(postgres.start(), qPrintable(postgres.error()));
    const QStringList database = postgres.newDatabase(); // "--db", the connection
    QCOMPARE(database.size(), 2);
    {
        ServerProcess server;
        server.setEnvironmentVariable(QStringLiteral("BRX_DB"), database[1]);
        QVERIFY2(server.start(), qPrintable(server.error()));
        Login adm("1000", "ADM", "ADM");
        QVERIFY(logIn(server, adm));
        // The demo company went to PostgreSQL: no SQLite file was made.
        QVERIFY(!QFile::exists(server.dataDir() + u"/1000.db"));
        QCOMPARE(server.stop(), 0);
    }
}

void tst_ServerSecrets::refusesWhatTheEnvironmentGives_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("administrator without a company")
        << QStringList() << "BRX_ADMIN"
        << "BOSS:pw" << QByteArray("BRX_ADMIN needs --company\n");
    QTest::newRow("administrator without a password")
        << QStringList{"--company", "2000"} << "BRX_ADMIN"
        << "BOSS" << QByteArray("BRX_ADMIN wants user:password\n");
    QTest::newRow("unreadable connection")
        << QStringList() << "BRX_DB"
        << "host=db password='x" << QByteArray("BRX_DB: expected key=value pairs\n");
}

void tst_ServerSecrets::refusesWhatTheEnvironmentGives()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, message);
    const Run run = runServer(arguments, name, value);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.output, message);
}

void tst_ServerSecrets::keepsPasswordsOutOfTheLog()
{
    ServerProcess server({"--company", "2000"});
    server.setEnvironmentVariable(QStringLiteral("BRX_ADMIN"), QStringLiteral("boss:Hemmelig7"));
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login boss("2000", "BOSS", "HEMMELIG7");
    QVERIFY(logIn(server, boss));
    Login wrong("2000", "BOSS", "FEILPASSORD3");
    QVERIFY(!logIn(server, wrong));
    // A request of a logged-in user carries the password too.
    QCOMPARE(server.ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>" + boss.tail()),
             QByteArray("<1><3>0</3></1>!+!+!+"));
    QCOMPARE(server.stop(), 0);

    const QByteArray log = server.log().toUpper();
    QVERIFY2(log.contains("2000 BOSS 5 GETSYSDBL"), log.constData());
    QVERIFY(!log.contains("HEMMELIG7"));
    QVERIFY(!log.contains("FEILPASSORD3"));
}

void tst_ServerSecrets::keepsDatabasePasswordOutOfTheLog()
{
    // Nothing listens on port 1: the server tells why it cannot start, without the password.
    const Run run = runServer(
        {}, QStringLiteral("BRX_DB"), QStringLiteral("postgresql://brx:Passord99@127.0.0.1:1/brx"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains("127.0.0.1"), run.output.constData());
    QVERIFY(!run.output.contains("Passord99"));
}

QTEST_GUILESS_MAIN(tst_ServerSecrets)
#include "tst_ServerSecrets.moc"
