/*
 * Turns record fetch, record save and report requests into ServerRequest calls of kinds 6, 7 and
 * 8.
 */
#include "RecordCalls.h"

#include "ServerRequest.h"

#include "core/AnswerBuffers.h"

#include "core/Numbers.h"

Exchange GetRecordText(const QString &table, double key, QString &record)
{
    const Exchange outcome = ServerRequest(6, QString(), QString(), table, key, QString());
    record = outcome == Exchange::Answered ? answerRecordText() : QString();
    return outcome;
}

Exchange
PutRecordText(const QString &table, double &key, const QString &record, const QString &parameters)
{
    // The key is tested before the exchange, so only a save of a new row can take a key from the
    // answer.
    const bool wasNew = key == 0;
    const Exchange outcome = ServerRequest(7, QString(), parameters, table, key, record);
    // For example, a single answer row "1234" makes the key 1234.
    if (outcome == Exchange::Answered && wasNew && answerRows().size() == 1)
        key = LeadingNumber(answerRows().first());
    return outcome;
}

Exchange RequestReportExchange(const QString &command, const QString &parameters)
{
    return ServerRequest(8, command, parameters, QString(), 0, QString());
}
