#pragma once

#include <QStringList>
#include <QStringView>

#include <optional>

namespace brxserver {

// The parameter text of a command split at "¹" into exactly `count` parts; nothing when it has
// another number of parts (a value holding "¹" where one value is expected).
std::optional<QStringList> splitParameters(QStringView parameters, qsizetype count);

} // namespace brxserver
