/*
 * Gives backend tests their own PostgreSQL cluster, or leaves them on SQLite, and lets a test read
 * and write a company's tables directly. PrivatePostgres runs initdb and pg_ctl on a data folder
 * and a socket folder inside m_dir, on a port found free at start. The destructor calls stop. Each
 * newDatabase call adds one database and returns the --db arguments for the server. runCompanySql
 * and selectCompanySql go through psql when the arguments carry --db, and otherwise open the
 * company's SQLite file in the server's data folder.
 */
#include "PrivatePostgres.h"

#include "ServerProcess.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace {

QString findPgProgram(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty())
        return path;
    // Debian keeps the server programs out of PATH, one folder per major version.
    QStringList versions
        = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorts numerically, highest first, so 16 comes before 13 and 9; a text sort would put 9
    // first.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) {
        return a.toInt() > b.toInt();
    });
    for (const QString &version : versions) {
        path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(version, name);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

// Port 0 lets the system pick a free port; the probe closes when it goes out of scope, leaving the
// port for PostgreSQL.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// PostgreSQL refuses to run as root: then its files belong to the postgres user.
bool giveToPostgres(const QString &path)
{
    // When not running as root there is nothing to hand over.
    if (::geteuid() != 0)
        return true;
    const passwd *pg = ::getpwnam("postgres");
    // False when there is no postgres user or the ownership change fails.
    return pg && ::chown(path.toLocal8Bit().constData(), pg->pw_uid, pg->pw_gid) == 0;
}

} // namespace

PrivatePostgres::~PrivatePostgres()
{
    stop();
}

bool PrivatePostgres::installed()
{
    return !findPgProgram(QStringLiteral("initdb")).isEmpty();
}

