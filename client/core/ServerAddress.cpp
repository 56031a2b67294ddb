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

ServerAddress ParseServerSetting(const QString &setting)
{
    constexpr QLatin1StringView scheme("https://");
    const QString trimmed = setting.trimmed();
    if (!trimmed.startsWith(scheme, Qt::CaseInsensitive))
        return ParseServerAddress(setting);
    QString rest = trimmed.sliced(scheme.size());
    // "https://host/" as a browser would show it.
    if (rest.endsWith(u'/'))
        rest.chop(1);
    ServerAddress address = ParseServerAddress(rest);
    address.tls = true;
    // ParseServerAddress leaves its own default port where none is named ("host" or "host:").
    if (address.host.size() + 1 >= rest.size())
        address.port = 443;
    return address;
}

QString TlsHostLine(const ServerAddress &address)
{
    return address.port == 443 ? address.host : address.host + u':' + QString::number(address.port);
}
