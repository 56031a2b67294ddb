#pragma once

#include "commands/Dispatcher.h"
#include "http/RequestHandler.h"
#include "store/Companies.h"

#include <QSet>

namespace brxserver {

// The server's handler: undoes the wire replacement, decodes Windows-1252, lets the dispatcher
// answer, and encodes the answer with its end marker.
class ProtocolHandler : public RequestHandler
{
public:
    ProtocolHandler(const StoreConfig &config, const QSet<QString> &companies);
    QByteArray handle(const QByteArray &p) override;

private:
    ConnectionPool m_pool;
    Dispatcher m_dispatcher;
};

} // namespace brxserver
