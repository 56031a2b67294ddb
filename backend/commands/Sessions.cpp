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

qint64 &idleLimit()
{
    static qint64 seconds = 12 * 3600;
    return seconds;
}

void reject(Answer &answer)
{
    answer.addRow(
        QStringList{QStringLiteral("F"), {}, QStringLiteral("0"), {}, {}, QStringLiteral("0")});
    answer.setMessage(Texts::loginRefused());
}

int levelOf(const QVariant &stored)
{
    return qBound(int(OrderTaker), int(stored.toDouble()), int(Administrator));
}

struct StoredUser
{
    qint64 key = 0;
    QString name;
    QString passwordHash;
    int level = OrderTaker;
};

std::optional<StoredUser> findUser(Database &db, const QString &userId)
{
    Rows rows
        = db.select(QStringLiteral("SELECT \"NUMKEY\", \"NAME\", \"PASSWORD\", \"ACCESSLEVEL\""
                                   " FROM \"USERS\" WHERE \"USERID\" = ?"),
                    {userId});
    if (!rows.next())
        return std::nullopt;
    return StoredUser{rows.value(0).toLongLong(),
                      rows.value(1).toString(),
                      rows.value(2).toString(),
                      levelOf(rows.value(3))};
}

QString startLogin(Database &db, const StoredUser &user, const Request &request)
{
    const QString loginRef = QString::fromLatin1(randomBytes(16).toHex());
    const QDateTime now = ServerClock::now();
    const qint64 seconds = now.toSecsSinceEpoch();
    const QString date = ServerClock::dateText(now);
    const QString time = ServerClock::timeText(now);
    WriteTransaction transaction(db);
    db.exec(
        QStringLiteral("DELETE FROM sessions WHERE lastseen < ? OR (userkey = ? AND ended = 1)"),
        {seconds - ForgetAfter, user.key});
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

void login(const Request &request, ConnectionPool &pool, Answer &answer, Session &session)
{
    Database *db = isCompanyId(request.companyId) ? pool.get(request.companyId) : nullptr;
    const QString userId = request.userId.trimmed().toUpper();
    const std::optional<StoredUser> user = db ? findUser(*db, userId) : std::nullopt;
    if (!user) {
        verifyNothing(request.password);
        reject(answer);
        return;
    }
    if (!verifyPassword(request.password, user->passwordHash)) {
        reject(answer);
        return;
    }
    session = {user->key, userId, user->level, startLogin(*db, *user, request)};
    answer.addRow(QStringList{QStringLiteral("T"),
                              user->name,
                              QString::number(user->key),
                              accessLevelName(user->level),
                              session.loginRef,
                              QString::number(user->level)});
}

LoginPasswords::LoginPasswords()
    : m_salt(randomBytes(16))
{}

bool LoginPasswords::knows(const QString &loginRef, const QString &password) const
{
    const auto it = m_digests.constFind(loginRef);
    return it != m_digests.constEnd() && equalInConstantTime(*it, quickDigest(m_salt, password));
}

void LoginPasswords::remember(const QString &loginRef, const QString &password)
{
    // Ended logins are never asked for again; forgetting all now and then bounds the memory.
    constexpr qsizetype Limit = 10000;
    if (m_digests.size() >= Limit)
        m_digests.clear();
    m_digests.insert(loginRef, quickDigest(m_salt, password));
}

std::optional<Session> checkSession(Database &db, const Request &request, LoginPasswords &known)
{
    const std::optional<qint64> userNo = parseWholeNumber(request.userNoText);
    if (!userNo || request.loginRef.isEmpty())
        return std::nullopt;
    const std::optional<LiveLogin> live = findLogin(db, request.loginRef);
    if (!live || live->session.userKey != *userNo
        || live->session.userId != request.userId.trimmed().toUpper())
        return std::nullopt;
    const qint64 now = ServerClock::now().toSecsSinceEpoch();
    if (now - live->lastSeen > idleLimit())
        return std::nullopt;
    if (!known.knows(request.loginRef, request.password)) {
        if (!verifyPassword(request.password, live->passwordHash))
            return std::nullopt;
        known.remember(request.loginRef, request.password);
    }
    if (now - live->lastSeen >= ContactInterval)
        recordContact(db, live->session, request, now);
    return live->session;
}

bool loginUnchanged(Database &db, const Session &session)
{
    const std::optional<LiveLogin> live = findLogin(db, session.loginRef);
    return live && live->session.userKey == session.userKey
           && live->session.userId == session.userId && live->session.level == session.level;
}

} // namespace brxserver
