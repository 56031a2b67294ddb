#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>

#include <atomic>

#include <functional>
#include <memory>
#include <utility>

namespace brxserver {

// Answers the requests of one worker thread: gets the raw value of p and the client's address,
// and gives the response body through respond, at once or later from this thread's event loop
// (a login waits for its password check). gone turns true, in this thread, when the connection
// has ended: other threads may read it to drop work nobody waits for. A handler is made in the
// thread that uses it and never leaves it, so it may hold database connections.
class RequestHandler
{
public:
    using Respond = std::function<void(const QByteArray &body)>;
    using Gone = std::shared_ptr<const std::atomic<bool>>;

    virtual ~RequestHandler() = default;
    virtual void handle(const QByteArray &p, const QHostAddress &client, Respond respond, Gone gone)
        = 0;
};

using HandlerFactory = std::function<std::unique_ptr<RequestHandler>()>;

struct HttpLimits
{
    qsizetype maxRequestBytes = 64 * 1024; // request line and header lines together
    int requestTimeoutMs = 10000;          // for the whole request to arrive, and the answer to go
    int lingerMs = 2000;                   // reading on after an early answer, see HttpConnection
    // Connections the system keeps waiting to be accepted. When a burst of clients overflows it,
    // the system drops their connection requests and they try again only a second later.
    int listenBacklog = 1024;
    // Balancers in front of the server (an address and its prefix length): a request they pass
    // on is from the address they name in "X-Forwarded-For", so that the login throttle and the
    // audit see the order taker's machine rather than the balancer.
    QList<std::pair<QHostAddress, int>> trustedProxies;
};

} // namespace brxserver