// Under root the program runs as the postgres user through runuser. Output is merged, so a failure
// message carries both streams. It waits up to 120 s.
bool PrivatePostgres::run(const QString &program, const QStringList &arguments)
{
    const QString path = findPgProgram(program);
    if (path.isEmpty()) {
        m_error = program + u" not found";
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{"-u", "postgres", "--", path} + arguments);
    else
        process.start(path, arguments);
    const bool finished = process.waitForFinished(120000);
    // A timeout, a crash and a nonzero exit code all count as failure and keep the program's
    // output in m_error.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = program + u" failed: " + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool PrivatePostgres::start()
{
    const QString data = m_dir.filePath(QStringLiteral("pg"));
    const QString sockets = m_dir.filePath(QStringLiteral("sock"));
    // The socket folder and m_dir must belong to postgres before initdb and the server touch them.
    if (!m_dir.isValid() || !QDir().mkpath(sockets) || !giveToPostgres(m_dir.path())
        || !giveToPostgres(sockets)) {
        m_error = QStringLiteral("no folder for PostgreSQL (is there a postgres user?)");
        return false;
    }
    // The cluster's superuser is brx with trust authentication, so the test servers connect
    // without a password; --no-sync skips flushing to disk.
    if (!run(QStringLiteral("initdb"),
             {"-D",
              data,
              "-U",
              "brx",
              "--auth=trust",
              "--encoding=UTF8",
              "--no-locale",
              "--no-sync"}))
        return false;
    m_port = freePort();
    // -w waits until the server accepts connections. -o passes the port, the socket folder,
    // loopback-only listening and fsync off; m_started is true only if this succeeds.
    m_started = run(QStringLiteral("pg_ctl"),
                    {"-D",
                     data,
                     "-l",
                     m_dir.filePath(QStringLiteral("pg.log")),
                     "-w",
                     "-o",
                     QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                         .arg(m_port)
                         .arg(sockets),
                     "start"});
    return m_started;
}

void PrivatePostgres::stop()
{
    // Only a started server is stopped, so a second stop, or a stop after a failed start, runs
    // nothing.
    if (m_started)
        run(QStringLiteral("pg_ctl"),
            {"-D", m_dir.filePath(QStringLiteral("pg")), "-m", "fast", "-w", "stop"});
    m_started = false;
}

QStringList PrivatePostgres::newDatabase()
{
    // Names run test1, test2 and so on. The counter grows even when no server is running or
    // createdb fails.
    const QString name = QStringLiteral("test%1").arg(++m_databases);
    if (!m_started
        || !run(QStringLiteral("createdb"),
                {"-h", "127.0.0.1", "-p", QString::number(m_port), "-U", "brx", name}))
        return {};
    return {QStringLiteral("--db"),
            QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=brx").arg(m_port).arg(name)};
}

ServerStore::ServerStore(bool onPostgres)
    : m_onPostgres(onPostgres)
{
    if (m_onPostgres)
        m_ready = PrivatePostgres::installed() && m_postgres.start();
}

QString ServerStore::error() const
{
    // A missing installation is reported before any error left by a run.
    if (m_onPostgres && !PrivatePostgres::installed())
        return QString::fromLatin1(NotInstalled);
    return m_postgres.error();
}

QStringList ServerStore::serverArguments(const QStringList &arguments)
{
    if (!m_onPostgres)
        return arguments;
    // Every call makes a new, empty database, so each server started with these arguments starts
    // from nothing.
    const QStringList database = m_postgres.newDatabase();
    if (database.isEmpty())
        m_ready = false;
    return arguments + database;
}

bool runCompanySql(const ServerProcess &server,
                   const QStringList &arguments,
                   const QString &company,
                   const QString &statement)
{
    // The word after --db is the connection string passed to psql.
    const qsizetype db = arguments.indexOf(QStringLiteral("--db"));
    if (db >= 0) {
        const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
        if (psql.isEmpty()) {
            qWarning("psql not found");
            return false;
        }
        QProcess process;
        // The search_path prefix makes the statement's plain table names refer to the company's
        // schema brx_<company>. ON_ERROR_STOP makes a failing statement end psql with a nonzero
        // exit code.
        process.start(psql,
                      {QStringLiteral("-v"),
                       QStringLiteral("ON_ERROR_STOP=1"),
                       QStringLiteral("-q"),
                       arguments.value(db + 1),
                       QStringLiteral("-c"),
                       u"SET search_path TO brx_" + company + u"; " + statement});
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            qWarning("psql: %s", process.readAllStandardError().constData());
            return false;
        }
        return true;
    }
    // The inner scope destroys the connection and query objects before removeDatabase, which Qt
    // expects when no handle to the connection remains.
    bool done = false;
    {
        QSqlDatabase sqlite
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("operator"));
        sqlite.setDatabaseName(server.dataDir() + u'/' + company + u".db");
        if (sqlite.open()) {
            QSqlQuery query(sqlite);
            done = query.exec(statement);
            if (!done)
                qWarning("sqlite: %s", qPrintable(query.lastError().text()));
        }
        sqlite.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("operator"));
    return done;
}

QStringList selectCompanySql(const ServerProcess &server,
                             const QStringList &arguments,
                             const QString &company,
                             const QString &statement)
{
    const qsizetype db = arguments.indexOf(QStringLiteral("--db"));
    QStringList found;
    if (db >= 0) {
        QProcess psql;
        // -A and -t give unaligned rows without headers, one line per row with fields separated by
        // '|'.
        psql.start(QStandardPaths::findExecutable(QStringLiteral("psql")),
                   {QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"),
                    QStringLiteral("-q"),
                    QStringLiteral("-A"),
                    QStringLiteral("-t"),
                    arguments.value(db + 1),
                    QStringLiteral("-c"),
                    u"SET search_path TO brx_" + company,
                    QStringLiteral("-c"),
                    statement});
        // The test is marked failed, but the output read so far is still returned.
        if (!psql.waitForFinished(30000) || psql.exitCode() != 0)
            QTest::qFail(psql.readAllStandardError().constData(), __FILE__, __LINE__);
        return QString::fromUtf8(psql.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    {
        QSqlDatabase sqlite
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        sqlite.setDatabaseName(server.dataDir() + u'/' + company + u".db");
        QSqlQuery query(sqlite);
        if (!sqlite.open() || !query.exec(statement))
            QTest::qFail(qPrintable(query.lastError().text()), __FILE__, __LINE__);
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            // Joining with '|' gives the same row form as psql's unaligned output, so callers
            // compare one form on either store.
            found << values.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return found;
}
