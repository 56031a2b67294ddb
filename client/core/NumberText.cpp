#include "NumberText.h"

#include <cmath>

QString GeneralNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also -0
    // Whole numbers below 15 digits are written digit for digit; the rest in general form with
    // 15 significant digits and a capital exponent letter.
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15).toUpper();
}
