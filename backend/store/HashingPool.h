#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brxserver {

// Hands results from another thread to a receiver's thread for as long as the receiver lives.
// Its owner closes it before the receiver goes; results that come later are dropped.
class Mailbox
{
public:
    explicit Mailbox(QObject *receiver);
    void close();
    // Calls what in the receiver's thread, from its event loop.
    void post(std::function<void()> what);

private:
    QMutex m_mutex;
    QObject *m_receiver;
};

// Checks login passwords on a few threads of its own, so that a stream of logins, each costing
// a slow key derivation, never holds up the worker threads that serve everything else. Checks
// beyond the pool's threads wait in its queue.
class HashingPool
{
public:
    explicit HashingPool(int threads = defaultThreads());
    ~HashingPool();

    // Checks the password against the stored hash and calls done with the outcome through the
    // mailbox. An empty stored hash (an unknown user) costs a check as well and fails. When
    // gone is true by the time the check's turn comes, the check is skipped (nobody waits for
    // it, and a storm of logins whose clients gave up must not hold up the next ones) and done
    // gets no outcome.
    void verify(const QString &password,
                const QString &stored,
                std::shared_ptr<Mailbox> mailbox,
                std::function<void(std::optional<bool>)> done,
                std::shared_ptr<const std::atomic<bool>> gone = {});
    // Password checks made so far.
    qint64 checksMade() const { return m_checks.load(); }

    // One thread on a machine of up to two cores, two on a larger one.
    static int defaultThreads();

private:
    QThreadPool m_pool;
    std::atomic<qint64> m_checks = 0;
};

} // namespace brxserver
