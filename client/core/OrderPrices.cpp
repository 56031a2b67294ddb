/*
 * Turns an order's grid values into prices and totals. All rounding goes through scaledRound,
 * which rounds the decimal a double prints as to 15 significant digits; ToHundredths, Round2 and
 * Round0 wrap it. ComputeOrderTotals prices each line through ChoosePriceColumn, PriceIn and
 * LineAmount, keeps the sums in integer hundredths and formats the labels with AmountText.
 */
#include "OrderPrices.h"

#include <charconv>
#include <cmath>

#include "NumberText.h"

namespace {

constexpr qint64 pow10(int n)
{
    qint64 result = 1;
    while (n-- > 0)
        result *= 10;
    return result;
}

// Beyond this size a double holds no fractions worth rounding, and scaled values could overflow.
constexpr double kLargest = 1e15;

// The value times 10^decimals, rounded to a whole number with halves to the even neighbour,
// working on the value's 15 significant decimal digits.
qint64 scaledRound(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0)
        return 0;
    if (std::fabs(value) >= kLargest)
        return qint64(std::nearbyint(value * double(pow10(decimals))));

    // "d.dddddddddddddde+XX": 15 significant digits, the value's decimal as printed.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // Gathering the digits with the point skipped gives a whole number below 1e15; the exponent is
    // read after the "e", past a "+", and from_chars takes a "-" itself.
    qint64 digits = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    }
    int exponent = 0;
    if (p < res.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exponent);

    // value = digits * 10^(exponent - 14); scaled = digits * 10^shift.
    const int shift = exponent - 14 + decimals;
    qint64 scaled = 0;
    if (shift >= 0) {
        scaled = digits * pow10(shift); // shift is small here: |value| < 1e15
    } else if (-shift <= 16) {
        // Worked: 1.015 prints as 1.01500000000000e+00, so shift is -12; dividing by 10^12 leaves
        // 101 and a rest of exactly half, and 101 is odd, giving 102. 0.125 leaves 12 and a half,
        // which stays 12.
        const qint64 divisor = pow10(-shift);
        scaled = digits / divisor;
        const qint64 rest = digits % divisor;
        const qint64 twice = rest * 2;
        if (twice > divisor || (twice == divisor && (scaled % 2) != 0))
            ++scaled;
    } // else: far below half a unit, 0
    // The magnitude is what was rounded, so halves go to the even neighbour for negative values
    // too: -1.015 gives -102 just as 1.015 gives 102.
    return negative ? -scaled : scaled;
}

} // namespace

qint64 ToHundredths(double value)
{
    return scaledRound(value, 2);
}

double Round2(double value)
{
    if (!std::isfinite(value))
        return value;
    // Integer division by 100 in doubles is correctly rounded: the nearest double to the decimal.
    return double(scaledRound(value, 2)) / 100.0;
}

double Round0(double value)
{
    if (!std::isfinite(value))
        return value;
    return double(scaledRound(value, 0));
}

QString AmountText(double value)
{
    const qint64 hundredths = ToHundredths(value);
    // The text is built from whole hundredths, so no double is formatted, and the sign appears
    // only for a rounded amount below 0: -0.004 shows as "0,00".
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    const QString whole = QString::number(magnitude / 100);
    QString text;
    if (hundredths < 0)
        text += QLatin1Char('-');
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A no-break space goes before each digit that starts a group of three reaching the end:
        // "1234" gets one before the "2".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += QChar(0x00A0);
        text += whole.at(i);
    }
    const qint64 cents = magnitude % 100;
    text += QLatin1Char(',');
    text += QLatin1Char(char('0' + cents / 10));
    text += QLatin1Char(char('0' + cents % 10));
    return text;
}

