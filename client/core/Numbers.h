#pragma once

#include <QString>

// Decimals value that keeps every decimal typed.
inline constexpr int kAllDecimals = -1212;

// Reads a number typed with a decimal comma (a point is read as the decimal mark too). Cuts,
// without rounding, to `decimals` digits after the first comma unless decimals is kAllDecimals;
// reads from the left up to the first character that is not part of a number; 0 if none.
double ParseDecimal(const QString &text, int decimals);

// The Luhn (mod 10) check digit to append to the digits; a non-digit counts as 0.
QString LuhnCheckDigit(const QString &digits);

// Cut or padded with blanks on the right to exactly width characters.
QString PadRight(const QString &text, int width);

// Reads a number from the start of the text the way the order takers' old tools did: blanks are
// skipped first, then an optional sign, digits, a decimal point and an exponent; anything else
// ends the number. Returns 0 when no number starts the text. `consumed`, when given, receives
// the number of characters that made up the number (0 when there was none).
double LeadingNumber(const QString &text, qsizetype *consumed = nullptr);
