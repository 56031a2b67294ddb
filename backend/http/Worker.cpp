/*
 * Counts one thread's connections. accept makes the handler on first use and counts each new
 * connection. Each connection's destruction lowers the count, and finish arms a callback that runs
 * once the count reaches zero.
 */
#include "http/Worker.h"

#include "http/HttpConnection.h"

#include <utility>

namespace brxserver {

Worker::Worker(HandlerFactory factory, HttpLimits limits)
    : m_factory(std::move(factory))
    , m_limits(limits)
{}

Worker::~Worker()
{
    // The connections use the handler: they go first. Cut like this, they tell nobody.
    m_whenIdle = {};
    qDeleteAll(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly));
}

void Worker::accept(qintptr descriptor, const QSslConfiguration &tls)
{
    if (!m_handler)
        m_handler = m_factory();
    auto *connection = new HttpConnection(descriptor, *m_handler, m_limits, tls, this);
    ++m_connections;
    connect(connection, &QObject::destroyed, this, [this] { connectionEnded(); });
}

void Worker::finish(std::function<void()> whenIdle)
{
    m_whenIdle = std::move(whenIdle);
    if (m_connections == 0)
        std::exchange(m_whenIdle, {})();
}

void Worker::connectionEnded()
{
    if (--m_connections == 0 && m_whenIdle)
        std::exchange(m_whenIdle, {})();
}

} // namespace brxserver
