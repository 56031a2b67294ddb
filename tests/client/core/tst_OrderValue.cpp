/*
 * Checks the order-value rules with Qt Test data-driven slots. Each _data slot builds rows from
 * the fixed sample order(), changed by a lambda through with(). The matching slot fetches the row,
 * calls ComputeTotals, FirstRefusedLine, DeliveryOf, CopiedLine, ValidateOrderRules or the send-ID
 * helpers, and compares the outcome field by field. ComputeTotals writes its amounts back into the
 * OrderValue it is given and also returns an OrderTotals, so the totals tests read both. The
 * validation rows compute totals before validating, and compute them again after any change to the
 * lines, so each refusal is judged on current amounts.
 */
#include "core/OrderValue.h"

#include "OrderLineBuilder.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets OrderValue be a QTest data column and a QFETCH target; comparing two whole values with
// QCOMPARE also relies on its operator==.
Q_DECLARE_METATYPE(OrderValue)

// The rules that work on the order being taken as one value: the totals computed on it, the
// lines that may not be sent, the address it carries, lines copied from an earlier order, the
// checks before sending, and the identity that goes with the order save.
class tst_OrderValue : public QObject
{
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void totalsPriceTheLinesAndLeaveTheEntryLine();
    void firstRefusedLine();
    void delivery_data();
    void delivery();
    void copiedLine_data();
    void copiedLine();
    void validation_data();
    void validation();
    void sendIdentity();
};

namespace {

// Two lines (one at 100 with night and take-out prices, one half-rate at 39) and the entry line;
// drive charge ticked at 49.
OrderValue order()
{
    OrderValue o;
    // The night and take-out prices set next are the ones IsNight and Takeout switch to.
    OrderValueLine pizza = MercLine(u"12"_s, 100);
    pizza.NightPrice = 120;
    pizza.TakeoutPrice = 90;
    // Half-rate and not discountable, so it lands in MercAmtH and an order discount never touches
    // it.
    OrderValueLine cola = MercLine(u"20"_s, 39);
    cola.HalfTax = true;
    cola.Discountable = false;
    // The default-constructed third line is the empty entry line, which the totals must pass over.
    o.Lines = {pizza, cola, OrderValueLine()};
    o.DrivChgTicked = true;
    o.DefaultDrivChg = 49;
    return o;
}

// Takes the order by value, so each row gets its own changed copy and order() stays the same for
// the next row.
OrderValue with(OrderValue o, const std::function<void(OrderValue &)> &change)
{
    change(o);
    return o;
}

} // namespace

void tst_OrderValue::totals_data()
{
    QTest::addColumn<OrderValue>("order");
    QTest::addColumn<double>("mercAmtF");
    QTest::addColumn<double>("mercAmtH");
    QTest::addColumn<double>("discAmt");
    QTest::addColumn<double>("drivChg");
    QTest::addColumn<double>("totAmt");
    QTest::addColumn<bool>("lineDiscUsed");
    QTest::addColumn<double>("roundAmt");
    // Day prices give 100 in the full-rate amount and 39 in the half-rate amount, so the total is
    // 100 + 39 + 49 = 188.
    QTest::newRow("day prices and the drive charge")
        << order() << 100.0 << 39.0 << 0.0 << 49.0 << 188.0 << false << 0.0;
    // Only the first line has a night price, so the total is 120 + 39 + 49 = 208.
    QTest::newRow("night prices") << with(order(), [](OrderValue &o) { o.IsNight = true; }) << 120.0
                                  << 39.0 << 0.0 << 49.0 << 208.0 << false << 0.0;
    // The take-out price is 90 and there is no drive charge once it is unticked, so the total is
    // 90 + 39 = 129.
    QTest::newRow("take-out: its price, the charge only when ticked") << with(
        order(), [](OrderValue &o) {
            o.Takeout = true;
            o.DrivChgTicked = false;
        }) << 90.0 << 39.0 << 0.0 << 0.0 << 129.0 << false << 0.0;
    // 10 percent of the discountable 100 is 10, so the total is 90 + 39 + 49 = 178; the half-rate
    // line keeps 39.
    QTest::newRow("order discount on the discountable line only")
        << with(order(), [](OrderValue &o) { o.DiscPer = 10; }) << 90.0 << 39.0 << 10.0 << 49.0
        << 178.0 << false << 0.0;
    // 10 percent off the 39 line gives 35.1, so 100 + 35.1 + 49 = 184.1; the total is kept as 184,
    // with -0.1 in RoundAmt and LineDiscUsed set.
    QTest::newRow("line discount") << with(order(), [](OrderValue &o) { o.Lines[1].LineDisc = 10; })
                                   << 100.0 << 35.1 << 0.0 << 49.0 << 184.0 << true << -0.1;
    // A zero merchandise key drops the first line's 100, leaving 39 + 49 = 88.
    QTest::newRow("a refused number counts as nothing")
        << with(order(), [](OrderValue &o) { o.Lines[0].MercKey = 0; }) << 0.0 << 39.0 << 0.0
        << 49.0 << 88.0 << false << 0.0;
    // The department text alone is not enough: without HasDepa the day price of 100 stays.
    QTest::newRow("promotion only with its department chosen") << with(order(), [](OrderValue &o) {
        o.Lines[0].PromoPrice = 80;
        o.DepaText = u"NORD (Kampanje)"_s;
    }) << 100.0 << 39.0 << 0.0 << 49.0 << 188.0 << false << 0.0;
    // With HasDepa the promotion price replaces 100, so the total is 80 + 39 + 49 = 168.
    QTest::newRow("promotion department chosen")
        << with(order(),
                [](OrderValue &o) {
                    o.Lines[0].PromoPrice = 80;
                    o.HasDepa = true;
                    o.DepaText = u"NORD (Kampanje)"_s;
                })
        << 80.0 << 39.0 << 0.0 << 49.0 << 168.0 << false << 0.0;
}

