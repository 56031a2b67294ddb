/*
 * Trims each part, drops the empty ones, and joins the rest with single blanks.
 */
#include "protocol/Joined.h"

namespace brxserver {

QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        const QString text = part.trimmed();
        if (!text.isEmpty())
            kept << text;
    }
    return kept.join(u' ');
}

} // namespace brxserver
