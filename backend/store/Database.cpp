#include "store/Database.h"

#include <QDir>
#include <QSqlError>
#include <QSqlRecord>

#include <atomic>

namespace brxserver {

namespace {

QString newConnectionName(const QString &companyId)
{
    static std::atomic<int> counter{0};
    return u"brx-" + QString::number(++counter) + u'-' + companyId;
}

// PostgreSQL reports a broken constraint with the five-character SQLSTATE class 23; SQLite with
// SQLITE_CONSTRAINT (19) in the low byte of its (extended) result code, at most four digits.
bool isRuleBroken(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code.size() == 5)
        return code.startsWith(u"23");
    bool ok = false;
    const int sqliteCode = code.toInt(&ok);
    return ok && (sqliteCode & 0xFF) == 19;
}

[[noreturn]] void fail(const QSqlError &error, const QString &sql)
{
    throw DbError(error.text() + u" (code " + error.nativeErrorCode() + u") in: " + sql.left(200),
                  isRuleBroken(error));
}

bool openSqlite(QSqlDatabase &db, const StoreConfig &config, const QString &companyId)
{
    db.setDatabaseName(QDir(config.dataDir).filePath(companyId + u".db"));
    // A writer waits for the lock instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return db.open();
}

bool openPostgres(QSqlDatabase &db, const StoreConfig &config)
{
    const PgConnection &pg = config.pg;
    db.setHostName(pg.host);
    if (pg.port > 0)
        db.setPort(pg.port);
    db.setDatabaseName(pg.database);
    db.setUserName(pg.user);
    db.setPassword(pg.password);
    db.setConnectOptions(pg.options);
    return db.open();
}

} // namespace

Rows::~Rows()
{
    if (m_query)
        m_query->finish();
}

Database::Database(Dialect dialect, const QString &companyId, const QString &connectionName)
    : m_dialect(dialect)
    , m_companyId(companyId)
    , m_connectionName(connectionName)
{}

std::unique_ptr<Database>
Database::open(const StoreConfig &config, const QString &companyId, QString *error)
{
    const bool sqlite = config.dialect == Dialect::SQLite;
    std::unique_ptr<Database> d(
        new Database(config.dialect, companyId, newConnectionName(companyId)));
    d->m_db = QSqlDatabase::addDatabase(
        sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), d->m_connectionName);
    const bool opened
        = sqlite ? openSqlite(d->m_db, config, companyId) : openPostgres(d->m_db, config);
    if (!opened) {
        if (error)
            *error = d->m_db.lastError().text();
        return nullptr;
    }
    try {
        if (sqlite) {
            // WAL lets readers go on while one writer writes. With WAL a commit is in the log
            // file before it is acknowledged, so a crash of the server never loses it; FULL
            // also syncs the log at every commit, so that a power cut does not either (see
            // StoreConfig::sqliteSyncFull).
            d->execDirect(QStringLiteral("PRAGMA journal_mode = WAL"));
            d->execDirect(config.sqliteSyncFull ? QStringLiteral("PRAGMA synchronous = FULL")
                                                : QStringLiteral("PRAGMA synchronous = NORMAL"));
            d->execDirect(QStringLiteral("PRAGMA foreign_keys = ON"));
        } else {
            d->execDirect(QStringLiteral("SET client_min_messages TO warning"));
            if (!companyId.isEmpty())
                d->execDirect(u"SET search_path TO " + schemaName(companyId));
        }
    } catch (const DbError &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return nullptr;
    }
    return d;
}

Database::~Database()
{
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString Database::schemaName(const QString &companyId)
{
    // Company IDs are digits only, so the name needs no quoting.
    return u"brx_" + companyId;
}

std::shared_ptr<QSqlQuery> Database::prepared(const QString &sql, const QVariantList &binds)
{
    // Saves that assign different fields make different statements; keep the cache bounded.
    constexpr std::size_t CacheLimit = 256;
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= CacheLimit)
            m_statements.clear();
        auto query = std::make_shared<QSqlQuery>(m_db);
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            fail(query->lastError(), sql);
        it = m_statements.emplace(sql, std::move(query)).first;
    }
    std::shared_ptr<QSqlQuery> query = it->second;
    for (int i = 0; i < binds.size(); ++i) {
        // Text columns hold no NULLs: a null text is stored as the empty one.
        const QVariant &v = binds[i];
        const bool nullText = v.typeId() == QMetaType::QString && v.toString().isNull();
        query->bindValue(i, nullText ? QVariant(QStringLiteral("")) : v);
    }
    if (!query->exec()) {
        const QSqlError error = query->lastError();
        query->finish();
        fail(error, sql);
    }
    return query;
}

Rows Database::select(const QString &sql, const QVariantList &binds)
{
    return Rows(prepared(sql, binds));
}

int Database::exec(const QString &sql, const QVariantList &binds)
{
    if (m_inTransaction || !m_writeCheck)
        return execPrepared(sql, binds);
    WriteTransaction transaction(*this);
    const int changed = execPrepared(sql, binds);
    transaction.commit();
    return changed;
}

int Database::execPrepared(const QString &sql, const QVariantList &binds)
{
    const std::shared_ptr<QSqlQuery> query = prepared(sql, binds);
    const int changed = query->numRowsAffected();
    query->finish();
    return changed;
}

void Database::execDirect(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        fail(query.lastError(), sql);
}

QStringList Database::columns(const QString &table)
{
    QSqlQuery query(m_db);
    const QString sql = u"SELECT * FROM \"" + table + u"\" WHERE 1 = 0";
    if (!query.exec(sql))
        fail(query.lastError(), sql);
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

void Database::begin()
{
    if (m_dialect == Dialect::SQLite) {
        execDirect(QStringLiteral("BEGIN IMMEDIATE"));
        m_inTransaction = true;
        return;
    }
    // Read committed, as PostgreSQL begins: each statement sees what was committed before it,
    // and the lock makes that everything the earlier writers of this company did. The lock is
    // the company's: "BRX1" in ASCII keeps it apart from other users of advisory locks, and the
    // schema's name is hashed by the database, so that every server process agrees. It goes
    // with the transaction.
    execDirect(QStringLiteral("BEGIN"));
    m_inTransaction = true;
    try {
        execDirect(u"SELECT pg_advisory_xact_lock(1112692785, hashtext('"
                   + (m_companyId.isEmpty() ? QStringLiteral("brx") : schemaName(m_companyId))
                   + u"'))");
    } catch (const DbError &) {
        rollbackQuietly();
        throw;
    }
}

void Database::commit()
{
    if (m_commitNote) {
        const CommitNote note = std::exchange(m_commitNote, {});
        note();
    }
    execDirect(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void Database::rollback()
{
    m_inTransaction = false;
    execDirect(QStringLiteral("ROLLBACK"));
}

void Database::rollbackQuietly()
{
    try {
        rollback();
    } catch (const DbError &) {
        // The connection is gone; the database undoes the transaction itself.
    }
}

WriteTransaction::WriteTransaction(Database &db)
    : m_db(db)
{
    m_db.begin();
    if (!m_db.writeCheck())
        return;
    try {
        m_db.writeCheck()();
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        m_db.rollbackQuietly();
        throw;
    }
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        m_db.rollbackQuietly();
}

void WriteTransaction::commit()
{
    m_db.commit();
    m_open = false;
}

} // namespace brxserver
