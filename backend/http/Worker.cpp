#include "http/Worker.h"

#include "http/HttpConnection.h"

namespace brxserver {

Worker::Worker(HandlerFactory factory, HttpLimits limits)
    : m_factory(std::move(factory))
    , m_limits(limits)
{}

Worker::~Worker()
{
    // The connections use the handler: they go first.
    qDeleteAll(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly));
}

void Worker::accept(qintptr descriptor)
{
    if (!m_handler)
        m_handler = m_factory();
    new HttpConnection(descriptor, *m_handler, m_limits, this);
}

} // namespace brxserver
