/*
 * Checks the order pricing helpers: rounding half to even to hundredths and to whole units, amount
 * text for labels and for the grid, the promotion department test, the choice of price column, and
 * full order totals. Tables drive the small helpers. The totals rows build an OrderTotalsInput
 * from dayLine and zeroLine lines and compare every amount, label and line sum that
 * ComputeOrderTotals returns. lineResults and departmentReprices follow single orders, and the
 * second feeds one run's written-back price into the next.
 */
#include "core/OrderPrices.h"

#include <cmath>

#include <QLocale>
#include <QTest>

// Registering these lets QTest hold them in data columns and QFETCH read them back.
Q_DECLARE_METATYPE(PriceClass)
Q_DECLARE_METATYPE(PriceColumn)
Q_DECLARE_METATYPE(OrderTotalsInput)

namespace {

// A merchandise line priced at the day price only.
OrderTotalsLine dayLine(double dayPrice,
                        double quantity,
                        double lineDiscPercent = 0,
                        bool discountable = true,
                        bool halfTax = false)
{
    OrderTotalsLine line;
    // Any non-blank merchandise number will do; a blank one makes the line an unpriced entry line,
    // as lineResults shows.
    line.mercNo = QStringLiteral("12");
    line.quantity = quantity;
    line.lineDiscPercent = lineDiscPercent;
    line.discountable = discountable;
    line.halfTax = halfTax;
    // The other price columns stay 0, so ChoosePriceColumn falls back to day whatever the price
    // class.
    line.prices.day = dayPrice;
    return line;
}

// A line as the grid holds a choice, free-text or refused line: everything numeric 0.
OrderTotalsLine zeroLine(const QString &mercNo)
{
    OrderTotalsLine line;
    line.mercNo = mercNo;
    return line;
}

// The separator AmountText puts between groups of three digits.
const QString nbsp(QChar(0x00A0));

} // namespace

class tst_OrderPrices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void round2_data();
    void round2();
    void round0_data();
    void round0();
    void amountText_data();
    void amountText();
    void gridAmountText_data();
    void gridAmountText();
    void promotionDepartment_data();
    void promotionDepartment();
    void priceColumn_data();
    void priceColumn();
    void totals_data();
    void totals();
    void lineResults();
    void departmentReprices();
};

// This runs once before every slot, so all rows see a default locale whose separators differ from
// the expected ones.
void tst_OrderPrices::initTestCase()
{
    // Amounts must come out Norwegian whatever the machine is set to: a point for decimals and a
    // comma between thousands here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_OrderPrices::round2_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("half goes to even, down") << 0.125 << 0.12;
    QTest::newRow("half goes to even, up") << 0.135 << 0.14;
    QTest::newRow("stored below the half, decimal half up") << 1.015 << 1.02;
    QTest::newRow("stored below the half, decimal half up 2") << 2.675 << 2.68;
    QTest::newRow("stored above the half, decimal half down") << 8.345 << 8.34;
    QTest::newRow("stored below the half, even is down") << 1.005 << 1.0;
    // 268.50 - 26.85 = 241.65, the line amount that totals_data uses again.
    QTest::newRow("line discount of 10 %") << 268.5 - 268.5 * 10 / 100 << 241.65;
    // 15 % of 241.65 is 36.2475, which is not a half, so it simply goes to the nearest 36.25.
    QTest::newRow("order discount 15 % of 241.65") << 15 * 241.65 / 100 << 36.25;
    QTest::newRow("not a half") << 0.126 << 0.13;
    QTest::newRow("just below half a hundredth") << 0.004999 << 0.0;
    QTest::newRow("half a hundredth to 0") << 0.005 << 0.0;
    QTest::newRow("half a hundredth up") << 0.015 << 0.02;
    QTest::newRow("negative half to even") << -0.125 << -0.12;
    QTest::newRow("negative stored below the half") << -1.015 << -1.02;
    QTest::newRow("negative to zero is zero") << -0.001 << 0.0;
    QTest::newRow("large amount") << 1234567.885 << 1234567.88;
    QTest::newRow("whole") << 200.0 << 200.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << 0.3;
}

void tst_OrderPrices::round2()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(Round2(value), expected);
    // Bit for bit: the nearest double to the decimal, so sums and comparisons hold.
    QVERIFY2(Round2(value) == expected, qPrintable(QString::number(Round2(value), 'g', 17)));
    // ToHundredths gives the rounded amount as a whole count of hundredths, for example 0.135 ->
    // 0.14 -> 14.
    QCOMPARE(ToHundredths(value), qint64(std::llround(expected * 100)));
}

