#include "commands/LoginThrottle.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace brxserver {

LoginThrottle::LoginThrottle(Policy policy, Clock clock)
    : m_policy(policy)
    , m_clock(clock ? std::move(clock)
                    : Clock([] { return QDeadlineTimer::current(Qt::PreciseTimer).deadline(); }))
{}

bool LoginThrottle::admit(const QStringList &keys, qint64 *holdMs)
{
    const QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    sweep(now);
    qint64 blockedUntil = 0;
    for (const QString &key : keys) {
        const auto it = m_entries.constFind(key);
        if (it != m_entries.constEnd())
            blockedUntil = std::max(blockedUntil, it->blockedUntil);
    }
    if (blockedUntil > now) {
        if (holdMs)
            *holdMs = std::min(blockedUntil - now, m_policy.maxHoldMs);
        return false;
    }
    // One attempt at a time past the free failures: the others wait for its outcome.
    for (const QString &key : keys) {
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            continue;
        if (now - it->lastFailure >= m_policy.forgetAfterMs)
            it->failures = 0;
        if (it->failures >= m_policy.freeFailures)
            it->blockedUntil = now + delayAfter(it->failures);
    }
    if (holdMs)
        *holdMs = 0;
    return true;
}

void LoginThrottle::failed(const QStringList &keys)
{
    const QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    for (const QString &key : keys) {
        Entry &entry = m_entries[key];
        if (now - entry.lastFailure >= m_policy.forgetAfterMs)
            entry.failures = 0;
        ++entry.failures;
        entry.lastFailure = now;
        if (entry.failures >= m_policy.freeFailures)
            entry.blockedUntil = now + delayAfter(entry.failures);
    }
}

void LoginThrottle::succeeded(const QStringList &keys)
{
    const QMutexLocker lock(&m_mutex);
    for (const QString &key : keys)
        m_entries.remove(key);
}

qsizetype LoginThrottle::size() const
{
    const QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

QString LoginThrottle::userKey(const QString &companyId, const QString &userId)
{
    return u"user " + companyId + u'/' + userId.trimmed().toUpper();
}

QString LoginThrottle::addressKey(const QString &address)
{
    return u"address " + address;
}

// The first delay after the last free failure, doubling with each failure after it.
qint64 LoginThrottle::delayAfter(int failures) const
{
    const int doublings = std::clamp(failures - m_policy.freeFailures, 0, 30);
    return std::min(m_policy.firstDelayMs << doublings, m_policy.maxDelayMs);
}

// Drops the keys whose failures are forgotten and whose delay has passed, at most once in a
// while, so that the cost stays small per attempt.
void LoginThrottle::sweep(qint64 now)
{
    if (now < m_nextSweep)
        return;
    m_nextSweep = now + m_policy.forgetAfterMs / 10;
    m_entries.removeIf([&](const auto &it) {
        return now - it.value().lastFailure >= m_policy.forgetAfterMs
               && now >= it.value().blockedUntil;
    });
}

} // namespace brxserver
