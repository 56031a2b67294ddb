#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

namespace brxserver {

// When attempts are spaced out and for how long.
struct LoginThrottlePolicy
{
    int freeFailures = 5;             // failures in a row before attempts are spaced out
    qint64 forgetAfterMs = 5 * 60000; // a key's failures are forgotten this long after its last
    qint64 firstDelayMs = 1000;       // the space after the last free failure
    qint64 maxDelayMs = 30000;        // the space never grows beyond this
    qint64 maxHoldMs = 5000;          // a refusal is held back until the space ends, at most this
};

// Slows down password guessing: counts failed logins per key (a user, an address) and, after a
// few failures in a row, lets only one attempt through per delay, the delay doubling with each
// further failure up to a cap. Attempts in between are refused before their password is hashed,
// and their refusal is held back for a while, so that a guesser gets few answers and costs the
// server nothing. A success clears the keys it came with. A key forgets its failures a while
// after the last one, so nobody is locked out for good and memory stays bounded: an entry is
// only made by a failure, and a failure costs a password check, whose rate the hashing pool
// bounds.
//
// Shared by all worker threads; every function is thread-safe. Kept in memory: several servers
// on one database each throttle on their own.
class LoginThrottle
{
public:
    using Policy = LoginThrottlePolicy;
    using Clock = std::function<qint64()>; // milliseconds, steadily rising

    explicit LoginThrottle(Policy policy = {}, Clock clock = {});

    // Whether an attempt with these keys may have its password checked now. If so, and a key is
    // past its free failures, its next attempt must wait the full delay again (until this one
    // fails or succeeds). If not, holdMs says how long to hold the refusal back.
    bool admit(const QStringList &keys, qint64 *holdMs = nullptr);
    void failed(const QStringList &keys);
    void succeeded(const QStringList &keys);

    // Keys remembered now, expired ones not yet swept included.
    qsizetype size() const;

    static QString userKey(const QString &companyId, const QString &userId);
    static QString addressKey(const QString &address);

private:
    struct Entry
    {
        int failures = 0;
        qint64 lastFailure = 0;
        qint64 blockedUntil = 0;
    };

    qint64 delayAfter(int failures) const;
    void sweep(qint64 now);

    const Policy m_policy;
    const Clock m_clock;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_nextSweep = 0;
};

} // namespace brxserver
