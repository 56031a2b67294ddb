/*
 * Builds the Norwegian messages shown when an exchange over TLS stops before sending. A
 * certificate refusal names one problem, chosen from the QSslError code. The other two messages
 * are fixed texts, one of which names the unreadable cafile path. Each message ends by saying that
 * no data was sent.
 */
#include "TlsProblems.h"

namespace {

QString problem(const QSslError &error)
{
    // Several chain errors share one text because each means the issuer is not among the
    // configured authorities; any code not listed falls back to the generic text.
    switch (error.error()) {
    case QSslError::HostNameMismatch:
        return QStringLiteral("sertifikatet gjelder ikke for serverens navn");
    case QSslError::CertificateExpired:
        return QStringLiteral("sertifikatet er utløpt");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("sertifikatet er ikke gyldig ennå");
    case QSslError::CertificateRevoked:
        return QStringLiteral("sertifikatet er trukket tilbake");
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("sertifikatet er ikke utstedt av en kjent sertifikatutsteder");
    case QSslError::NoPeerCertificate:
        return QStringLiteral("serveren viste ikke noe sertifikat");
    default:
        return QStringLiteral("sertifikatet er ikke gyldig");
    }
}

} // namespace

QString CertificateRefusedMessage(const QList<QSslError> &errors)
{
    // Only the first error is described; an empty list has no first error and gets the generic
    // text.
    const QString what = errors.isEmpty() ? QStringLiteral("sertifikatet er ikke gyldig")
                                          : problem(errors.front());
    return u"Kan ikke bekrefte serverens sertifikat (" + what + u"). Ingen data er sendt.";
}

QString SecureConnectionFailedMessage()
{
    return QStringLiteral("Kan ikke opprette en sikker forbindelse med serveren. Ingen data er "
                          "sendt.");
}

QString CaFileMessage(const QString &path)
{
    return u"Kan ikke lese sertifikatfilen " + path
           + u" (cafile i QNS_C.INI). Ingen data er sendt.";
}
