#include "ValueCalls.h"

#include "AnswerBuffers.h"
#include "NumberText.h"
#include "ServerRequest.h"

#include "common/Messages.h"
#include "common/Numbers.h"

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
QString eightCharacters(const char *command, const char *callName)
{
    GetValue(QString::fromLatin1(command), QString());
    const QString value = answerValue1();
    if (value.size() == 8)
        return value;
    ShowError(QStringLiteral("FEIL I: ") + QLatin1StringView(callName));
    return {};
}

} // namespace

void GetValue(const QString &command, const QString &parameters)
{
    if (!ServerRequest(5, command, parameters, QString(), 0, QString()))
        return;
    AnswerBuffers &b = answerBuffers();
    if (b.valueText.isEmpty())
        return;
    b.valueCopy = b.valueText;
    const QStringList parts = b.valueText.split(kFieldSeparator);
    b.value1 = parts[0];
    if (parts.size() > 1)
        b.value2 = parts[1];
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

void PutSysStr(const QString &name, const QString &value)
{
    GetValue(QStringLiteral("PUTSYSSTR"), joined(name, value));
}

void PutSysDbl(const QString &name, double value)
{
    QString text = GeneralNumberText(value);
    text.replace(u',', u'.');
    GetValue(QStringLiteral("PUTSYSDBL"), joined(name, text));
}

void DeleteRecord(const QString &table, double key)
{
    GetValue(QStringLiteral("DELETERECORD"), joined(table, GeneralNumberText(key)));
}
