#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace brxserver {

// Numbers travel in the general decimal form: "-" before a negative number, "." as the decimal
// point, no thousands separators, no decimals for a whole number.

// A number written that way (surrounding blanks and an exponent allowed); nothing else is
// accepted, so "12,5", "1e999" or "abc" give no value.
std::optional<double> parseNumber(QStringView text);

// A number that must be whole and small enough to be held exactly by a double (keys, counts).
std::optional<qint64> parseWholeNumber(QStringView text);

// The numeric value of the number at the start of a text, as the client reads numbers from
// answers: blanks before it are skipped, reading stops at the first character that cannot
// continue it, and a text that does not begin with a number is 0.
double leadingNumber(QStringView text);

// The general decimal form, up to 15 significant digits.
QString formatNumber(double value);

// Money is stored in kroner as a double but added up in whole øre, so that long sums never
// drift: an amount to øre, halves away from zero, and back.
qint64 cents(double amount);
double fromCents(qint64 cents);
// An amount in kroner rounded to whole øre, halves away from zero, kept as a double.
double roundToCents(double amount);

} // namespace brxserver
