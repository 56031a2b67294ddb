#include "Record.h"

#include "core/Numbers.h"
#include "server/GenericCalls.h"

namespace {

const QChar kSeparator(0x00B9);   // ¹
const QChar kEmptyMarker(0x00B3); // ³

} // namespace

Record::Record(const char *table, std::span<const Field> fields)
    : m_table(table)
    , m_fields(fields)
    , m_values(fields.size())
{}

void Record::ClearRecord()
{
    for (Value &v : m_values)
        v = Value();
}

void Record::clearChanged()
{
    for (Value &v : m_values)
        v.changed = false;
}

void Record::setNumber(int field, double value)
{
    m_values[field].number = value;
    m_values[field].changed = true;
}

void Record::setText(int field, const QString &value)
{
    m_values[field].text = value;
    m_values[field].changed = true;
}

QString Record::formatNumber(double value)
{
    QString s = QString::number(value, 'G', 15);
    return s.replace(u',', u'.');
}

double Record::readNumber(const QString &piece)
{
    QString s = piece;
    s.remove(u' ');
    return LeadingNumber(s);
}

QString Record::recordTextToSend() const
{
    QString out;
    for (qsizetype i = 1; i < m_values.size(); ++i) {
        const Value &v = m_values[i];
        if (v.changed) {
            if (m_fields[i].type == Type::Number) {
                out += v.number == 0 ? QString(kEmptyMarker) : formatNumber(v.number);
            } else if (v.text.isEmpty()) {
                out += kEmptyMarker;
            } else {
                // A "¹" inside a value would shift every later field on the server.
                QString t = v.text;
                out += t.remove(kSeparator);
            }
        }
        out += kSeparator;
    }
    return out;
}

void Record::loadRecordText(const QString &recordText)
{
    // Fields the answer does not reach read 0 or empty, so that a row the server did not send
    // (an empty answer) reads NUMKEY 0 even in an object that held another row before.
    const QStringList pieces = recordText.isEmpty() ? QStringList() : recordText.split(kSeparator);
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const QString piece = i < pieces.size() ? pieces[i] : QString();
        if (m_fields[i].type == Type::Number)
            m_values[i].number = readNumber(piece);
        else
            m_values[i].text = piece;
    }
}

Record::Fetch Record::GetRecord(double key)
{
    QString recordText;
    if (GetRecordText(tableName(), key, recordText) != Exchange::Answered)
        return Fetch::Failed;
    loadRecordText(recordText);
    return m_values[0].number == 0 ? Fetch::NotFound : Fetch::Fetched;
}

Exchange Record::Update()
{
    double key = m_values[0].number;
    const Exchange outcome = PutRecordText(tableName(), key, recordTextToSend());
    if (outcome != Exchange::Answered)
        return outcome;
    m_values[0].number = key;
    clearChanged();
    return outcome;
}
