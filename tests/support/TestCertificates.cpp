/*
 * Builds a throwaway certificate authority and a server certificate with the openssl command in
 * one temporary folder, and loads them back for Qt's TLS classes. make() must succeed before the
 * loaders find any files; until then the paths name files that do not exist.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool TestCertificates::openssl(const QStringList &arguments)
{
    QProcess process;
    // Merged channels let the one readAll() below carry openssl's error output too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The bare file names in the arguments resolve inside the temporary folder.
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral("openssl"), arguments);
    // openssl is a process of its own and ends by itself: waiting for it blocks nothing of ours.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        // Also reached when openssl never started, since waitForFinished() then returns false;
        // errorString() and the captured output say which.
        m_error = u"openssl " + arguments.join(u' ') + u" failed: " + process.errorString() + u' '
                  + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool TestCertificates::make()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // Extensions for the server certificate: not a CA, for server authentication, valid for the
    // name localhost.
    QFile extensions(path(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly)) {
        m_error = extensions.errorString();
        return false;
    }
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=DNS:localhost\n");
    extensions.close();
    // Each new key is an EC key on curve prime256v1, written without a pass phrase.
    const QStringList ecKey{QStringLiteral("-newkey"),
                            QStringLiteral("ec"),
                            QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"),
                            QStringLiteral("-nodes")};
    // Three runs in order, the chain stopping at the first failure with m_error set: a self-signed
    // CA valid two days, a request for CN=localhost with its own key, then the CA signing that
    // request with server.ext into server.pem; -CAcreateserial makes the serial file the signing
    // needs.
    return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                   + QStringList{QStringLiteral("-keyout"),
                                 QStringLiteral("ca.key"),
                                 QStringLiteral("-out"),
                                 QStringLiteral("ca.pem"),
                                 QStringLiteral("-days"),
                                 QStringLiteral("2"),
                                 QStringLiteral("-subj"),
                                 QStringLiteral("/CN=BRX test CA")})
           && openssl(QStringList{QStringLiteral("req")} + ecKey
                      + QStringList{QStringLiteral("-keyout"),
                                    QStringLiteral("server.key"),
                                    QStringLiteral("-out"),
                                    QStringLiteral("server.csr"),
                                    QStringLiteral("-subj"),
                                    QStringLiteral("/CN=localhost")})
           && openssl(QStringList{QStringLiteral("x509"),
                                  QStringLiteral("-req"),
                                  QStringLiteral("-in"),
                                  QStringLiteral("server.csr"),
                                  QStringLiteral("-CA"),
                                  QStringLiteral("ca.pem"),
                                  QStringLiteral("-CAkey"),
                                  QStringLiteral("ca.key"),
                                  QStringLiteral("-CAcreateserial"),
                                  QStringLiteral("-extfile"),
                                  QStringLiteral("server.ext"),
                                  QStringLiteral("-days"),
                                  QStringLiteral("2"),
                                  QStringLiteral("-out"),
                                  QStringLiteral("server.pem")});
}

QList<QSslCertificate> TestCertificates::caCertificates() const
{
    // An empty list when ca.pem is missing or unreadable.
    return QSslCertificate::fromPath(caFile());
}

QSslConfiguration TestCertificates::serverConfiguration() const
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(QSslCertificate::fromPath(serverCertFile()));
    // Read as an EC key without a pass phrase, as make() wrote it; a missing file gives an empty
    // array and so a null key.
    tls.setPrivateKey(QSslKey(readAll(serverKeyFile()), QSsl::Ec));
    // The server asks no certificate of its clients.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}
