#pragma once

#include "store/StoreConfig.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace brxserver {

// A statement failed. The text is for the log; the client gets a general message.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text, bool ruleBroken = false)
        : std::runtime_error(text.toStdString())
        , m_ruleBroken(ruleBroken)
    {}
    // A unique value or a reference the database enforces was broken; the connection is fine.
    bool ruleBroken() const { return m_ruleBroken; }

private:
    bool m_ruleBroken;
};

// The result rows of one statement; the statement is reset when this goes away, so that a
// cached statement never holds a read transaction open.
class Rows
{
public:
    explicit Rows(std::shared_ptr<QSqlQuery> query)
        : m_query(std::move(query))
    {}
    Rows(Rows &&other) noexcept = default;
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;
    ~Rows();

    bool next() { return m_query->next(); }
    QVariant value(int column) const { return m_query->value(column); }

private:
    std::shared_ptr<QSqlQuery> m_query;
};

// One connection to the database of one company. A connection belongs to the thread that
// opened it and is never handed to another. Statements are prepared once and kept.
class Database
{
public:
    // An empty company ID gives a PostgreSQL connection outside every company's schema.
    static std::unique_ptr<Database>
    open(const StoreConfig &config, const QString &companyId, QString *error);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Dialect dialect() const { return m_dialect; }
    const QString &companyId() const { return m_companyId; }

    Rows select(const QString &sql, const QVariantList &binds = {});
    // Returns the number of rows the statement changed.
    int exec(const QString &sql, const QVariantList &binds = {});
    // For statements that cannot be prepared: schema changes, settings of the connection.
    void execDirect(const QString &sql);
    // The column names of a table, in order.
    QStringList columns(const QString &table);

    void begin();
    void commit();
    void rollback();

    // Names every object of one company's schema in PostgreSQL.
    static QString schemaName(const QString &companyId);

private:
    Database(Dialect dialect, const QString &companyId, const QString &connectionName);
    std::shared_ptr<QSqlQuery> prepared(const QString &sql, const QVariantList &binds);

    Dialect m_dialect;
    QString m_companyId;
    QString m_connectionName;
    QSqlDatabase m_db;
    // Rows share a statement with the cache, so dropping the cache never pulls a statement away
    // from rows still being read.
    std::unordered_map<QString, std::shared_ptr<QSqlQuery>> m_statements;
};

// Runs its statements as one unit: committed by commit(), undone when left without it. In
// SQLite it takes the write lock at the start, so that two writers never deadlock upgrading.
class WriteTransaction
{
public:
    explicit WriteTransaction(Database &db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_open = true;
};

} // namespace brxserver
