#pragma once

#include <QList>
#include <QString>

// Prices and totals of an order, without any widget: the order window reads its grid and check
// boxes into the plain values below, calls ComputeOrderTotals and writes the results back.
//
// Rounding is decimal-safe: a double is first taken as the decimal it stands for (its 15
// significant digits, the precision a double always holds), and that decimal is rounded in whole
// numbers, halves to the even neighbour. So 1.015 (stored as 1.01499999...) rounds to 1.02 like
// the decimal it is, and 0.125 to 0.12. The sums of line amounts are kept in whole hundredths,
// where adding is exact.

// The value rounded to whole hundredths, halves to the even neighbour, as a count of hundredths.
qint64 ToHundredths(double value);

// The value rounded to 2 decimals, halves to the even neighbour (0.125 -> 0.12, 0.135 -> 0.14).
double Round2(double value);

// The value rounded to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double Round0(double value);

// An amount as the total labels show it, "###,##0.00" in Norwegian form whatever the machine's
// locale: a no-break space (U+00A0) between thousands, a decimal comma, two decimals, "-" before
// a negative amount (1234.5 -> "1 234,50", -0.5 -> "-0,50").
QString AmountText(double value);

// A line amount as the "Sum" cell shows it: general number form (no fixed decimals, no thousands
// separator) with a decimal comma (241.65 -> "241,65", 268.5 -> "268,5", 100 -> "100").
QString GridAmountText(double value);

// True when the department's display text ends in "(Kampanje)": the server marks a department
// whose promotion prices are on that way.
bool IsPromotionDepartment(const QString &depaText);

// The alternative prices a line carries from the merchandise register.
struct LinePrices
{
    double day = 0;
    double promotion = 0;
    double night = 0;
    double morning = 0;
    double takeout = 0;
};

// Which of the alternative prices applies; the values are the grid's column numbers.
enum class PriceColumn { Day = 12, Promotion = 13, Night = 14, Morning = 15, Takeout = 16 };

// What decides the price class of the whole order.
struct PriceClass
{
    bool takeout = false;   // "Hentes" ticked
    bool night = false;     // the server said night prices apply
    bool morning = false;   // the server said morning prices apply
    bool promotion = false; // the chosen department runs its promotion prices
};

// The first rule that holds: take-out, night, morning, promotion, else the day price. A special
// price of 0 means the merchandise has no such price, so the next rule is tried.
PriceColumn ChoosePriceColumn(const PriceClass &priceClass, const LinePrices &prices);
double PriceIn(PriceColumn column, const LinePrices &prices);

// A line's amount: price times quantity, less the line discount percent, each step rounded to 2
// decimals. The same rule gives the "Sum" cell and the LINETOT sent with the line, so the two
// always agree.
double LineAmount(double price, double quantity, double lineDiscPercent);

// One grid line as the totals need it. Cells that hold no number are read as 0 by the caller.
struct OrderTotalsLine
{
    QString mercNo;             // column 1: number, "$1"/"$2" choice line, "*" free text, or empty
    double price = 0;           // column 4: price in use, kept when the quantity is 0 or less
    double lineDiscPercent = 0; // column 5
    double quantity = 0;        // column 6
    bool halfTax = false;       // column 8 is "T"
    bool discountable = false;  // column 9 is "T"
    LinePrices prices;          // columns 12 to 16
};

// The order-level inputs.
struct OrderTotalsInput
{
    QList<OrderTotalsLine> lines; // the grid's lines in order, header row left out
    bool takeout = false;         // chkTakeout ticked
    bool drivChgTicked = false;   // chkDrivChg ticked
    double orderDiscPercent = 0;  // tdbnDiscount
    QString depaText;             // the selected department's text; empty when none is selected
    bool isNight = false;         // IsNight
    bool isMorning = false;       // IsMorning
    double defaultDrivChg = 0;    // DefaultDrivChg
};

// What a line gets written back. Lines with an empty column 1 (the entry line) are left alone:
// `priced` is false and the grid keeps their columns 4 and 7 as they are.
struct OrderTotalsLineResult
{
    bool priced = false;
    double price = 0;  // new column 4
    double amount = 0; // line amount after the line discount, before the order discount
    QString sumText;   // new column 7
};

struct OrderTotals
{
    QList<OrderTotalsLineResult> lines; // one per input line, same order
    double mercAmtF = 0;                // full-rate merchandise after the order discount
    double mercAmtH = 0;                // half-rate merchandise after the order discount
    double discAmt = 0;                 // sum of the lines' order discounts
    double drivChg = 0;
    double roundAmt = 0; // what the rounding to whole units added (negative: took away)
    double totAmt = 0;   // whole units
    bool lineDiscUsed = false;
    // The five labels: merchandise before the order discount, drive charge, discount, rounding,
    // total.
    QString mercTotText;
    QString drivChgText;
    QString discountText;
    QString roundText;
    QString totalText;
};

// Prices every line and computes the totals from scratch; nothing carries over between calls.
OrderTotals ComputeOrderTotals(const OrderTotalsInput &input);
