/*
 * Composes the messages that repeat part of a request. Request text goes through shown, so it
 * arrives cut to 40 characters and with "<" and ">" replaced by "?".
 */
#include "commands/Texts.h"

namespace brxserver::Texts {

QString shown(const QString &text)
{
    // The text is cut first and the brackets replaced after, so "<x>" becomes "?x?"; the length
    // stays at most 40.
    QString s = text.left(40);
    s.replace(u'<', u'?').replace(u'>', u'?');
    return s;
}

QString unknownKind(const QString &kind)
{
    return u"Ukjent forespørselstype: " + shown(kind);
}

QString unknownCommand(const QString &command)
{
    return u"Ukjent kommando: " + shown(command);
}

QString wrongKind(const QString &command, int kind)
{
    return u"Kommandoen " + shown(command) + u" kan ikke brukes med forespørselstype "
           + QString::number(kind) + u'.';
}

QString unknownTable(const QString &table)
{
    return u"Ukjent tabell: " + shown(table);
}

QString unknownField(const QString &field)
{
    return u"Ukjent felt: " + shown(field);
}

QString badParameters(const QString &command)
{
    return u"Feil i parametrene til " + shown(command) + u'.';
}

QString badKey(const QString &key)
{
    return u"Ugyldig nøkkel: " + shown(key);
}

QString badNumber(const QString &field, const QString &value)
{
    // The field name is added as given; only the value goes through shown.
    return u"Ugyldig tall i feltet " + field + u": " + shown(value);
}

QString badRecord(const QString &table)
{
    return u"Posten har feil antall felt for tabellen " + table + u'.';
}

QString unknownSetting(const QString &name)
{
    return u"Ukjent innstilling: " + shown(name);
}

QString settingIsNumber(const QString &name)
{
    // The name is added as given; settingToWrite passes it only once knownSetting has accepted it.
    return u"Innstillingen " + name + u" er et tall.";
}

QString settingIsText(const QString &name)
{
    return u"Innstillingen " + name + u" er en tekst.";
}

QString badAccessLevel(const QString &value)
{
    return u"Ugyldig tilgangsnivå: " + shown(value);
}

} // namespace brxserver::Texts
