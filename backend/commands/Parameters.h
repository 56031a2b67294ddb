#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace brxserver {

// The parameter text of a command split at "¹" into exactly `count` parts; nothing when it has
// another number of parts (a value holding "¹" where one value is expected).
std::optional<QStringList> splitParameters(QStringView parameters, qsizetype count);

// A parameter text cannot carry "'" or "\": the client sends "´" and "/" in their place, while
// record texts keep them. A stored text is compared with a parameter only after both are made
// alike by this.
QString asParameterText(QString text);
// The same for a text column in SQL: `expression` wrapped so that the database makes the same
// replacements, for comparing stored texts with a parameter where they are kept.
QString asParameterTextSql(const QString &expression);
// Whether `text` holds a character that may stand for another in a parameter ("´" or "/"), so
// that a stored text equal to it after asParameterText() may differ from it as stored.
bool mayStandForOther(QStringView text);

} // namespace brxserver