// Round0 goes half to even to whole units: 199.50 to 200 and 198.50 to 198. A sum a hair below
// 199.5 (100.1 + 99.4 - 1e-13) still counts as the half and goes to 200.
void tst_OrderPrices::round0_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.5 down to even") << 2.5 << 2.0;
    QTest::newRow("3.5 up to even") << 3.5 << 4.0;
    QTest::newRow("199.50 up") << 199.5 << 200.0;
    QTest::newRow("198.50 down") << 198.5 << 198.0;
    QTest::newRow("199.49 down") << 199.49 << 199.0;
    QTest::newRow("199.51 up") << 199.51 << 200.0;
    QTest::newRow("0.5 to zero") << 0.5 << 0.0;
    QTest::newRow("negative half to even") << -2.5 << -2.0;
    QTest::newRow("negative half to even, away") << -3.5 << -4.0;
    QTest::newRow("stored just below a half") << 100.1 + 99.4 - 1e-13 << 200.0;
}

void tst_OrderPrices::round0()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(Round0(value), expected);
}

// Labels always show two decimals after a comma, with thousands grouped, after rounding half to
// even. So 999.995 carries to 1 000,00, and -0.001 loses its minus once it rounds to zero.
void tst_OrderPrices::amountText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0,00";
    QTest::newRow("two decimals") << 241.65 << "241,65";
    QTest::newRow("one decimal padded") << 0.5 << "0,50";
    QTest::newRow("whole") << 999.0 << "999,00";
    QTest::newRow("thousand") << 1000.0 << QString("1" + nbsp + "000,00");
    QTest::newRow("thousands") << 1234.5 << QString("1" + nbsp + "234,50");
    QTest::newRow("millions") << 1234567.891 << QString("1" + nbsp + "234" + nbsp + "567,89");
    QTest::newRow("negative") << -0.5 << "-0,50";
    QTest::newRow("negative thousands") << -1234.5 << QString("-1" + nbsp + "234,50");
    QTest::newRow("half to even carries") << 999.995 << QString("1" + nbsp + "000,00");
    QTest::newRow("half to even") << 0.125 << "0,12";
    QTest::newRow("no negative zero") << -0.001 << "0,00";
}

void tst_OrderPrices::amountText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(AmountText(value), expected);
}

// Grid text drops trailing zeros and never groups thousands.
void tst_OrderPrices::gridAmountText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two decimals") << 241.65 << "241,65";
    QTest::newRow("one decimal") << 268.5 << "268,5";
    QTest::newRow("whole") << 100.0 << "100";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative") << -12.5 << "-12,5";
    QTest::newRow("thousands without separator") << 12345.6 << "12345,6";
}

void tst_OrderPrices::gridAmountText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(GridAmountText(value), expected);
}

// The mark must end the text exactly, in the same case, with nothing after it, not even a blank.
void tst_OrderPrices::promotionDepartment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("promotion") << "Sentrum (Kampanje)" << true;
    QTest::newRow("just the mark") << "(Kampanje)" << true;
    QTest::newRow("plain") << "Sentrum" << false;
    QTest::newRow("none selected") << "" << false;
    QTest::newRow("other case") << "Sentrum (kampanje)" << false;
    QTest::newRow("blank after the mark") << "Sentrum (Kampanje) " << false;
    QTest::newRow("mark in the middle") << "(Kampanje) Sentrum" << false;
    QTest::newRow("mark cut short") << "Sentrum Kampanje)" << false;
}

void tst_OrderPrices::promotionDepartment()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsPromotionDepartment(text), expected);
}

