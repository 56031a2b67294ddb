#pragma once

#include "commands/Command.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

namespace brxserver {

class Answer;
class ConnectionPool;
class Database;
struct Request;

// Request kind 1 in three steps, so that the slow password check can run elsewhere: the user
// the request names (none when the company or user ID is unknown), the password checked
// against user.passwordHash, and then the login started with the row "T", name, user number,
// display text, login reference, access level, or the rejecting row with its message. Fills
// session for the request log.
struct LoginUser
{
    qint64 key = 0;
    QString userId;
    QString name;
    QString passwordHash;
    int level = OrderTaker;
};
std::optional<LoginUser> findLoginUser(const Request &request, ConnectionPool &pool);
void completeLogin(const Request &request,
                   ConnectionPool &pool,
                   const std::optional<LoginUser> &user,
                   bool passwordRight,
                   Answer &answer,
                   Session &session);
void rejectLogin(Answer &answer);
// The three steps at once, the password checked in this thread.
void login(const Request &request, ConnectionPool &pool, Answer &answer, Session &session);

// The passwords live logins were checked with, in memory only. Every request repeats the
// password; checking it against the slow hash each time would cost too much, so a login's
// password is verified the slow way once (at the login, or at its first request after a
// restart) and then compared by a salted digest. Shared by the worker threads; thread-safe.
class LoginPasswords
{
public:
    LoginPasswords();
    bool knows(const QString &loginRef, const QString &password) const;
    void remember(const QString &loginRef, const QString &password);

private:
    const QByteArray m_salt;
    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_digests;
};

// How long a login may go unused before it ends, in seconds (12 hours unless set). Set once at
// start-up, before the workers start. The last use is kept in the database, so servers sharing
// a database agree; it is written at most once a minute per login, which is as exact as the
// limit gets.
void setLoginIdleLimit(qint64 seconds);

// Every other request repeats company, user ID, password, login reference and user number;
// they must name a login that is still live (neither logged out nor unused for longer than the
// idle limit), and the password must be the one the user had when logging in.
std::optional<Session> checkSession(Database &db, const Request &request, LoginPasswords &known);

// Whether the login a request runs for is still live, for the same user ID and at the same
// level. A request checks it again inside each of its write transactions: a logout, a deleted
// user or a changed level committed since checkSession must not let the write through.
bool loginUnchanged(Database &db, const Session &session);

// The name of an access level, as the client's user window shows it.
QString accessLevelName(int level);

} // namespace brxserver
