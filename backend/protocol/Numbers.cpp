/*
 * Reads and writes the protocol's decimal numbers. numberPrefixLength is the one scanner.
 * parseNumber and parseWholeNumber use it to demand that the whole trimmed text is a number, and
 * leadingNumber uses it to take only the start.
 */
#include "protocol/Numbers.h"

#include <cmath>

namespace brxserver {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Length of the longest prefix of text that is a decimal number; 0 when there is none.
qsizetype numberPrefixLength(QStringView text)
{
    qsizetype i = 0;
    // An optional sign, then integer and fraction digits; "-" or "." alone has no digits and gives
    // 0, while ".5" and "5." count.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            // An "e" without digits after it is left out, so "2e" gives length 1.
            i = j;
        }
    }
    return i;
}

} // namespace

std::optional<double> parseNumber(QStringView text)
{
    text = text.trimmed();
    const qsizetype length = numberPrefixLength(text);
    // A length short of the text means characters follow the number: "3 kr" scans only "3" and is
    // refused.
    if (length == 0 || length != text.size())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text whose value overflows either fails to convert or is not finite, and both are refused.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseWholeNumber(QStringView text)
{
    const std::optional<double> value = parseNumber(text);
    constexpr double Largest = 9007199254740992.0; // 2^53
    // Past 2^53 a double skips whole numbers, so larger values are refused; "3.0" gives 3, and
    // "3.5" is refused.
    if (!value || std::trunc(*value) != *value || std::fabs(*value) > Largest)
        return std::nullopt;
    return static_cast<qint64>(*value);
}

double leadingNumber(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    text = text.sliced(start);
    const qsizetype length = numberPrefixLength(text);
    if (length == 0)
        return 0;
    const double value = text.first(length).toDouble();
    return std::isfinite(value) ? value : 0;
}

QString formatNumber(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Whole values below 1e15 print without decimals through qint64, so 42.0 gives "42".
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

qint64 cents(double amount)
{
    // llround rounds halves away from zero: -0.125 kroner gives -13 øre.
    return qint64(std::llround(amount * 100));
}

double fromCents(qint64 cents)
{
    return double(cents) / 100;
}

double roundToCents(double amount)
{
    return std::round(amount * 100) / 100;
}

} // namespace brxserver
