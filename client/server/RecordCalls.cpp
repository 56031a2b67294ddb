#include "RecordCalls.h"

#include "AnswerBuffers.h"
#include "ServerRequest.h"

#include "common/Numbers.h"

QString GetRecordText(const QString &table, double key)
{
    if (!ServerRequest(6, QString(), QString(), table, key, QString()))
        return {};
    return answerRecordText();
}

void PutRecordText(const QString &table, double &key, const QString &record)
{
    const bool wasNew = key == 0;
    if (!ServerRequest(7, QString(), QString(), table, key, record))
        return;
    if (wasNew && answerRows().size() == 1)
        key = LeadingNumber(answerRows().first());
}

void RequestReportExchange(const QString &command, const QString &parameters)
{
    ServerRequest(8, command, parameters, QString(), 0, QString());
}
