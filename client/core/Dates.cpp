/*
 * Converts between QDate and "yyyymmdd" text, and reorders such text as "dd.mm.yyyy" for display.
 */
#include "Dates.h"

QDate DateFromYmd(const QString &text)
{
    if (text.size() != 8)
        return kZeroDate;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return QDate(1900, 1, 1);
    }
    // A date that does not exist also fails here: "20240230" makes an invalid QDate and gives 1
    // January 1900.
    const QDate date(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    // The oldest date the registers ever held is year 100.
    if (!date.isValid() || date.year() < 100)
        return QDate(1900, 1, 1);
    return date;
}

QString DateToYmd(const QDate &value)
{
    if (!value.isValid() || value == kZeroDate)
        return {};
    return value.toString(u"yyyyMMdd");
}

QString YmdToDisplay(const QString &text)
{
    if (text.size() != 8)
        return {};
    return text.mid(6, 2) + u'.' + text.mid(4, 2) + u'.' + text.left(4);
}
