#pragma once

#include "store/StoreConfig.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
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
    // Returns the number of rows the statement changed. While a write check is set, a statement
    // outside every WriteTransaction runs in one of its own, so that no write escapes the check.
    int exec(const QString &sql, const QVariantList &binds = {});
    // For statements that cannot be prepared: schema changes, settings of the connection.
    void execDirect(const QString &sql);
    // The column names of a table, in order.
    QStringList columns(const QString &table);

    // A write transaction holds the company's write lock from its first statement to its end:
    // writers of one company take turns, on SQLite (BEGIN IMMEDIATE) and PostgreSQL (a
    // transaction-level advisory lock) alike. What a writer reads after begin() is what the
    // writers before it committed, so a rule checked inside the transaction still holds when
    // it commits.
    void begin();
    void commit();
    void rollback();
    // Rolls back and ignores a failure: the database undoes what a lost connection began.
    void rollbackQuietly();
    bool inTransaction() const { return m_inTransaction; }

    // Runs at the start of every write transaction, once the lock is held; it throws to refuse
    // the transaction, which is then undone. A request sets its login check here, so that a
    // login ended or changed by a writer before it is noticed inside its own transaction.
    using WriteCheck = std::function<void()>;
    void setWriteCheck(WriteCheck check) { m_writeCheck = std::move(check); }
    const WriteCheck &writeCheck() const { return m_writeCheck; }

    // Runs once, inside the first write transaction that commits after it is set, just before
    // the commit: what it writes stands or falls with what the transaction wrote. A request
    // keeps its audit row here.
    using CommitNote = std::function<void()>;
    void setCommitNote(CommitNote note) { m_commitNote = std::move(note); }

    // Names every object of one company's schema in PostgreSQL.
    static QString schemaName(const QString &companyId);

private:
    Database(Dialect dialect, const QString &companyId, const QString &connectionName);
    std::shared_ptr<QSqlQuery> prepared(const QString &sql, const QVariantList &binds);
    int execPrepared(const QString &sql, const QVariantList &binds);

    Dialect m_dialect;
    QString m_companyId;
    QString m_connectionName;
    QSqlDatabase m_db;
    // Rows share a statement with the cache, so dropping the cache never pulls a statement away
    // from rows still being read.
    std::unordered_map<QString, std::shared_ptr<QSqlQuery>> m_statements;
    bool m_inTransaction = false;
    WriteCheck m_writeCheck;
    CommitNote m_commitNote;
};

// Sets a write check for as long as it lives.
class WriteCheckScope
{
public:
    WriteCheckScope(Database &db, Database::WriteCheck check)
        : m_db(db)
    {
        m_db.setWriteCheck(std::move(check));
    }
    ~WriteCheckScope() { m_db.setWriteCheck({}); }
    WriteCheckScope(const WriteCheckScope &) = delete;
    WriteCheckScope &operator=(const WriteCheckScope &) = delete;

private:
    Database &m_db;
};

// Sets a commit note for as long as it lives.
class CommitNoteScope
{
public:
    CommitNoteScope(Database &db, Database::CommitNote note)
        : m_db(db)
    {
        m_db.setCommitNote(std::move(note));
    }
    ~CommitNoteScope() { m_db.setCommitNote({}); }
    CommitNoteScope(const CommitNoteScope &) = delete;
    CommitNoteScope &operator=(const CommitNoteScope &) = delete;

private:
    Database &m_db;
};

// Runs its statements as one unit: committed by commit(), undone when left without it. It
// takes the company's write lock at the start (so that two writers never deadlock upgrading,
// and rules read inside it hold until it commits), then runs the database's write check.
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