QString GridAmountText(double value)
{
    QString text = GeneralNumberText(value);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool IsPromotionDepartment(const QString &depaText)
{
    return depaText.endsWith(QLatin1String("(Kampanje)"), Qt::CaseSensitive);
}

PriceColumn ChoosePriceColumn(const PriceClass &priceClass, const LinePrices &prices)
{
    // The tests run in the rule's priority, and a 0 in the chosen column lets the next rule try,
    // so a take-out order without a take-out price can still get the night price.
    if (priceClass.takeout && prices.takeout != 0)
        return PriceColumn::Takeout;
    if (priceClass.night && prices.night != 0)
        return PriceColumn::Night;
    if (priceClass.morning && prices.morning != 0)
        return PriceColumn::Morning;
    if (priceClass.promotion && prices.promotion != 0)
        return PriceColumn::Promotion;
    return PriceColumn::Day;
}

double PriceIn(PriceColumn column, const LinePrices &prices)
{
    switch (column) {
    case PriceColumn::Takeout:
        return prices.takeout;
    case PriceColumn::Night:
        return prices.night;
    case PriceColumn::Morning:
        return prices.morning;
    case PriceColumn::Promotion:
        return prices.promotion;
    case PriceColumn::Day:
        break;
    }
    return prices.day;
}

double LineAmount(double price, double quantity, double lineDiscPercent)
{
    // Worked: price 89.5 and quantity 3 give 268.5; a 10 percent line discount takes 26.85 off
    // that rounded amount, giving 241.65.
    const double amount = Round2(price * quantity);
    if (lineDiscPercent == 0)
        return amount;
    return Round2(amount - amount * lineDiscPercent / 100);
}

OrderTotals ComputeOrderTotals(const OrderTotalsInput &input)
{
    OrderTotals totals;
    const PriceClass priceClass{
        input.takeout, input.isNight, input.isMorning, IsPromotionDepartment(input.depaText)};
    totals.drivChg = input.drivChgTicked ? input.defaultDrivChg : 0;

    // Line amounts and discounts are whole hundredths after rounding; summing them as integers
    // keeps the totals exact however many lines there are.
    qint64 mercF = 0;
    qint64 mercH = 0;
    qint64 disc = 0;
    totals.lines.reserve(input.lines.size());
    for (const OrderTotalsLine &line : input.lines) {
        OrderTotalsLineResult result;
        result.price = line.price;
        // A line with a blank merchandise number is passed back unpriced and adds nothing to the
        // sums.
        if (line.mercNo.trimmed().isEmpty()) {
            totals.lines.append(result);
            continue;
        }
        result.priced = true;
        if (line.quantity > 0)
            result.price = PriceIn(ChoosePriceColumn(priceClass, line.prices), line.prices);
        const double amount = LineAmount(result.price, line.quantity, line.lineDiscPercent);
        if (line.lineDiscPercent != 0)
            totals.lineDiscUsed = true;
        qint64 d = 0;
        if (line.discountable && input.orderDiscPercent > 0) {
            // The order discount is rounded per line: 10 percent of 241.65 is 24.165, which rounds
            // to 24.16 because 2416 is even, and 217.49 goes into the line's tax sum.
            d = ToHundredths(input.orderDiscPercent * amount / 100);
            disc += d;
        }
        result.amount = amount;
        result.sumText = GridAmountText(amount);
        (line.halfTax ? mercH : mercF) += ToHundredths(amount) - d;
        totals.lines.append(result);
    }

    totals.mercAmtF = double(mercF) / 100.0;
    totals.mercAmtH = double(mercH) / 100.0;
    totals.discAmt = double(disc) / 100.0;
    // Worked: 217.49 of merchandise and a drive charge of 50 give 267.49, a total of 267 and a
    // rounding of -0.49.
    const double t = totals.mercAmtH + totals.mercAmtF + totals.drivChg;
    totals.totAmt = Round0(t);
    totals.roundAmt = Round2(totals.totAmt - t);

    // The discounts are added back here so that the merchandise label shows the amount before the
    // order discount.
    totals.mercTotText = AmountText(double(mercH + mercF + disc) / 100.0);
    totals.drivChgText = AmountText(totals.drivChg);
    totals.discountText = AmountText(totals.discAmt);
    totals.roundText = AmountText(totals.roundAmt);
    totals.totalText = AmountText(totals.totAmt);
    return totals;
}