void tst_OrderValue::totals()
{
    QFETCH(OrderValue, order);
    QFETCH(double, mercAmtF);
    QFETCH(double, mercAmtH);
    QFETCH(double, discAmt);
    QFETCH(double, drivChg);
    QFETCH(double, totAmt);
    QFETCH(bool, lineDiscUsed);
    QFETCH(double, roundAmt);
    // The results are read from the order itself; the returned totals must agree with it on the
    // total amount.
    const OrderTotals totals = ComputeTotals(order);
    QCOMPARE(order.MercAmtF, mercAmtF);
    QCOMPARE(order.MercAmtH, mercAmtH);
    QCOMPARE(order.DiscAmt, discAmt);
    QCOMPARE(order.DrivChg, drivChg);
    QCOMPARE(order.TotAmt, totAmt);
    QCOMPARE(order.RoundAmt, roundAmt);
    QCOMPARE(order.LineDiscUsed, lineDiscUsed);
    QCOMPARE(totals.totAmt, order.TotAmt);
    // Nothing carries over: computing again gives the same.
    OrderValue again = order;
    ComputeTotals(again);
    // Equality of the whole value shows that a second run over input already computed changes no
    // field.
    QCOMPARE(again, order);
}

void tst_OrderValue::totalsPriceTheLinesAndLeaveTheEntryLine()
{
    OrderValue o = with(order(), [](OrderValue &o) {
        o.Takeout = true;
        o.Lines[1].Qty = 3;
        o.Lines[2].Price = 7; // whatever the entry line holds stays
    });
    const OrderTotals totals = ComputeTotals(o);
    // Take-out prices the first line at 90, and Sum is price times quantity, so the second line
    // gives 39 × 3 = 117.
    QCOMPARE(o.Lines[0].Price, 90.0);
    QCOMPARE(o.Lines[0].Sum, 90.0);
    QCOMPARE(o.Lines[1].Price, 39.0);
    QCOMPARE(o.Lines[1].Sum, 117.0);
    QCOMPARE(o.Lines[2].Price, 7.0);
    // The entry line keeps the Price it held but sums to 0.
    QCOMPARE(o.Lines[2].Sum, 0.0);
    QCOMPARE(totals.lines[1].sumText, u"117"_s);
    // The total is 90 + 117 + 49 = 256; the total text has two decimals after a comma, while the
    // line sum text has none.
    QCOMPARE(totals.totalText, u"256,00"_s); // the drive charge is the window's to clear
}

void tst_OrderValue::firstRefusedLine()
{
    OrderValue o = order();
    // The sample order holds only priced lines and the empty entry line, so no line is refused.
    QCOMPARE(FirstRefusedLine(o), std::nullopt);
    // Marker lines, here starting with "$1" and "*", are not refused either.
    o.Lines.insert(1, MarkerLine(u"$1"_s, u"Ekstra ost"_s));
    o.Lines.insert(2, MarkerLine(u"*"_s, u"Ring på"_s));
    QCOMPARE(FirstRefusedLine(o), std::nullopt);
    // A typed merchandise number with no key behind it is refused.
    OrderValueLine typed;
    typed.MercNo = u"XYZ "_s;
    o.Lines.insert(3, typed);
    o.Lines.insert(4, typed);
    QCOMPARE(FirstRefusedLine(o), std::optional<qsizetype>(3));
}

void tst_OrderValue::delivery_data()
{
    QTest::addColumn<bool>("newAdr");
    QTest::addColumn<bool>("newRemarks");
    QTest::addColumn<QStringList>("expected"); // name, street, city, remark 1
    // With neither flag set, the result is the customer's own name, street, city and remark.
    QTest::newRow("the customer's own")
        << false << false << QStringList{u"KARI"_s, u"STORGATA"_s, u"OSLO"_s, u"RINGEKLOKKE"_s};
    // A new delivery address brings its name, street and city, and its remark as well.
    QTest::newRow("new address brings its remarks")
        << true << false << QStringList{u"PER"_s, u"TORGET"_s, u"BERGEN"_s, u"BAKDØR"_s};
    // New remarks alone swap only the remark; the customer's address stays.
    QTest::newRow("new remarks only")
        << false << true << QStringList{u"KARI"_s, u"STORGATA"_s, u"OSLO"_s, u"BAKDØR"_s};
}

