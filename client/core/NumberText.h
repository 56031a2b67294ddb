#pragma once

#include <QString>

// A number the way requests carry it: decimal digits, "-" when negative, no thousands
// separators, no decimal part for whole numbers, "." as decimal mark whatever the locale, at
// most 15 significant digits (12.5 -> "12.5", 17 -> "17", -3 -> "-3", 1e20 -> "1E+20").
QString GeneralNumberText(double value);
