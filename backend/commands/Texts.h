#pragma once

#include <QString>

namespace brxserver {

// The messages the server sends for the client to show.
namespace Texts {

inline QString noAccess()
{
    return QStringLiteral("Du har ikke tilgang til dette !");
}
inline QString notLoggedIn()
{
    return QStringLiteral("Du er ikke logget inn. Programmet avsluttes.");
}
inline QString loginRefused()
{
    return QStringLiteral("Feil firma ID, bruker ID eller passord.");
}
inline QString unreadable()
{
    return QStringLiteral("Forespørselen kunne ikke leses.");
}
inline QString missingCommand()
{
    return QStringLiteral("Forespørselen mangler kommando.");
}
inline QString databaseError()
{
    return QStringLiteral("Databasefeil. Prøv igjen, eller kontakt systemansvarlig.");
}
inline QString ruleBroken()
{
    return QStringLiteral("Lagringen ble avvist: en verdi finnes fra før, eller posten viser til "
                          "noe som ikke finnes.");
}
inline QString noSuchRecord()
{
    return QStringLiteral("Posten finnes ikke.");
}

// Deletions that would leave other rows pointing at nothing, or nobody to manage the users.
inline QString driverHasOrders()
{
    return QStringLiteral("Sjåføren kan ikke slettes fordi den har bestillinger. "
                          "Merk den heller som ikke aktiv.");
}
inline QString departmentHasOrders()
{
    return QStringLiteral("Avdelingen kan ikke slettes fordi den har bestillinger.");
}
inline QString customerHasOrders()
{
    return QStringLiteral("Kunden kan ikke slettes fordi den har bestillinger.");
}
inline QString groupHasMerchandise()
{
    return QStringLiteral("Varegruppen kan ikke slettes fordi den har varer.");
}
inline QString groupHasOrderLines()
{
    return QStringLiteral("Varegruppen kan ikke slettes fordi den finnes i bestillinger.");
}
inline QString merchandiseHasOrderLines()
{
    return QStringLiteral("Varen kan ikke slettes fordi den finnes i bestillinger. "
                          "Merk den heller som ikke aktiv.");
}
inline QString userHasOrders()
{
    return QStringLiteral("Brukeren kan ikke slettes fordi den har tatt imot bestillinger.");
}
inline QString cannotDeleteYourself()
{
    return QStringLiteral("Du kan ikke slette brukeren du er logget inn som.");
}
// An order settled with its driver, or invoiced, stands as the settlement or invoice showed it.
inline QString changeAfterSettlement()
{
    return QStringLiteral("Endring er ikke tillatt etter ansattoppgjør");
}

// Deleting an order, or a line of it, that the database clean-up would keep too.
inline QString orderKeptBecause(bool line)
{
    return line ? QStringLiteral("Linjen kan ikke slettes fordi bestillingen ")
                : QStringLiteral("Bestillingen kan ikke slettes fordi den ");
}
inline QString orderOnOpenInvoice(bool line)
{
    return orderKeptBecause(line) + u"står på en ubetalt faktura.";
}
inline QString orderOnAccountNotInvoiced(bool line)
{
    return orderKeptBecause(line) + u"er kjøpt på konto og ikke fakturert ennå.";
}
inline QString orderNotSettled(bool line)
{
    return orderKeptBecause(line) + u"ikke er gjort opp med avdelingen.";
}
inline QString orderInSettlement(bool line)
{
    return orderKeptBecause(line) + u"hører til et oppgjør med andre bestillinger.";
}
// A new order whose send identity is not one the client makes.
inline QString badSendId()
{
    return QStringLiteral("Bestillingen ble ikke lagret fordi sendings-ID-en er ugyldig.");
}
inline QString lastAdministratorLevel()
{
    return QStringLiteral("Den siste administratoren kan ikke få lavere tilgang.");
}
inline QString noSuchDepartment()
{
    return QStringLiteral("Avdelingen finnes ikke.");
}
inline QString badFromPostcode()
{
    return QStringLiteral("Ugyldig fra nr");
}
inline QString badToPostcode()
{
    return QStringLiteral("Ugyldig til nr");
}

// A piece of the request repeated in a message: cut short, and without "<" or ">" so that it
// cannot close the message element early.
QString shown(const QString &text);

QString unknownKind(const QString &kind);
QString unknownCommand(const QString &command);
QString wrongKind(const QString &command, int kind);
QString unknownTable(const QString &table);
QString unknownField(const QString &field);
QString badParameters(const QString &command);
QString badKey(const QString &key);
QString badNumber(const QString &field, const QString &value);
QString badRecord(const QString &table);
QString unknownSetting(const QString &name);
QString settingIsNumber(const QString &name);
QString settingIsText(const QString &name);
QString badAccessLevel(const QString &value);

} // namespace Texts

} // namespace brxserver
