/*
 * Connects the HTTP layer to the command dispatcher. The raw p bytes have the wire replacement
 * undone and are decoded to text. That text goes to the dispatcher together with a throttle key
 * for the client and the gone flag. The dispatcher's text answer is turned into bytes by
 * answerBytes before respond gets it.
 */
#include "http/ProtocolHandler.h"

#include "http/HttpResponse.h"
#include "protocol/CodePage.h"
#include "protocol/WireText.h"
#include "wiring/StandardCommands.h"

#include <algorithm>

namespace brxserver {

namespace {

QString throttledAddress(const QHostAddress &client)
{
    bool v4 = false;
    const quint32 ip4 = client.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4).toString();
    Q_IPV6ADDR ip6 = client.toIPv6Address();
    // Zeroing bytes 8 to 15 keeps only the first 64 bits: 2001:db8:1:2:a:b:c:d becomes
    // "2001:db8:1:2::/64", so every address of that network shares one key.
    std::fill(ip6.c + 8, ip6.c + 16, 0);
    return QHostAddress(ip6).toString() + u"/64";
}

} // namespace

// m_pool is declared before m_dispatcher, so it is already built when the dispatcher is given it.
ProtocolHandler::ProtocolHandler(const StoreConfig &config,
                                 const QSet<QString> &companies,
                                 LoginGuard &logins)
    : m_pool(config, companies)
    , m_dispatcher(m_pool, standardCommands(), &logins)
{}

void ProtocolHandler::handle(const QByteArray &p,
                             const QHostAddress &client,
                             Respond respond,
                             Gone gone)
{
    m_dispatcher.answer(
        decodeCp1252(undoWireReplacement(p)),
        throttledAddress(client),
        [respond = std::move(respond)](const QString &body) { respond(answerBytes(body)); },
        std::move(gone));
}

} // namespace brxserver
