#include "startup/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace brxserver {

namespace {

// Pages copied per step; between steps the copy looks whether it has been asked to end.
constexpr int PagesPerStep = 64;

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int)
{
    interrupted = 1;
}

// Ends the copy on SIGINT and SIGTERM for as long as it lives, then puts the old handlers back.
class InterruptScope
{
public:
    InterruptScope()
    {
        interrupted = 0;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_oldInt);
        sigaction(SIGTERM, &action, &m_oldTerm);
    }
    ~InterruptScope()
    {
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
    }
    InterruptScope(const InterruptScope &) = delete;
    InterruptScope &operator=(const InterruptScope &) = delete;

private:
    struct sigaction m_oldInt = {};
    struct sigaction m_oldTerm = {};
};

// One SQLite connection, closed when it goes.
class Connection
{
public:
    ~Connection() { sqlite3_close(m_db); }
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool open(const QString &path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr)
            != SQLITE_OK)
            return false;
        // As the server's connections do: wait for a lock instead of failing at once.
        sqlite3_busy_timeout(m_db, 5000);
        return true;
    }
    bool exec(const char *sql)
    {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// The copy is made under a name of its own, readable by its owner only (it holds password
// hashes and customers), and takes the file's name once it is complete.
bool createPrivateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString copyPages(Connection &source, Connection &target)
{
    // Holding one read transaction over all steps keeps the copy at one moment: the server's
    // databases are in WAL mode, so its writers go on meanwhile, and a commit of theirs does not
    // make the copy start over (as it would between steps that each read afresh).
    if (!source.exec("BEGIN; SELECT count(*) FROM sqlite_schema;"))
        return source.error();
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        return target.error();
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK && !interrupted)
        rc = sqlite3_backup_step(backup, PagesPerStep);
    sqlite3_backup_finish(backup);
    source.exec("COMMIT");
    if (rc != SQLITE_DONE)
        return interrupted ? QStringLiteral("interrupted") : QString::fromUtf8(sqlite3_errstr(rc));
    return {};
}

} // namespace

QString backupCompany(const StoreConfig &store, const QString &companyId, const QString &file)
{
    if (store.dialect != Dialect::SQLite)
        return QStringLiteral("only SQLite databases can be copied; use pg_dump for PostgreSQL");
    const QString sourcePath = QDir(store.dataDir).filePath(companyId + u".db");
    const QFileInfo sourceInfo(sourcePath);
    if (!sourceInfo.isFile())
        return u"company " + companyId + u" has no database " + sourcePath;
    const QFileInfo targetInfo(file);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return QStringLiteral("the copy cannot replace the database itself");
    if (!targetInfo.absoluteDir().exists())
        return u"no folder " + targetInfo.absolutePath();

    const InterruptScope interruptible;
    const QString partial = file + u".partial";
    QFile::remove(partial); // what an earlier copy cut short by a crash left
    if (!createPrivateFile(partial))
        return u"cannot write " + partial;
    QString error;
    {
        Connection source;
        Connection target;
        if (!source.open(sourcePath, SQLITE_OPEN_READONLY))
            error = sourcePath + u": " + source.error();
        else if (!target.open(partial, SQLITE_OPEN_READWRITE))
            error = partial + u": " + target.error();
        else
            error = copyPages(source, target);
    }
    if (error.isEmpty()
        && ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData())
               != 0)
        error = u"cannot rename " + partial + u" to " + file;
    if (!error.isEmpty())
        QFile::remove(partial);
    return error;
}

} // namespace brxserver
