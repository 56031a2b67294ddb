#pragma once

#include <QString>

// Where the server setting points: "host" or "host:port"; port 80 when none is named.
struct ServerAddress
{
    QString host;
    quint16 port = 80;
};

ServerAddress ParseServerAddress(const QString &setting);
