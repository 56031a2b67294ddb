#pragma once

#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace brxserver {

// The server side of TLS from a PEM certificate file (the server's certificate, then any
// intermediate certificates) and a PEM private key file without a pass phrase. Nothing, with
// error saying what is wrong, when a file cannot be read or holds no certificate or key, or
// when Qt has no TLS support at run time. A key that does not belong to the certificate is only
// seen at the first handshake, which then fails (and is logged).
std::optional<QSslConfiguration>
loadServerTls(const QString &certFile, const QString &keyFile, QString *error);

} // namespace brxserver