// Columns are tried in the order take-out, night, morning, promotion. The first whose class flag
// is on and whose line price is non-zero wins, and day is the fallback.
void tst_OrderPrices::priceColumn_data()
{
    QTest::addColumn<PriceClass>("priceClass");
    QTest::addColumn<LinePrices>("prices");
    QTest::addColumn<PriceColumn>("expected");

    const LinePrices all{100, 90, 120, 80, 95};
    // Copies all with one column zeroed, chosen by pointer to member, to show the fall to the next
    // column.
    auto without = [&](double LinePrices::*price) {
        LinePrices p = all;
        p.*price = 0;
        return p;
    };
    const LinePrices dayOnly{100, 0, 0, 0, 0};
    // takeout, night, morning, promotion
    const PriceClass none{false, false, false, false};
    const PriceClass takeout{true, false, false, false};
    const PriceClass night{false, true, false, false};
    const PriceClass morning{false, false, true, false};
    const PriceClass promo{false, false, false, true};
    const PriceClass everything{true, true, true, true};

    QTest::newRow("day") << none << all << PriceColumn::Day;
    QTest::newRow("take-out") << takeout << all << PriceColumn::Takeout;
    QTest::newRow("night") << night << all << PriceColumn::Night;
    QTest::newRow("morning") << morning << all << PriceColumn::Morning;
    QTest::newRow("promotion") << promo << all << PriceColumn::Promotion;
    QTest::newRow("take-out without price") << takeout << dayOnly << PriceColumn::Day;
    QTest::newRow("night without price") << night << dayOnly << PriceColumn::Day;
    QTest::newRow("morning without price") << morning << dayOnly << PriceColumn::Day;
    QTest::newRow("promotion without price") << promo << dayOnly << PriceColumn::Day;
    QTest::newRow("take-out beats night")
        << PriceClass{true, true, false, false} << all << PriceColumn::Takeout;
    QTest::newRow("night beats morning")
        << PriceClass{false, true, true, false} << all << PriceColumn::Night;
    QTest::newRow("morning beats promotion")
        << PriceClass{false, false, true, true} << all << PriceColumn::Morning;
    QTest::newRow("all on: take-out") << everything << all << PriceColumn::Takeout;
    QTest::newRow("all on, no take-out price: night")
        << everything << without(&LinePrices::takeout) << PriceColumn::Night;
    LinePrices noTakeoutNight = without(&LinePrices::takeout);
    noTakeoutNight.night = 0;
    QTest::newRow("all on, no take-out or night price: morning")
        << everything << noTakeoutNight << PriceColumn::Morning;
    LinePrices promoOnly = noTakeoutNight;
    promoOnly.morning = 0;
    QTest::newRow("all on, only a promotion price")
        << everything << promoOnly << PriceColumn::Promotion;
    QTest::newRow("all on, only a day price") << everything << dayOnly << PriceColumn::Day;
    QTest::newRow("take-out in the morning, no take-out price")
        << PriceClass{true, false, true, false} << without(&LinePrices::takeout)
        << PriceColumn::Morning;
    QTest::newRow("take-out at a promotion, no take-out price")
        << PriceClass{true, false, false, true} << without(&LinePrices::takeout)
        << PriceColumn::Promotion;
    QTest::newRow("night price without night")
        << none << without(&LinePrices::day) << PriceColumn::Day;
}

void tst_OrderPrices::priceColumn()
{
    QFETCH(PriceClass, priceClass);
    QFETCH(LinePrices, prices);
    QFETCH(PriceColumn, expected);
    QCOMPARE(ChoosePriceColumn(priceClass, prices), expected);
    // This relies on PriceColumn's values 12 to 15 meaning day, promotion, night and morning; any
    // other value is read as take-out.
    const double expectedPrice = int(expected) == 12   ? prices.day
                                 : int(expected) == 13 ? prices.promotion
                                 : int(expected) == 14 ? prices.night
                                 : int(expected) == 15 ? prices.morning
                                                       : prices.takeout;
    QCOMPARE(PriceIn(expected, prices), expectedPrice);
}

