#pragma once

#include "ServerProcess.h"

#include <QByteArray>
#include <QList>

// Requests that race each other on a running brx-server, for the tests of SQLite and
// PostgreSQL alike. Each client is a thread with its own connections; the first requests of
// all clients leave together once every client has connected, so that the server runs them at
// the same time on different workers.
//
// A race is run for a number of rounds, and the rule it could break is checked after every
// round: no round depends on how long anything takes.

// Each inner list is one client's requests (the values of "p"), sent one after the other on a
// new connection each. Returns, per client, the body of each answer; a request that got no
// answer of status 200 gives "no answer: " and what came back.
QList<QList<QByteArray>> askTogether(const ServerProcess &server,
                                     const QList<QList<QByteArray>> &clients);
// The same with several servers on one database: client i asks servers[i % servers.size()].
QList<QList<QByteArray>> askTogether(const QList<const ServerProcess *> &servers,
                                     const QList<QList<QByteArray>> &clients);

class ServerRaces
{
public:
    // admin: a logged-in administrator of the company the races run in. The races add users
    // and rows of their own to that company. With other, a second server on the same database,
    // the second of two racing users logs in to and asks that one.
    ServerRaces(const ServerProcess &server,
                const Login &admin,
                const ServerProcess *other = nullptr);

    // Two administrators, the only two, each take the administrator level away at the same
    // moment: from each other, or each from himself. One of them stays administrator.
    void demoteEachOther(int rounds, bool themselves);
    // Two administrators, the only two, delete each other at the same moment (by DEL_USER or
    // DELETERECORD). One of them stays, and the other is told he is not logged in.
    void deleteEachOther(int rounds);
    // A user saves a row (or a setting) while the same login logs out. A write that reaches the
    // database after the logout is refused as not logged in.
    void logoutDuringWrite(int rounds, bool setting);

private:
    QByteArray ask(const Login &login, const QByteArray &request) const;
    // A new user of that level; returns its key, empty when the save failed.
    QByteArray createUser(const QByteArray &id, const QByteArray &password, int level);
    QByteArray level(const Login &reader, const QByteArray &key) const;

    // The server the racing user of that index (0 or 1) logs in to and asks.
    const ServerProcess &serverOf(int racer) const
    {
        return racer == 1 && m_other ? *m_other : m_server;
    }
    QList<const ServerProcess *> racingServers() const { return {&serverOf(0), &serverOf(1)}; }

    const ServerProcess &m_server;
    const ServerProcess *m_other;
    Login m_admin;
    int m_users = 0;
};
