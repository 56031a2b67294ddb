#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace brxserver {

// Answers the requests of one worker thread: gets the raw value of p and gives the response
// body. A handler is made in the thread that uses it and never leaves it, so it may hold
// database connections.
class RequestHandler
{
public:
    virtual ~RequestHandler() = default;
    virtual QByteArray handle(const QByteArray &p) = 0;
};

using HandlerFactory = std::function<std::unique_ptr<RequestHandler>()>;

struct HttpLimits
{
    qsizetype maxRequestBytes = 64 * 1024; // request line and header lines together
    int requestTimeoutMs = 10000;          // for the whole request to arrive, and the answer to go
    int lingerMs = 2000;                   // reading on after an early answer, see HttpConnection
};

} // namespace brxserver
