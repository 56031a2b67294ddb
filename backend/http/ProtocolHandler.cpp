#include "http/ProtocolHandler.h"

#include "http/HttpResponse.h"
#include "protocol/CodePage.h"
#include "protocol/WireText.h"

namespace brxserver {

ProtocolHandler::ProtocolHandler(const StoreConfig &config, const QSet<QString> &companies)
    : m_pool(config, companies)
    , m_dispatcher(m_pool)
{}

QByteArray ProtocolHandler::handle(const QByteArray &p)
{
    return answerBytes(m_dispatcher.answer(decodeCp1252(undoWireReplacement(p))));
}

} // namespace brxserver
