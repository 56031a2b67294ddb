/*
 * Converts between a list of values and the record text in which each value ends with the field
 * separator. Splitting also classifies each piece as leave, clear or set.
 */
#include "protocol/RecordText.h"

#include "protocol/Separators.h"

namespace brxserver {

std::optional<QList<RecordValue>> splitRecordText(QStringView text, qsizetype count)
{
    // With the separator count and the final separator checked first, the loop's indexOf always
    // finds one. With count 2, "a¹³¹" gives Set "a" and Clear.
    if (text.count(FieldSeparator) != count || (count > 0 && !text.endsWith(FieldSeparator))
        || (count == 0 && !text.isEmpty()))
        return std::nullopt;
    QList<RecordValue> values;
    values.reserve(count);
    qsizetype start = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype end = text.indexOf(FieldSeparator, start);
        const QStringView piece = text.sliced(start, end - start);
        if (piece.isEmpty())
            values.append(RecordValue{RecordValue::Leave, {}});
        else if (piece.size() == 1 && piece[0] == EmptyMarker)
            values.append(RecordValue{RecordValue::Clear, {}});
        else
            values.append(RecordValue{RecordValue::Set, piece.toString()});
        start = end + 1;
    }
    return values;
}

QString joinRecordText(const QStringList &values)
{
    QString text;
    for (const QString &v : values)
        text += v + FieldSeparator;
    return text;
}

} // namespace brxserver
