#pragma once

#include <QString>

// Where the server setting points: "host" or "host:port"; port 80 when none is named. With
// "https://" before it the client speaks TLS, on port 443 when none is named.
struct ServerAddress
{
    QString host;
    quint16 port = 80;
    bool tls = false;
};

// "host" or "host:port", without a scheme.
ServerAddress ParseServerAddress(const QString &setting);

// The server setting of QNS_C.INI: "https://host[:port]" for TLS, else as ParseServerAddress.
ServerAddress ParseServerSetting(const QString &setting);

// The Host line of a request over TLS: the host, and the port when it is not 443.
QString TlsHostLine(const ServerAddress &address);
