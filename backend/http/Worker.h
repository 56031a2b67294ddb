#pragma once

#include "http/RequestHandler.h"

#include <QObject>
#include <QSslConfiguration>

#include <functional>
#include <memory>

namespace brxserver {

// Lives in one worker thread: owns that thread's connections and its request handler. The
// handler is made on the first connection, in this thread, and goes with the worker.
class Worker : public QObject
{
public:
    Worker(HandlerFactory factory, HttpLimits limits);
    ~Worker() override;

    // A null tls serves the connection in plain text.
    void accept(qintptr descriptor, const QSslConfiguration &tls);
    // Calls whenIdle, in this thread, as soon as no connection is left: at once when there is
    // none, else when the last one has ended. Each connection ends within its own time limits.
    void finish(std::function<void()> whenIdle);

private:
    void connectionEnded();

    HandlerFactory m_factory;
    HttpLimits m_limits;
    std::unique_ptr<RequestHandler> m_handler;
    int m_connections = 0;
    std::function<void()> m_whenIdle;
};

} // namespace brxserver