// Lines without halfTax sum into mercAmtF and lines with it into mercAmtH, both after discounts.
// The merchandise label shows the sum before the order discount. totAmt is mercAmtF + mercAmtH +
// drive charge, put through Round0, and roundAmt is totAmt less that unrounded sum.
void tst_OrderPrices::totals_data()
{
    QTest::addColumn<OrderTotalsInput>("input");
    QTest::addColumn<double>("mercAmtF");
    QTest::addColumn<double>("mercAmtH");
    QTest::addColumn<double>("discAmt");
    QTest::addColumn<double>("drivChg");
    QTest::addColumn<double>("roundAmt");
    QTest::addColumn<double>("totAmt");
    QTest::addColumn<bool>("lineDiscUsed");
    // The five labels: merchandise, drive charge, discount, rounding, total.
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("sums");

    {
        // 89.50 x 3 = 268.50, less 10 % = 241.65; 15 % order discount round2(36.2475) = 36.25.
        OrderTotalsInput in;
        in.lines = {dayLine(89.5, 3, 10)};
        in.orderDiscPercent = 15;
        // 241.65 - 36.25 = 205.40, and Round0 gives 205, so roundAmt is -0.40.
        QTest::newRow("line and order discount")
            << in << 205.40 << 0.0 << 36.25 << 0.0 << -0.40 << 205.0 << true
            << QStringList{"241,65", "0,00", "36,25", "-0,40", "205,00"} << QStringList{"241,65"};

        // With halfTax set, the same 205.40 moves from mercAmtF to mercAmtH.
        in.lines = {dayLine(89.5, 3, 10, true, true)};
        QTest::newRow("half rate line")
            << in << 0.0 << 205.40 << 36.25 << 0.0 << -0.40 << 205.0 << true
            << QStringList{"241,65", "0,00", "36,25", "-0,40", "205,00"} << QStringList{"241,65"};

        // The line is not discountable, so the 15 % still set on the order skips it: 241.65 rounds
        // to 242, with +0.35.
        in.lines = {dayLine(89.5, 3, 10, false)};
        QTest::newRow("line without order discount")
            << in << 241.65 << 0.0 << 0.0 << 0.0 << 0.35 << 242.0 << true
            << QStringList{"241,65", "0,00", "0,00", "0,35", "242,00"} << QStringList{"241,65"};
    }
    {
        OrderTotalsInput in;
        // 268.50 + 30 gives mercAmtF 298.50, the half-rate 24.50 goes to mercAmtH, and 323.00
        // needs no rounding.
        in.lines = {dayLine(89.5, 3), dayLine(12.25, 2, 0, true, true), dayLine(30, 1)};
        QTest::newRow("no order discount: the sums")
            << in << 298.50 << 24.50 << 0.0 << 0.0 << 0.0 << 323.0 << false
            << QStringList{"323,00", "0,00", "0,00", "0,00", "323,00"}
            << QStringList{"268,5", "24,5", "30"};
    }
    {
        OrderTotalsInput in;
        in.lines = {dayLine(199.5, 1)};
        QTest::newRow("199.50 rounds up")
            << in << 199.5 << 0.0 << 0.0 << 0.0 << 0.5 << 200.0 << false
            << QStringList{"199,50", "0,00", "0,00", "0,50", "200,00"} << QStringList{"199,5"};
        in.lines = {dayLine(198.5, 1)};
        QTest::newRow("198.50 rounds down")
            << in << 198.5 << 0.0 << 0.0 << 0.0 << -0.5 << 198.0 << false
            << QStringList{"198,50", "0,00", "0,00", "-0,50", "198,00"} << QStringList{"198,5"};
        in.lines = {dayLine(150.49, 1)};
        in.drivChgTicked = true;
        in.defaultDrivChg = 49;
        // 150.49 + 49 = 199.49, which rounds down to 199.
        QTest::newRow("199.49 with drive charge")
            << in << 150.49 << 0.0 << 0.0 << 49.0 << -0.49 << 199.0 << false
            << QStringList{"150,49", "49,00", "0,00", "-0,49", "199,00"} << QStringList{"150,49"};
        // The default drive charge is only added when ticked, so 150.49 rounds to 150.
        in.drivChgTicked = false;
        QTest::newRow("drive charge not ticked")
            << in << 150.49 << 0.0 << 0.0 << 0.0 << -0.49 << 150.0 << false
            << QStringList{"150,49", "0,00", "0,00", "-0,49", "150,00"} << QStringList{"150,49"};
    }
    {
        OrderTotalsInput in;
        in.drivChgTicked = true;
        in.defaultDrivChg = 48.5;
        // 48.50 alone is a half and goes to the even 48.
        QTest::newRow("empty order: the drive charge rounded")
            << in << 0.0 << 0.0 << 0.0 << 48.5 << -0.5 << 48.0 << false
            << QStringList{"0,00", "48,50", "0,00", "-0,50", "48,00"} << QStringList{};
        in.drivChgTicked = false;
        QTest::newRow("empty order without drive charge")
            << in << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << false
            << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"} << QStringList{};
    }
    {
        // Choice, free-text and refused lines hold zeros and add nothing; the entry line is
        // left alone.
        OrderTotalsInput in;
        in.lines = {dayLine(100, 1),
                    zeroLine("$1"),
                    zeroLine("$2"),
                    zeroLine("*"),
                    zeroLine("XYZ"),
                    zeroLine("  ")};
        // 10 % of the one 100.00 line is 10.00. Lines with a mercNo such as $1 or XYZ get the sum
        // 0, while the blank entry line gets no sum text.
        in.orderDiscPercent = 10;
        QTest::newRow("marker, free-text, refused and entry lines")
            << in << 90.0 << 0.0 << 10.0 << 0.0 << 0.0 << 90.0 << false
            << QStringList{"100,00", "0,00", "10,00", "0,00", "90,00"}
            << QStringList{"100", "0", "0", "0", "0", ""};
    }
    {
        // Halves of a hundredth that a double holds a little below or above.
        OrderTotalsInput in;
        // 1.15 less 10 % is 1.035 and 1.10 less 5 % is 1.045; each goes half to even to 1.04, so
        // the sum is 2.08 and the total 2.
        in.lines = {dayLine(1.15, 1, 10, false), dayLine(1.1, 1, 5, false)};
        QTest::newRow("line discount halves to even")
            << in << 2.08 << 0.0 << 0.0 << 0.0 << -0.08 << 2.0 << true
            << QStringList{"2,08", "0,00", "0,00", "-0,08", "2,00"} << QStringList{"1,04", "1,04"};
        // The order discount is rounded per line before summing: 1.02 + 0.58 = 1.60 off 3.18
        // leaves 1.58. That rounds to 2 with roundAmt 0.42, whereas the unrounded halves would
        // give 1.59.
        in.lines = {dayLine(2.03, 1), dayLine(1.15, 1)};
        in.orderDiscPercent = 50;
        // 1.015 -> 1.02 and 0.575 -> 0.58, both held a little below the half
        QTest::newRow("order discount halves to even")
            << in << 1.58 << 0.0 << 1.60 << 0.0 << 0.42 << 2.0 << false
            << QStringList{"3,18", "0,00", "1,60", "0,42", "2,00"} << QStringList{"2,03", "1,15"};
    }
    {
        OrderTotalsInput in;
        in.lines = {dayLine(1250, 2)};
        in.drivChgTicked = true;
        // 2 × 1250 + 1000 = 3500; the labels group thousands, but the grid sum 2500 does not.
        in.defaultDrivChg = 1000;
        QTest::newRow("thousands in the labels")
            << in << 2500.0 << 0.0 << 0.0 << 1000.0 << 0.0 << 3500.0 << false
            << QStringList{QString("2" + nbsp + "500,00"),
                           QString("1" + nbsp + "000,00"),
                           "0,00",
                           "0,00",
                           QString("3" + nbsp + "500,00")}
            << QStringList{"2500"};
    }
    {
        // A negative quantity keeps the price in use and takes its amount away.
        OrderTotalsInput in;
        OrderTotalsLine credit = dayLine(100, -1);
        // With quantity -1, the line takes 1 × 50 away rather than the day price 100, so 100 - 50
        // = 50.
        credit.price = 50;
        in.lines = {dayLine(100, 1), credit};
        QTest::newRow("negative quantity keeps its price")
            << in << 50.0 << 0.0 << 0.0 << 0.0 << 0.0 << 50.0 << false
            << QStringList{"50,00", "0,00", "0,00", "0,00", "50,00"} << QStringList{"100", "-50"};
    }
    {
        // Many lines: the sums stay exact in hundredths.
        OrderTotalsInput in;
        for (int i = 0; i < 50; ++i)
            in.lines.append(dayLine(0.1, 1, 0, true, i % 2));
        in.drivChgTicked = true;
        in.defaultDrivChg = 0.1;
        QTest::newRow("fifty tenths and a tenth")
            << in << 2.5 << 2.5 << 0.0 << 0.1 << -0.1 << 5.0 << false
            << QStringList{"5,00", "0,10", "0,00", "-0,10", "5,00"}
            << QStringList(50, QStringLiteral("0,1"));
    }
}

