/*
 * Builds the server's TLS configuration from the --tls-cert and --tls-key files. loadServerTls
 * checks that Qt has a TLS backend, reads both files through readFile, parses the certificate
 * chain and the key, and puts them into a copy of Qt's default configuration. Each failure returns
 * nothing, with a message naming the option at fault.
 */
#include "startup/TlsSetup.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace brxserver {

namespace {

std::optional<QByteArray> readFile(const QString &path, const QString &option, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = option + u": cannot read " + path + u": " + file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// A PEM private key of any of the kinds OpenSSL serves with: "BEGIN PRIVATE KEY" (PKCS#8),
// "BEGIN RSA PRIVATE KEY" or "BEGIN EC PRIVATE KEY".
QSslKey privateKey(const QByteArray &pem)
{
    // The same PEM text is tried as RSA, then EC, then DSA, and the first that parses wins; an
    // encrypted key parses under none, as no pass phrase is given, and yields a null key.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return {};
}

} // namespace

std::optional<QSslConfiguration>
loadServerTls(const QString &certFile, const QString &keyFile, QString *error)
{
    if (!QSslSocket::supportsSsl()) {
        *error = QStringLiteral("--tls-cert: this Qt has no TLS support (Debian: libqt6network6 "
                                "with its OpenSSL plug-in, and libssl3)");
        return std::nullopt;
    }
    const std::optional<QByteArray> certPem
        = readFile(certFile, QStringLiteral("--tls-cert"), error);
    if (!certPem)
        return std::nullopt;
    const std::optional<QByteArray> keyPem = readFile(keyFile, QStringLiteral("--tls-key"), error);
    if (!keyPem)
        return std::nullopt;
    const QList<QSslCertificate> chain = QSslCertificate::fromData(*certPem, QSsl::Pem);
    // fromData gives an empty list when the text holds no PEM certificate block.
    if (chain.isEmpty() || chain.front().isNull()) {
        *error = u"--tls-cert: no PEM certificate in " + certFile;
        return std::nullopt;
    }
    const QSslKey key = privateKey(*keyPem);
    if (key.isNull()) {
        *error = u"--tls-key: no PEM private key without a pass phrase in " + keyFile;
        return std::nullopt;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // Clients show no certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Clients that offer only TLS versions older than 1.2 cannot connect.
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    return tls;
}

} // namespace brxserver
