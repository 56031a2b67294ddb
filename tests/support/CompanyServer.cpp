/*
 * Builds the arguments for a server with a company of the test's own and talks to it in raw
 * request strings. The constructor fixes the arguments through the store. start checks the store,
 * starts the server and logs BOSS in. ask appends a login's tail to each request, and create,
 * change and field each wrap ask in one request shape. addUser uses create on USERS and then logs
 * the new user in.
 */
#include "CompanyServer.h"

#include "WireHelpers.h"

#include <QTest>

namespace {

QStringList
companyArguments(const QByteArray &company, const QByteArray &now, const QStringList &more)
{
    // The admin password pair matches m_boss; the extra arguments follow the fixed ones.
    return QStringList{QStringLiteral("--company"),
                       QString::fromLatin1(company),
                       QStringLiteral("--admin"),
                       QStringLiteral("BOSS:pw"),
                       QStringLiteral("--fixed-time"),
                       QString::fromLatin1(now)}
           + more;
}

} // namespace

CompanyServer::CompanyServer(ServerStore &store,
                             const QByteArray &company,
                             const QByteArray &now,
                             const QStringList &more)
    : m_store(store)
    , m_company(QString::fromLatin1(company))
    , m_arguments(store.serverArguments(companyArguments(company, now, more)))
    , m_server(m_arguments)
    , m_boss(company, "BOSS", "pw")
{}

bool CompanyServer::start()
{
    // Stops at the first step that fails, keeps that step's error and returns false.
    if (!m_store.ready())
        m_error = m_store.error();
    else if (!m_server.start())
        m_error = m_server.error();
    else if (!logIn(m_server, m_boss))
        m_error = QStringLiteral("the administrator BOSS could not log in to company ") + m_company;
    else
        return true;
    return false;
}

QByteArray CompanyServer::ask(const QByteArray &request, const Login &login) const
{
    // The login's tail carries that user's login state with the request.
    return m_server.ask(request + login.tail());
}

QByteArray CompanyServer::create(const QByteArray &table, const QByteArray &text) const
{
    const QByteArray body = ask("<a><c>7</c><g>" + table + "</g><h>0</h><i>" + text + "</i>");
    // When the answer is not exactly one row, qFail marks the test failed but the method still
    // returns found.value(0), an empty key.
    const QByteArrayList found = rowsOf(body);
    if (found.size() != 1)
        QTest::qFail(QByteArray("no new " + table + ": " + body).constData(), __FILE__, __LINE__);
    return found.value(0);
}

void CompanyServer::change(const QByteArray &table,
                           const QByteArray &key,
                           const QByteArray &text) const
{
    const QByteArray body
        = ask("<a><c>7</c><g>" + table + "</g><h>" + key + "</h><i>" + text + "</i>");
    // Only this exact body counts as saved; anything else fails the test with the body shown.
    if (body != "<1></1>!+!+!+")
        QTest::qFail(QByteArray("not saved: " + body).constData(), __FILE__, __LINE__);
}

QByteArray CompanyServer::field(const QByteArray &table,
                                const QByteArray &name,
                                const QByteArray &key,
                                bool text) const
{
    // Table, field name and key are joined with this separator byte inside the <e> element.
    const QByteArray sep = "\xB9";
    const QByteArray body = ask(QByteArray("<a><c>5</c><d>") + (text ? "GETSTRFLD" : "GETDBLFLD")
                                + "</d><e>" + table + sep + name + sep + key + "</e>");
    // The value lies between <3> and </3>; when either is missing or they are out of order, "none:
    // " and the whole body come back, so a failed comparison shows the answer.
    const qsizetype start = body.indexOf("<3>");
    const qsizetype end = body.indexOf("</3>");
    return start < 0 || end < start ? "none: " + body : body.mid(start + 3, end - start - 3);
}

bool CompanyServer::addUser(Login &login, const QByteArray &name, int level) const
{
    // Positions: user ID 1, name 2, password 8, access level 17.
    create("USERS",
           recordText(
               18,
               {{1, login.user}, {2, name}, {8, login.password}, {17, QByteArray::number(level)}}));
    // Only the login's result is returned; a failed create has already marked the test failed.
    return logIn(m_server, login);
}

bool CompanyServer::operatorSql(const QString &statement) const
{
    return runCompanySql(m_server, m_arguments, m_company, statement);
}
