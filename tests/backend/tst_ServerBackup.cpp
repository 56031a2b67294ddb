// brx-server --backup: a consistent copy of a company's SQLite database, made while a running
// server goes on writing it; the option combinations it refuses, and failures that leave no
// file behind.
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// exitCode stays -1 and output stays empty when the server does not finish within a minute.
struct Run
{
    int exitCode = -1;
    QByteArray output;
};

// Runs brx-server to its end with the given arguments and environment variables ("NAME=value").
Run runServer(const QStringList &arguments, const QStringList &environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment's own BRX_DB and BRX_ADMIN are removed, so that only the variables each case
    // gives can trigger the PostgreSQL and administrator refusals.
    env.remove(QStringLiteral("BRX_DB"));
    env.remove(QStringLiteral("BRX_ADMIN"));
    for (const QString &variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(env);
    // Messages on both output channels land in one output, which the refusal cases compare whole.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(BRX_SERVER_PATH), arguments);
    if (!process.waitForFinished(60000)) {
        // A server that hangs is killed and waited for, so that no process is left running.
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAll()};
}

// Saves orders one after the other, each on a connection of its own, in a thread of its own
// until it is stopped; keeps the key of every order the server has confirmed.
class OrderWriter
{
public:
    // The save is built once, with only positions 11, 14 and 44 of the 67-value order record
    // filled in. m_thread is the last member, so the thread starts only after the mutex, the save
    // and the lists exist.
    OrderWriter(const ServerProcess &server, const Login &login)
        : m_server(server)
        , m_save("<a><c>7</c><g>ORDERS</g><h>0</h><i>"
                 + recordText(67, {{11, "ADM"}, {14, "1"}, {44, "100"}}) + "</i>" + login.tail())
        , m_thread([this] { run(); })
    {}
    // The thread holds a reference to the server, so it is joined before the writer goes away.
    ~OrderWriter() { stop(); }

    // Waits until more than count orders are confirmed; false when a save failed first.
    bool waitForMoreThan(qsizetype count)
    {
        // wait_for also returns after 60 seconds, so the result is computed again: with count 5,
        // six keys and no failure give true, while any failure gives false.
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return m_keys.size() > count || !m_failure.isEmpty();
        });
        return m_keys.size() > count && m_failure.isEmpty();
    }
    QByteArrayList confirmed()
    {
        // Returns a copy taken under the lock, so callers can use it while the thread goes on
        // appending.
        const std::lock_guard lock(m_mutex);
        return m_keys;
    }
    QByteArray failure()
    {
        const std::lock_guard lock(m_mutex);
        return m_failure;
    }
    // The flag is set under the lock, but the join happens outside it. run takes the mutex on
    // every pass, so joining while holding the lock would never return.
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // The stop flag is checked before each save, so stop waits for at most the save in flight.
    void run()
    {
        for (;;) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_stopping)
                    return;
            }
            const QByteArray response = m_server.exchange(ServerProcess::get(m_save));
            // The body starts after the blank line that ends the headers, and its first row is the
            // new order's key.
            const QByteArray key = rowsOf(response.mid(response.indexOf("\r\n\r\n") + 4)).value(0);
            const std::lock_guard lock(m_mutex);
            if (key.isEmpty())
                m_failure = "no order saved: " + response;
            else
                m_keys.append(key);
            // Waiters are woken on a key and on a failure alike. After a failure the loop ends, so
            // the failure stays the last news.
            m_changed.notify_all();
            if (key.isEmpty())
                return;
        }
    }

    const ServerProcess &m_server;
    const QByteArray m_save;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArrayList m_keys;
    QByteArray m_failure;
    bool m_stopping = false;
    std::thread m_thread;
};

// What the copy holds, read with SQLite directly.
struct CopyContents
{
    bool opened = false;
    QString integrity;
    // -1 and an empty integrity mean the check could not run, so a copy that cannot be opened
    // fails the comparisons against 0 and "ok".
    int brokenReferences = -1;
    QSet<QByteArray> orderKeys;
};

