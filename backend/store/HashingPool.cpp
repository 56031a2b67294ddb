/*
 * Runs password checks on a small thread pool of its own and hands each outcome back to the
 * requesting object's thread through a Mailbox. verify queues the check, and the pool thread posts
 * done through the mailbox, which drops it once closed.
 */
#include "store/HashingPool.h"

#include "store/Passwords.h"

#include <QThread>

namespace brxserver {

Mailbox::Mailbox(QObject *receiver)
    : m_receiver(receiver)
{}

void Mailbox::close()
{
    const QMutexLocker lock(&m_mutex);
    m_receiver = nullptr;
}

void Mailbox::post(std::function<void()> what)
{
    // Under the lock, so that the receiver cannot go while the call is being queued; a queued
    // call to a receiver deleted later is dropped by Qt.
    const QMutexLocker lock(&m_mutex);
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, std::move(what), Qt::QueuedConnection);
}

HashingPool::HashingPool(int threads)
{
    m_pool.setMaxThreadCount(qMax(1, threads));
    m_pool.setObjectName(QStringLiteral("brx-hashing"));
}

HashingPool::~HashingPool()
{
    // Unstarted checks are dropped and running ones are awaited, so no task touches m_checks after
    // destruction.
    m_pool.clear();
    m_pool.waitForDone();
}

void HashingPool::verify(const QString &password,
                         const QString &stored,
                         std::shared_ptr<Mailbox> mailbox,
                         std::function<void(std::optional<bool>)> done,
                         std::shared_ptr<const std::atomic<bool>> gone)
{
    m_pool.start([this, password, stored, mailbox, done, gone] {
        // A client that gave up gets done with no outcome, and the check is not counted.
        if (gone && *gone) {
            mailbox->post([done] { done(std::nullopt); });
            return;
        }
        ++m_checks;
        bool ok = false;
        // An unknown user still pays for one derivation.
        if (stored.isEmpty())
            verifyNothing(password);
        else
            ok = verifyPassword(password, stored);
        mailbox->post([done, ok] { done(std::optional<bool>(ok)); });
    });
}

int HashingPool::defaultThreads()
{
    return QThread::idealThreadCount() > 2 ? 2 : 1;
}

} // namespace brxserver
