#pragma once

#include "http/RequestHandler.h"

#include <QObject>

#include <memory>

namespace brxserver {

// Lives in one worker thread: owns that thread's connections and its request handler. The
// handler is made on the first connection, in this thread, and goes with the worker.
class Worker : public QObject
{
public:
    Worker(HandlerFactory factory, HttpLimits limits);
    ~Worker() override;

    void accept(qintptr descriptor);

private:
    HandlerFactory m_factory;
    HttpLimits m_limits;
    std::unique_ptr<RequestHandler> m_handler;
};

} // namespace brxserver