CopyContents readCopy(const QString &file)
{
    CopyContents contents;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        db.setDatabaseName(file);
        // Opened read-only, so the checks cannot change the copy they examine.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        contents.opened = db.open();
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
            contents.integrity = query.value(0).toString();
        if (query.exec(QStringLiteral("PRAGMA foreign_key_check"))) {
            // foreign_key_check gives one row per broken reference, so zero rows means none.
            contents.brokenReferences = 0;
            while (query.next())
                ++contents.brokenReferences;
        }
        if (query.exec(QStringLiteral("SELECT \"NUMKEY\" FROM \"ORDERS\""))) {
            while (query.next())
                contents.orderKeys.insert(query.value(0).toByteArray());
        }
    }
    // The inner scope has already destroyed the database handle and the query. Removing the
    // connection while they lived would leave it in use.
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    return contents;
}

// The backup of company 1000 from the given data folder, written to file.
QStringList backupArguments(const QString &file, const QString &dataDir)
{
    return {QStringLiteral("--backup"),
            file,
            QStringLiteral("--data"),
            dataDir,
            QStringLiteral("--company"),
            QStringLiteral("1000")};
}

} // namespace

// Every slot uses the one demo server with a fixed clock, and its copies go into the temporary
// folder, which is removed after the test.
class tst_ServerBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copiesWhileTheServerWrites();
    void replacesAnEarlierCopy();
    void refusesOptions_data();
    void refusesOptions();
    void failsWithoutLeavingAFile_data();
    void failsWithoutLeavingAFile();

private:
    // The demo with its weeks of history, so that the copy takes several steps.
    ServerProcess m_server{{QStringLiteral("--demo"),
                            QStringLiteral("--fixed-time"),
                            QStringLiteral("20240517123456")}};
    Login m_adm{"1000", "ADM", "ADM"};
    QTemporaryDir m_dir;
};

void tst_ServerBackup::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_adm));
}

void tst_ServerBackup::copiesWhileTheServerWrites()
{
    const QString file = m_dir.filePath(QStringLiteral("while-writing.db"));
    OrderWriter writer(m_server, m_adm);
    // More than five confirmed orders first, so the copy starts while the writer is busy.
    QVERIFY2(writer.waitForMoreThan(5), writer.failure().constData());
    // Only orders confirmed before the backup started must be in the copy; later ones may or may
    // not be.
    const QByteArrayList committedBefore = writer.confirmed();

    const Run run = runServer(backupArguments(file, m_server.dataDir()));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, "company 1000 copied to " + file.toUtf8() + '\n');
    // The server kept taking orders after the copy, too.
    QVERIFY2(writer.waitForMoreThan(writer.confirmed().size()), writer.failure().constData());
    writer.stop();
    QCOMPARE(writer.failure(), QByteArray());

    const CopyContents copy = readCopy(file);
    QVERIFY(copy.opened);
    QCOMPARE(copy.integrity, QStringLiteral("ok"));
    QCOMPARE(copy.brokenReferences, 0);
    // Every key confirmed before the copy began must be in the copy's ORDERS table.
    for (const QByteArray &key : committedBefore)
        QVERIFY2(copy.orderKeys.contains(key), key.constData());
    // No file named with ".partial" may remain beside the copy.
    QVERIFY(!QFile::exists(file + u".partial"));
    // It holds the customers and the password hashes: for its owner only.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No group or other permission bit may be set on the copy.
    QCOMPARE(QFile::permissions(file) & others, QFile::Permissions());
}

void tst_ServerBackup::replacesAnEarlierCopy()
{
    const QString file = m_dir.filePath(QStringLiteral("nightly.db"));
    QFile earlier(file);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    // Text that is no SQLite database, which a successful run must replace entirely.
    earlier.write("yesterday's copy, cut short");
    earlier.close();

    const Run run = runServer(backupArguments(file, m_server.dataDir()));
    QCOMPARE(run.exitCode, 0);
    const CopyContents copy = readCopy(file);
    QCOMPARE(copy.integrity, QStringLiteral("ok"));
    QVERIFY(!copy.orderKeys.isEmpty());
}