void tst_OrderValue::delivery()
{
    QFETCH(bool, newAdr);
    QFETCH(bool, newRemarks);
    QFETCH(QStringList, expected);
    OrderValue o;
    o.CustName = u"KARI"_s;
    o.CustDelStreet = u"STORGATA"_s;
    o.CustDelCity = u"OSLO"_s;
    o.CustDelRemark1 = u"RINGEKLOKKE"_s;
    o.DelName = u"PER"_s;
    o.DelStreet = u"TORGET"_s;
    o.DelCity = u"BERGEN"_s;
    o.DelRemark1 = u"BAKDØR"_s;
    o.NewDelAdr = newAdr;
    o.NewDelRemarks = newRemarks;
    const OrderDelivery d = DeliveryOf(o);
    QCOMPARE((QStringList{d.name, d.street, d.city, d.remark1}), expected);
}

void tst_OrderValue::copiedLine_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<std::optional<OrderValueLine>>("expected");
    OrderValueLine pepperoni;
    pepperoni.MercKey = 7;
    pepperoni.MercNo = u"2"_s;
    pepperoni.Size = u"S"_s;
    pepperoni.LineDisc = 5;
    pepperoni.Qty = 2;
    pepperoni.Name = u"Pepperoni"_s;
    pepperoni.DayPrice = 189;
    pepperoni.HalfTax = false;
    pepperoni.MGroupKey = 1;
    pepperoni.Discountable = true;
    pepperoni.PromoPrice = 169;
    pepperoni.NightPrice = 199;
    pepperoni.TakeoutPrice = 179;
    pepperoni.MorningPrice = 0;
    // Fourteen fields split on "¹", in the same order as the fields set above; "189.00" reads as
    // 189, and "F" and "T" read as false and true.
    QTest::newRow("merchandise") << u"7¹2¹S¹5¹2¹Pepperoni¹189.00¹F¹1¹T¹169¹199¹179¹0"_s
                                 << std::optional<OrderValueLine>(pepperoni);
    // Thirteen fields, with the last one missing, give no line at all.
    QTest::newRow("too few fields")
        << u"7¹2¹S¹5¹2¹Pepperoni¹189¹F¹1¹T¹169¹199¹179"_s << std::optional<OrderValueLine>();
}

void tst_OrderValue::copiedLine()
{
    QFETCH(QString, row);
    QFETCH(std::optional<OrderValueLine>, expected);
    QCOMPARE(CopiedLine(row), expected);
}

void tst_OrderValue::validation_data()
{
    QTest::addColumn<OrderValue>("order");
    QTest::addColumn<QString>("field"); // the field the first refusal names; empty: passes
    // A company, a department and a payment type on top of computed totals make the order that
    // passes.
    const auto ready = [] {
        OrderValue o = order();
        o.CompanyID = u"1000"_s;
        o.HasDepa = true;
        o.PayType = 1;
        ComputeTotals(o);
        return o;
    };
    QTest::newRow("ready") << ready() << QString();
    QTest::newRow("no department")
        << with(ready(), [](OrderValue &o) { o.HasDepa = false; }) << u"cmbDepa"_s;
    // A card payment with a number and an authorisation but no expiry is refused on the expiry
    // field.
    QTest::newRow("card without expiry") << with(ready(), [](OrderValue &o) {
        o.PayType = 2;
        o.CCNo = u"4532015112830366"_s;
        o.CCAut = u"OK"_s;
    }) << u"txtCCExp"_s;
    // A zero quantity on the 100 line leaves only the half-rate line and the charge; the refusal
    // names the line grid.
    QTest::newRow("below the minimum after the totals") << with(ready(), [](OrderValue &o) {
        o.Lines[0].Qty = 0;
        ComputeTotals(o);
    }) << u"fgMerc"_s;
}

void tst_OrderValue::validation()
{
    QFETCH(OrderValue, order);
    QFETCH(QString, field);
    // Every server question gets the pair ("F", "F") as its answer.
    const AskServer never
        = [](const QString &, const QString &) -> std::optional<std::pair<QString, QString>> {
        return std::pair{u"F"_s, u"F"_s};
    };
    const OrderValidation result = ValidateOrderRules(ValidationInput(order, 100, false), never);
    // An order that passes has no refusal, which compares as an empty field name.
    QCOMPARE(result.refusal ? result.refusal->refusal.field : QString(), field);
}

void tst_OrderValue::sendIdentity()
{
    const QString id = NewSendID();
    // The ID is 36 characters long with no braces, and a second call gives a different ID.
    QCOMPARE(id.size(), 36);
    QVERIFY(!id.contains(u'{'));
    QVERIFY(NewSendID() != id);
    // The parameter text is SENDID, then the separator, then the ID unchanged.
    QCOMPARE(SendIdParameters(u"5f0c2d4e-8a1b-4c3d-9e7f-0123456789ab"_s),
             u"SENDID¹5f0c2d4e-8a1b-4c3d-9e7f-0123456789ab"_s);
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(tst_OrderValue)
#include "tst_OrderValue.moc"
