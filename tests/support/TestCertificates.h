#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

// A private certificate authority and a server certificate it signed for the name "localhost"
// (only: a client that connects to 127.0.0.1 by its address sees a name that does not match),
// made with openssl (Debian's openssl package) in a temporary folder. Files in PEM, keys without
// a pass phrase.
class TestCertificates
{
public:
    // Runs openssl; false, with error() telling why, when it is missing or fails.
    bool make();
    const QString &error() const { return m_error; }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString caFile() const { return path(QStringLiteral("ca.pem")); }
    QString serverCertFile() const { return path(QStringLiteral("server.pem")); }
    QString serverKeyFile() const { return path(QStringLiteral("server.key")); }

    QList<QSslCertificate> caCertificates() const;
    // For an in-process TLS server with the server's certificate and key.
    QSslConfiguration serverConfiguration() const;

private:
    bool openssl(const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_error;
};
