#include "commands/Parameters.h"

#include "protocol/Separators.h"

namespace brxserver {

std::optional<QStringList> splitParameters(QStringView parameters, qsizetype count)
{
    if (parameters.count(FieldSeparator) != count - 1)
        return std::nullopt;
    QStringList parts;
    for (const QStringView part : parameters.split(FieldSeparator))
        parts.append(part.toString());
    return parts;
}

} // namespace brxserver
