/*
 * Fetches and saves one record row through the server's text exchanges; both use field 0, NUMKEY,
 * as the row key.
 */
#include "Record.h"

#include "server/GenericCalls.h"

Record::Record(const char *table, std::span<const Field> fields)
    : RecordValues(fields)
    , m_table(table)
{}

Record::Fetch Record::GetRecord(double key)
{
    QString recordText;
    if (GetRecordText(tableName(), key, recordText) != Exchange::Answered)
        return Fetch::Failed;
    loadRecordText(recordText);
    // After a load, a NUMKEY of 0 means the server answered without the row.
    return number(0) == 0 ? Fetch::NotFound : Fetch::Fetched;
}

Exchange Record::Update()
{
    return Update(QString());
}

Exchange Record::Update(const QString &parameters)
{
    double key = number(0);
    const Exchange outcome = PutRecordText(tableName(), key, recordTextToSend(), parameters);
    if (outcome != Exchange::Answered)
        return outcome;
    // Only after an answer does the key the exchange left in the variable become the record's key,
    // and the changed flags get cleared.
    setKey(key);
    clearChanged();
    return outcome;
}