void tst_OrderPrices::totals()
{
    QFETCH(OrderTotalsInput, input);
    QFETCH(double, mercAmtF);
    QFETCH(double, mercAmtH);
    QFETCH(double, discAmt);
    QFETCH(double, drivChg);
    QFETCH(double, roundAmt);
    QFETCH(double, totAmt);
    QFETCH(bool, lineDiscUsed);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, sums);

    const OrderTotals totals = ComputeOrderTotals(input);
    // Exact: these go to the server as they are.
    QCOMPARE(totals.mercAmtF, mercAmtF);
    QVERIFY(totals.mercAmtF == mercAmtF);
    QCOMPARE(totals.mercAmtH, mercAmtH);
    QVERIFY(totals.mercAmtH == mercAmtH);
    QCOMPARE(totals.discAmt, discAmt);
    QVERIFY(totals.discAmt == discAmt);
    QCOMPARE(totals.drivChg, drivChg);
    // drivChg and totAmt are checked only with QCOMPARE, whose double comparison tolerates a tiny
    // difference. The amounts checked with == must match bit for bit.
    QCOMPARE(totals.roundAmt, roundAmt);
    QVERIFY(totals.roundAmt == roundAmt);
    QCOMPARE(totals.totAmt, totAmt);
    QCOMPARE(totals.lineDiscUsed, lineDiscUsed);
    QCOMPARE((QStringList{totals.mercTotText,
                          totals.drivChgText,
                          totals.discountText,
                          totals.roundText,
                          totals.totalText}),
             labels);
    QStringList gotSums;
    // There is one sum text per input line, in input order, blank ones included.
    for (const OrderTotalsLineResult &line : totals.lines)
        gotSums.append(line.sumText);
    QCOMPARE(gotSums, sums);
}

