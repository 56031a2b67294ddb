#pragma once

#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The real brx-server with a company of the test's own, so that nothing depends on the demo
// data: its administrator BOSS (password "pw") and its clock standing still, at 17 May 2024
// 12:34:56 unless told otherwise; more server arguments may follow. Its data lives where the store
// puts it (SQLite, or a database of its own on the test's private PostgreSQL server); the store
// must outlive it.
class CompanyServer
{
public:
    static constexpr const char *Now = "20240517123456";

    CompanyServer(ServerStore &store,
                  const QByteArray &company,
                  const QByteArray &now = Now,
                  const QStringList &more = {});
    CompanyServer(const CompanyServer &) = delete;
    CompanyServer &operator=(const CompanyServer &) = delete;

    // Starts the server and logs the administrator in; false, with error() telling why, when the
    // store has no data for it, the server does not start or the login is refused.
    bool start();
    const QString &error() const { return m_error; }

    ServerProcess &server() { return m_server; }
    const QStringList &arguments() const { return m_arguments; }
    Login &boss() { return m_boss; }

    // The request with the login state of the user (the administrator unless told), as the
    // client sends it; the body of the answer.
    QByteArray ask(const QByteArray &request) const { return ask(request, m_boss); }
    QByteArray ask(const QByteArray &request, const Login &login) const;
    // Saves a new record as the administrator and returns its key; the test fails when the
    // answer is not the one row of the key.
    QByteArray create(const QByteArray &table, const QByteArray &text) const;
    // Saves over the record of the key as the administrator; the test fails when it is refused.
    void change(const QByteArray &table, const QByteArray &key, const QByteArray &text) const;
    // A field of a record as the client reads it (GETDBLFLD, or GETSTRFLD for a text); "none: "
    // and the answer when no value came.
    QByteArray field(const QByteArray &table,
                     const QByteArray &name,
                     const QByteArray &key,
                     bool text = false) const;
    // Makes the user (its ID and password from the login) with the name and access level, and
    // logs it in; false when the login is refused.
    bool addUser(Login &login, const QByteArray &name, int level) const;
    // Runs one SQL statement on the company's tables, as an operator would beside the server.
    bool operatorSql(const QString &statement) const;

private:
    ServerStore &m_store;
    const QString m_company;
    QStringList m_arguments;
    ServerProcess m_server;
    Login m_boss;
    QString m_error;
};
