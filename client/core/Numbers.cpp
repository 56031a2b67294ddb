/*
 * Reads numbers out of typed text and builds check digits and fixed-width text. ParseDecimal turns
 * a decimal comma into a point and hands the rest to LeadingNumber, which does all the reading.
 */
#include "Numbers.h"

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double LeadingNumber(const QString &text, qsizetype *consumed)
{
    if (consumed)
        *consumed = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < n && isDigit(text[i]))
        ++i;
    bool anyDigit = i > digitsFrom;
    if (i < n && text[i] == u'.') {
        const qsizetype fracFrom = ++i;
        while (i < n && isDigit(text[i]))
            ++i;
        anyDigit = anyDigit || i > fracFrom;
    }
    // A sign or a point alone is no number: "-", "." and "-." give 0, while ".5" and "5." are
    // read.
    if (!anyDigit)
        return 0;
    // An exponent counts only when digits follow it; "12E" is 12.
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    QString number = text.mid(start, i - start);
    for (QChar &c : number) {
        if (c == u'D' || c == u'd')
            c = u'E';
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return 0; // out of range of a double
    // The count starts at the text's first character, so the skipped blanks are included: "
    // 12.5kg" gives 6.
    if (consumed)
        *consumed = i;
    return value;
}

double ParseDecimal(const QString &text, int decimals)
{
    QString s = text.trimmed();
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0) {
        // Worked: "12,345" with 2 decimals is cut to "12,34" and read as 12.34; with 0 decimals it
        // becomes "12," and then "12.", which is read as 12.
        if (decimals != kAllDecimals && s.size() > comma + 1 + decimals)
            s.truncate(std::max<qsizetype>(0, comma + 1 + decimals));
        if (comma < s.size())
            s[comma] = u'.';
    }
    return LeadingNumber(s);
}

QString LuhnCheckDigit(const QString &digits)
{
    int sum = 0;
    bool doubleIt = true;
    // Doubling starts with the last digit because the check digit will stand to its right;
    // "7992739871" sums to 67 and gets 3.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int value = isDigit(digits[i]) ? digits[i].unicode() - u'0' : 0;
        if (doubleIt) {
            value *= 2;
            if (value > 9)
                value -= 9;
        }
        sum += value;
        doubleIt = !doubleIt;
    }
    const int remainder = sum % 10;
    return QString::number(remainder == 0 ? 0 : 10 - remainder);
}

QString PadRight(const QString &text, int width)
{
    if (width <= 0)
        return {};
    return text.left(width).leftJustified(width, u' ');
}