// The price written back per line, and which lines are written at all.
void tst_OrderPrices::lineResults()
{
    OrderTotalsInput in;
    OrderTotalsLine night = dayLine(100, 2);
    night.prices.night = 120;
    night.price = 100; // what an earlier run wrote
    OrderTotalsLine zeroQuantity = dayLine(100, 0);
    zeroQuantity.prices.night = 120;
    zeroQuantity.price = 77;
    OrderTotalsLine entry = zeroLine(QString());
    entry.price = 5;
    in.lines = {night, zeroQuantity, zeroLine("$1"), entry};
    // isNight picks the night column for any line that has a night price.
    in.isNight = true;

    const OrderTotals totals = ComputeOrderTotals(in);
    QCOMPARE(totals.lines.size(), 4);
    // The earlier 100 is replaced by night 120, and 2 × 120 = 240 is the only amount in mercAmtF.
    QCOMPARE(totals.lines[0].priced, true);
    QCOMPARE(totals.lines[0].price, 120.0);
    QCOMPARE(totals.lines[0].amount, 240.0);
    QCOMPARE(totals.lines[1].priced, true);
    QCOMPARE(totals.lines[1].price, 77.0); // quantity 0 keeps the price in use
    QCOMPARE(totals.lines[1].amount, 0.0);
    // A $1 line is written back with price 0.
    QCOMPARE(totals.lines[2].priced, true);
    QCOMPARE(totals.lines[2].price, 0.0);
    // The entry line, with a null mercNo, is not written: its price 5 comes back unchanged and it
    // has no sum text.
    QCOMPARE(totals.lines[3].priced, false);
    QCOMPARE(totals.lines[3].price, 5.0);
    QCOMPARE(totals.lines[3].sumText, QString());
    QCOMPARE(totals.mercAmtF, 240.0);
}

// Choosing another department reprices the whole order; nothing is kept from the last run.
void tst_OrderPrices::departmentReprices()
{
    OrderTotalsInput in;
    OrderTotalsLine line = dayLine(100, 1);
    line.prices.promotion = 80;
    OrderTotalsLine noPromo = dayLine(50, 1);
    in.lines = {line, noPromo};

    in.depaText = QStringLiteral("Sentrum (Kampanje)");
    OrderTotals totals = ComputeOrderTotals(in);
    // The promotion mark picks 80 for the first line. The second line has no promotion price and
    // falls back to day 50, so the total is 130.
    QCOMPARE(totals.lines[0].price, 80.0);
    QCOMPARE(totals.lines[1].price, 50.0);
    QCOMPARE(totals.totAmt, 130.0);

    // The written-back 80 is fed in as the line's price, yet the plain department still gives day
    // 100, for a total of 150.
    in.lines[0].price = totals.lines[0].price;
    in.depaText = QStringLiteral("Sentrum");
    totals = ComputeOrderTotals(in);
    QCOMPARE(totals.lines[0].price, 100.0);
    QCOMPARE(totals.totAmt, 150.0);

    // Take-out comes before promotion, so the first line takes 90: 90 + 50 = 140.
    in.takeout = true;
    in.lines[0].prices.takeout = 90;
    in.depaText = QStringLiteral("Sentrum (Kampanje)");
    totals = ComputeOrderTotals(in);
    QCOMPARE(totals.lines[0].price, 90.0);
    QCOMPARE(totals.totAmt, 140.0);
}

// Creates a QCoreApplication with no GUI before the slots run.
QTEST_GUILESS_MAIN(tst_OrderPrices)
#include "tst_OrderPrices.moc"
