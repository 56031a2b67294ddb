/*
 * Handles logins and checks every later request against them. login() looks up the user in the
 * company's database and verifies the password. startLogin() then rechecks the stored hash inside
 * a write transaction and adds a sessions row holding a random reference and the hash as it was at
 * login. checkSession() takes that reference, the user number, the user ID and the password from
 * each request. It accepts the request only for a non-ended, non-idle login whose user matches. A
 * per-process LoginPasswords cache of salted digests spares a full password check on each request.
 */
#include "commands/Sessions.h"

#include "commands/ServerClock.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "store/Companies.h"
#include "store/Database.h"
#include "store/Passwords.h"

namespace brxserver {

namespace {

// A live login records its last contact at most this often, so that reading requests do not
// each turn into a write.
constexpr qint64 ContactInterval = 60;
// Logins without any contact for this long are surely gone; they are cleared at the next login.
constexpr qint64 ForgetAfter = 30 * 24 * 3600;

// Defaults to 12 hours, which is 43200 seconds. setLoginIdleLimit() changes it for the whole
// process.
qint64 &idleLimit()
{
    static qint64 seconds = 12 * 3600;
    return seconds;
}

int levelOf(const QVariant &stored)
{
    // Stored levels are read as numbers and clamped into the range from OrderTaker to
    // Administrator, so an out-of-range value never yields an unknown level.
    return qBound(int(OrderTaker), int(stored.toDouble()), int(Administrator));
}

// Empty when the user's password changed since it was read: the change ends the user's logins,
// and one started with the old password must not outlive it.
QString startLogin(Database &db, const LoginUser &user, const Request &request)
{
    // 16 random bytes as hex give a 32-character reference.
    const QString loginRef = QString::fromLatin1(randomBytes(16).toHex());
    const QDateTime now = ServerClock::now();
    const qint64 seconds = now.toSecsSinceEpoch();
    const QString date = ServerClock::dateText(now);
    const QString time = ServerClock::timeText(now);
    WriteTransaction transaction(db);
    // The hash is read again inside the transaction. This way a password changed after
    // findLoginUser() read the user makes the login fail instead of starting a session under the
    // old password.
    Rows current = db.select(
        QStringLiteral("SELECT \"PASSWORD\" FROM \"USERS\" WHERE \"NUMKEY\" = ?"), {user.key});
    if (!current.next() || current.value(0).toString() != user.passwordHash)
        return {};
    // Drops rows idle for more than 30 days (2592000 seconds) and this user's ended logins, so the
    // table does not grow without end.
    db.exec(
        QStringLiteral("DELETE FROM sessions WHERE lastseen < ? OR (userkey = ? AND ended = 1)"),
        {seconds - ForgetAfter, user.key});
    // The hash is kept with the login, so checkSession() can verify the password of each request
    // against the password that was valid at login.
    db.exec(QStringLiteral("INSERT INTO sessions (loginref, userkey, passhash, started, lastseen,"
                           " ended) VALUES (?, ?, ?, ?, ?, 0)"),
            {loginRef, user.key, user.passwordHash, seconds, seconds});
    db.exec(QStringLiteral("UPDATE \"USERS\" SET \"SESSIONID\" = ?, \"INDAT\" = ?, \"INTIM\" = ?,"
                           " \"OUTDAT\" = '', \"OUTTIM\" = '', \"LASTCONTVER\" = ?,"
                           " \"LASTCONTDAT\" = ?, \"LASTCONTTIM\" = ? WHERE \"NUMKEY\" = ?"),
            {loginRef, date, time, request.clientVersion, date, time, user.key});
    transaction.commit();
    return loginRef;
}

void recordContact(Database &db, const Session &session, const Request &request, qint64 now)
{
    // The sessions row takes the caller's epoch seconds, while the user's date and time are
    // formatted from a fresh reading of the clock.
    const QDateTime time = ServerClock::now();
    db.exec(QStringLiteral("UPDATE sessions SET lastseen = ? WHERE loginref = ?"),
            {now, session.loginRef});
    db.exec(QStringLiteral("UPDATE \"USERS\" SET \"LASTCONTDAT\" = ?, \"LASTCONTTIM\" = ?,"
                           " \"LASTCONTVER\" = ? WHERE \"NUMKEY\" = ?"),
            {ServerClock::dateText(time),
             ServerClock::timeText(time),
             request.clientVersion,
             session.userKey});
}

struct LiveLogin
{
    Session session;
    QString passwordHash; // the user's, as it was at login
    qint64 lastSeen = 0;
};

// Only logins that are not ended, and whose user still exists, are found.
std::optional<LiveLogin> findLogin(Database &db, const QString &loginRef)
{
    Rows rows = db.select(
        QStringLiteral("SELECT s.userkey, s.passhash, s.lastseen, u.\"USERID\", u.\"ACCESSLEVEL\""
                       " FROM sessions s JOIN \"USERS\" u ON u.\"NUMKEY\" = s.userkey"
                       " WHERE s.loginref = ? AND s.ended = 0"),
        {loginRef});
    if (!rows.next())
        return std::nullopt;
    return LiveLogin{
        {rows.value(0).toLongLong(), rows.value(3).toString(), levelOf(rows.value(4)), loginRef},
        rows.value(1).toString(),
        rows.value(2).toLongLong()};
}

} // namespace

void setLoginIdleLimit(qint64 seconds)
{
    idleLimit() = seconds;
}

QString accessLevelName(int level)
{
    switch (level) {
    case Administrator:
        return QStringLiteral("Administrator");
    case Extended:
        return QStringLiteral("Utvidet");
    default:
        return QStringLiteral("Ordremottaker");
    }
}

std::optional<LoginUser> findLoginUser(const Request &request, ConnectionPool &pool)
{
    // An invalid company ID is never handed to the pool, and an unknown one finds no database;
    // either way there is no user.
    Database *db = isCompanyId(request.companyId) ? pool.get(request.companyId) : nullptr;
    if (!db)
        return std::nullopt;
    // User IDs are compared trimmed and in capitals, the same form checkSession() uses.
    const QString userId = request.userId.trimmed().toUpper();
    Rows rows
        = db->select(QStringLiteral("SELECT \"NUMKEY\", \"NAME\", \"PASSWORD\", \"ACCESSLEVEL\""
                                    " FROM \"USERS\" WHERE \"USERID\" = ?"),
                     {userId});
    if (!rows.next())
        return std::nullopt;
    return LoginUser{rows.value(0).toLongLong(),
                     userId,
                     rows.value(1).toString(),
                     rows.value(2).toString(),
                     levelOf(rows.value(3))};
}

void completeLogin(const Request &request,
                   ConnectionPool &pool,
                   const std::optional<LoginUser> &user,
                   bool passwordRight,
                   Answer &answer,
                   Session &session)
{
    // A missing user, a wrong password and a changed password all end in the same rejection.
    Database *db = user && passwordRight ? pool.get(request.companyId) : nullptr;
    const QString loginRef = db ? startLogin(*db, *user, request) : QString();
    if (loginRef.isEmpty()) {
        rejectLogin(answer);
        return;
    }
    // The session is filled in only on success; on rejection the caller's session is left as it
    // was.
    session = {user->key, user->userId, user->level, loginRef};
    answer.addRow(QStringList{QStringLiteral("T"),
                              user->name,
                              QString::number(user->key),
                              accessLevelName(user->level),
                              loginRef,
                              QString::number(user->level)});
}

void rejectLogin(Answer &answer)
{
    answer.addRow(
        QStringList{QStringLiteral("F"), {}, QStringLiteral("0"), {}, {}, QStringLiteral("0")});
    answer.setMessage(Texts::loginRefused());
}

void login(const Request &request, ConnectionPool &pool, Answer &answer, Session &session)
{
    const std::optional<LoginUser> user = findLoginUser(request, pool);
    bool right = false;
    if (user)
        right = verifyPassword(request.password, user->passwordHash);
    else
        verifyNothing(request.password);
    completeLogin(request, pool, user, right, answer, session);
}

// A new salt for each process means digests from another run never match.
LoginPasswords::LoginPasswords()
    : m_salt(randomBytes(16))
{}

bool LoginPasswords::knows(const QString &loginRef, const QString &password) const
{
    // The digest is computed before taking the lock, keeping the locked part short.
    const QByteArray digest = quickDigest(m_salt, password);
    const QMutexLocker lock(&m_mutex);
    const auto it = m_digests.constFind(loginRef);
    return it != m_digests.constEnd() && equalInConstantTime(*it, digest);
}

void LoginPasswords::remember(const QString &loginRef, const QString &password)
{
    // Ended logins are never asked for again; forgetting all now and then bounds the memory.
    constexpr qsizetype Limit = 10000;
    const QByteArray digest = quickDigest(m_salt, password);
    const QMutexLocker lock(&m_mutex);
    // When the cache reaches 10000 entries it is emptied whole. Live logins then pay one full
    // verification each and are remembered again.
    if (m_digests.size() >= Limit)
        m_digests.clear();
    m_digests.insert(loginRef, digest);
}

std::optional<Session> checkSession(Database &db, const Request &request, LoginPasswords &known)
{
    // Both the user number and the login reference are required; text that is not a whole number
    // rejects the request.
    const std::optional<qint64> userNo = parseWholeNumber(request.userNoText);
    if (!userNo || request.loginRef.isEmpty())
        return std::nullopt;
    const std::optional<LiveLogin> live = findLogin(db, request.loginRef);
    if (!live || live->session.userKey != *userNo
        || live->session.userId != request.userId.trimmed().toUpper())
        return std::nullopt;
    const qint64 now = ServerClock::now().toSecsSinceEpoch();
    // The idle limit is exceeded only by a gap strictly larger than it. With the default limit, a
    // gap of exactly 43200 seconds is still accepted.
    if (now - live->lastSeen > idleLimit())
        return std::nullopt;
    // A password is remembered only after it verified against the hash stored at login, so later
    // requests with the same password skip the slow check.
    if (!known.knows(request.loginRef, request.password)) {
        if (!verifyPassword(request.password, live->passwordHash))
            return std::nullopt;
        known.remember(request.loginRef, request.password);
    }
    // With lastSeen at 100 and now at 130 nothing is written; from now at 160 on, the contact is
    // recorded.
    if (now - live->lastSeen >= ContactInterval)
        recordContact(db, live->session, request, now);
    return live->session;
}

// Returns false once the login has ended, its user is gone, or the user's key, ID or access level
// differs from the session's.
bool loginUnchanged(Database &db, const Session &session)
{
    const std::optional<LiveLogin> live = findLogin(db, session.loginRef);
    return live && live->session.userKey == session.userKey
           && live->session.userId == session.userId && live->session.level == session.level;
}

} // namespace brxserver
