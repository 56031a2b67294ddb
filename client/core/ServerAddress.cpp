#include "ServerAddress.h"

ServerAddress ParseServerAddress(const QString &setting)
{
    ServerAddress address;
    address.host = setting.trimmed();
    const qsizetype colon = address.host.lastIndexOf(u':');
    if (colon < 0)
        return address;
    // Only up to five digits after the last colon name a port; "host:" means the default port.
    // Anything else stays part of the host name (and fails to connect, visibly).
    const QString portText = address.host.sliced(colon + 1);
    if (portText.size() > 5)
        return address;
    uint port = 0;
    for (const QChar c : portText) {
        if (c < u'0' || c > u'9')
            return address;
        port = port * 10 + (c.unicode() - u'0');
    }
    if (port > 65535 || (!portText.isEmpty() && port == 0))
        return address;
    if (!portText.isEmpty())
        address.port = quint16(port);
    address.host.truncate(colon);
    return address;
}
