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
