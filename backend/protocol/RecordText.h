#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace brxserver {

// One value of a record text that the client saves.
struct RecordValue
{
    enum Kind { Leave, Clear, Set };
    Kind kind = Leave; // empty: keep the stored value; "³": store the empty text or 0
    QString text;      // the value when kind is Set
};

// Splits a saved record text: exactly `count` values, each followed by "¹". Any other shape (a
// value holding "¹", a missing last separator) is no record text.
std::optional<QList<RecordValue>> splitRecordText(QStringView text, qsizetype count);

// The record text of a fetch: every value followed by "¹".
QString joinRecordText(const QStringList &values);

} // namespace brxserver