void tst_ServerBackup::refusesOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("message");
    // The same message whether PostgreSQL is named by --db or by BRX_DB.
    const QByteArray pgDump = "--backup copies SQLite databases; back up a company kept in "
                              "PostgreSQL with pg_dump: pg_dump --format=custom "
                              "--schema=brx_1000 --file=FILE DATABASE";
    QTest::newRow("no company") << QStringList{"--backup", "copy.db"} << QStringList()
                                << QByteArray("--backup needs one --company");
    QTest::newRow("two companies")
        << QStringList{"--backup", "copy.db", "--company", "1000", "--company", "2000"}
        << QStringList() << QByteArray("--backup needs one --company");
    QTest::newRow("no file") << QStringList{"--backup", "", "--company", "1000"} << QStringList()
                             << QByteArray("--backup wants a file");
    QTest::newRow("PostgreSQL")
        << QStringList{"--backup", "copy.db", "--company", "1000", "--db", "host=db dbname=brx"}
        << QStringList() << pgDump;
    QTest::newRow("PostgreSQL from the environment")
        << QStringList{"--backup", "copy.db", "--company", "1000"}
        << QStringList{"BRX_DB=host=db dbname=brx"} << pgDump;
    QTest::newRow("administrator")
        << QStringList{"--backup", "copy.db", "--company", "1000", "--admin", "BOSS:pw"}
        << QStringList() << QByteArray("--backup does not take --admin");
    QTest::newRow("administrator from the environment")
        << QStringList{"--backup", "copy.db", "--company", "1000"}
        << QStringList{"BRX_ADMIN=BOSS:pw"} << QByteArray("--backup does not take BRX_ADMIN");
}

void tst_ServerBackup::refusesOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, message);
    // The working folder is the temporary one, so a copy.db made by mistake from the relative name
    // would be found by the check below.
    QDir::setCurrent(m_dir.path());
    const Run run = runServer(arguments, environment);
    // Exit code 2 for refused options, unlike exit code 1 for failures during the copy.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.output, message + '\n');
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("copy.db"))));
}

void tst_ServerBackup::failsWithoutLeavingAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("message");
    const QString data = m_server.dataDir();
    const QString copy = m_dir.filePath(QStringLiteral("failed.db"));
    // The message names the database file the company would have in the data folder.
    QTest::newRow("company without a database")
        << copy << "4242"
        << u"backup of company 4242 failed: company 4242 has no database " + data + u"/4242.db";
    QTest::newRow("no such folder")
        << m_dir.filePath(QStringLiteral("missing/copy.db")) << "1000"
        << u"backup of company 1000 failed: no folder " + m_dir.filePath(QStringLiteral("missing"));
    // The target is the company's own database, which exists and must stay.
    QTest::newRow("onto the database itself")
        << data + u"/1000.db" << "1000"
        << QStringLiteral("backup of company 1000 failed: the copy cannot replace the database "
                          "itself");
}

void tst_ServerBackup::failsWithoutLeavingAFile()
{
    QFETCH(QString, file);
    QFETCH(QString, company);
    QFETCH(QString, message);
    // Records whether the target existed, so the check below needs the database file to remain and
    // the other targets not to appear.
    const bool existed = QFile::exists(file);
    const Run run = runServer({QStringLiteral("--backup"),
                               file,
                               QStringLiteral("--data"),
                               m_server.dataDir(),
                               QStringLiteral("--company"),
                               company});
    QCOMPARE(run.exitCode, 1);
    // The message must end the output; lines may come before it.
    QVERIFY2(run.output.trimmed().endsWith(message.toUtf8()), run.output.constData());
    QCOMPARE(QFile::exists(file), existed);
    QVERIFY(!QFile::exists(file + u".partial"));
    // The server goes on serving what it had.
    QCOMPARE(m_server.ask("<a><c>5</c><d>GETDBDATSTR</d>" + m_adm.tail()), value("20240517"));
}

QTEST_GUILESS_MAIN(tst_ServerBackup)
#include "tst_ServerBackup.moc"
