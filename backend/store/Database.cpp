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
            // WAL lets readers go on while one writer writes; NORMAL syncing is safe with WAL
            // (a crash loses at most the last commits, never the file).
            d->execDirect(QStringLiteral("PRAGMA journal_mode = WAL"));
            d->execDirect(QStringLiteral("PRAGMA synchronous = NORMAL"));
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
    execDirect(m_dialect == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                            : QStringLiteral("BEGIN"));
}

void Database::commit()
{
    execDirect(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    execDirect(QStringLiteral("ROLLBACK"));
}

WriteTransaction::WriteTransaction(Database &db)
    : m_db(db)
{
    m_db.begin();
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    try {
        m_db.rollback();
    } catch (const DbError &) {
        // The connection is gone; the database undoes the transaction itself.
    }
}

void WriteTransaction::commit()
{
    m_db.commit();
    m_open = false;
}

} // namespace brxserver
