#include "RecordValues.h"

#include "Numbers.h"

namespace {

const QChar kSeparator(0x00B9);   // ¹
const QChar kEmptyMarker(0x00B3); // ³

} // namespace

RecordValues::RecordValues(std::span<const Field> fields)
    : m_fields(fields)
    , m_values(fields.size())
{}

void RecordValues::ClearRecord()
{
    for (Value &v : m_values)
        v = Value();
}

void RecordValues::clearChanged()
{
    for (Value &v : m_values)
        v.changed = false;
}

void RecordValues::setNumber(int field, double value)
{
    m_values[field].number = value;
    m_values[field].changed = true;
}

void RecordValues::setText(int field, const QString &value)
{
    m_values[field].text = value;
    m_values[field].changed = true;
}

QString RecordValues::formatNumber(double value)
{
    QString s = QString::number(value, 'G', 15);
    return s.replace(u',', u'.');
}

double RecordValues::readNumber(const QString &piece)
{
    QString s = piece;
    s.remove(u' ');
    return LeadingNumber(s);
}

QString RecordValues::recordTextToSend() const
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

void RecordValues::loadRecordText(const QString &recordText)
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
