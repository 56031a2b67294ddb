#pragma once

#include "core/OrderValue.h"

#include <QString>

// Order lines as the order window's tests and the order value's tests build them: a one-size
// merchandise line the way the merchandise register fills it, a choice line and a free-text
// line the way the window makes them.

// Merchandise `number` named "Vare <number>": quantity 1, full rate, discountable, group 3, key
// "4<number>", the day price `price` and no other price. The price in use is left for the
// totals to choose.
inline OrderValueLine MercLine(const QString &number, double price)
{
    OrderValueLine line;
    line.MercNo = number;
    line.Name = QStringLiteral("Vare ") + number;
    line.Qty = 1;
    line.Discountable = true;
    line.MGroupKey = 3;
    line.MercKey = QString(QStringLiteral("4") + number).toDouble();
    line.DayPrice = price;
    return line;
}

// A choice line ("$1") or a free-text line ("*"): no merchandise behind it, nothing to pay.
inline OrderValueLine MarkerLine(const QString &marker, const QString &text)
{
    OrderValueLine line;
    line.MercNo = marker;
    line.Name = text;
    line.MGroupKey = -1;
    line.MercKey = -1;
    return line;
}
