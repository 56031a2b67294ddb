#pragma once

#include <QList>
#include <QSslError>
#include <QString>

// The messages of an exchange over TLS that stopped before anything was sent.

// The server's certificate failed verification: the first problem, in words an order taker's
// manager can act on.
QString CertificateRefusedMessage(const QList<QSslError> &errors);
// The handshake failed for another reason (a server that does not speak TLS on that port, no
// common protocol version).
QString SecureConnectionFailedMessage();
// The cafile setting names a file that cannot be read or holds no certificate.
QString CaFileMessage(const QString &path);
