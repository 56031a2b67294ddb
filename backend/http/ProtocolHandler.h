#pragma once

#include "commands/Dispatcher.h"
#include "http/RequestHandler.h"
#include "store/Companies.h"

#include <QSet>

namespace brxserver {

// The server's handler: undoes the wire replacement, decodes Windows-1252, lets the dispatcher
// answer, and encodes the answer with its end marker. Logins are throttled by user and by the
// client's address (an IPv6 client by its /64 network, which one machine usually has whole).
class ProtocolHandler : public RequestHandler
{
public:
    ProtocolHandler(const StoreConfig &config, const QSet<QString> &companies, LoginGuard &logins);
    void
    handle(const QByteArray &p, const QHostAddress &client, Respond respond, Gone gone) override;

private:
    ConnectionPool m_pool;
    Dispatcher m_dispatcher;
};

} // namespace brxserver
