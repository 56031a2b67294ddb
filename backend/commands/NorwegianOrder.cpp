#include "commands/NorwegianOrder.h"

#include <QCollator>
#include <QLocale>

namespace brxserver {

QCollatorSortKey norwegianSortKey(const QString &text)
{
    // One collator per worker thread: a collator serves one thread at a time, and making one
    // for every request costs more than a short list's sorting.
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.sortKey(text);
}

} // namespace brxserver
