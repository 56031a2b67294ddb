/*
 * Implements the kind-5 value calls on top of ServerRequest. GetValue runs the exchange and, when
 * it is answered with a value, copies that value and splits it on the field separator into value1
 * and value2. The getters then read answerValue1(), and the setters return the outcome. Parameters
 * are texts joined with the separator, with numbers in general form.
 */
#include "ValueCalls.h"

#include "ServerRequest.h"

#include "core/AnswerBuffers.h"
#include "core/NumberText.h"

#include "common/Messages.h"
#include "core/Numbers.h"

namespace {

QString joined(const QString &a, const QString &b)
{
    return a + kFieldSeparator + b;
}

QString fieldParameters(const QString &table, const QString &field, double key)
{
    return joined(joined(table, field), GeneralNumberText(key));
}

// Answer value 1 when it is a date or time text of 8 characters; else the error, naming the call.
// An exchange without an answer has told the user already and gives an empty text.
QString eightCharacters(const char *command, const char *callName)
{
    // Only an answer of exactly 8 characters passes; a 6-character answer shows "FEIL I: " plus
    // the call name and gives an empty text.
    if (GetValue(QString::fromLatin1(command), QString()) != Exchange::Answered)
        return {};
    const QString value = answerValue1();
    if (value.size() == 8)
        return value;
    ShowError(QStringLiteral("FEIL I: ") + QLatin1StringView(callName));
    return {};
}

} // namespace

Exchange GetValue(const QString &command, const QString &parameters)
{
    const Exchange outcome = ServerRequest(5, command, parameters, QString(), 0, QString());
    if (outcome != Exchange::Answered)
        return outcome;
    AnswerBuffers &b = answerBuffers();
    // ServerRequest cleared the buffers before the exchange, so an answer without a value leaves
    // value1 and value2 empty.
    if (b.valueText.isEmpty())
        return outcome;
    b.valueCopy = b.valueText;
    const QStringList parts = b.valueText.split(kFieldSeparator);
    // split always gives at least one part, so parts[0] exists; for "a¹b¹c" value1 is "a", value2
    // is "b", and "c" is kept only in valueCopy.
    b.value1 = parts[0];
    if (parts.size() > 1)
        b.value2 = parts[1];
    return outcome;
}

QString GetServerDate()
{
    return eightCharacters("GETDBDATSTR", "SrvGetDatStr");
}

QString GetServerTime()
{
    return eightCharacters("GETDBTIMSTR", "SrvGetTimStr");
}

QString GetStrField(const QString &table, const QString &field, double key)
{
    GetValue(QStringLiteral("GETSTRFLD"), fieldParameters(table, field, key));
    return answerValue1();
}

double GetDblField(const QString &table, const QString &field, double key)
{
    GetValue(QStringLiteral("GETDBLFLD"), fieldParameters(table, field, key));
    return LeadingNumber(answerValue1());
}

QString GetSysStr(const QString &name)
{
    GetValue(QStringLiteral("GETSYSSTR"), name);
    return answerValue1();
}

double GetSysDbl(const QString &name)
{
    GetValue(QStringLiteral("GETSYSDBL"), name);
    return LeadingNumber(answerValue1());
}

Exchange PutSysStr(const QString &name, const QString &value)
{
    return GetValue(QStringLiteral("PUTSYSSTR"), joined(name, value));
}

Exchange PutSysDbl(const QString &name, double value)
{
    QString text = GeneralNumberText(value);
    // Every comma becomes a point, so a value written as 2,5 is sent as 2.5.
    text.replace(u',', u'.');
    return GetValue(QStringLiteral("PUTSYSDBL"), joined(name, text));
}

Exchange DeleteRecord(const QString &table, double key)
{
    return GetValue(QStringLiteral("DELETERECORD"), joined(table, GeneralNumberText(key)));
}
