/*
 * Builds the 40-column receipt lines for driver and department settlements, and splits each
 * order's amounts by VAT rate. findSettlement reads the settlement's own row. Each receipt then
 * selects its orders with orderAmountColumns and turns each row into OrderAmounts, starting at the
 * column where those eight columns begin. It adds them into Sum counters, a per-payment map and,
 * for the department, a VatByRate, and lays the results out with amountLine, countLine and rule.
 * The Receipts helpers format amounts, card numbers, payment names and dates for these and other
 * texts.
 */
#include "commands/SettlementReceipts.h"

#include "protocol/Joined.h"
#include "protocol/Numbers.h"
#include "store/Database.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <map>

namespace brxserver {

namespace {

// Receipts are laid out for a line printer 40 characters wide.
constexpr int Width = 40;

// A label on the left and an amount ending at the right edge; a long label pushes the amount
// right, a blank always parting them.
QString amountLine(const QString &label, double amount)
{
    const QString value = Receipts::amountText(amount);
    // The blanks fill the width exactly: label "Sum" (3) and "125,50" (6) get 31 blanks, making
    // 40. When the texts together reach 40 or more, max keeps one blank and the line grows past
    // the width.
    const qsizetype room = Width - label.size() - value.size();
    return label + QString(std::max<qsizetype>(room, 1), u' ') + value;
}

QString countLine(const QString &label, int count)
{
    const QString value = QString::number(count);
    // Laid out like amountLine, with the count printed as a plain integer.
    const qsizetype room = Width - label.size() - value.size();
    return label + QString(std::max<qsizetype>(room, 1), u' ') + value;
}

QString rule()
{
    return QString(Width, u'-');
}

// "dd.mm.yyyy hh:mm" of a stored "yyyymmdd hh:mm:ss".
QString whenText(const QString &at)
{
    // The first eight characters are the date and mid(9, 5) is "hh:mm" after the blank at index 8,
    // so the seconds are dropped.
    return joined({Receipts::dateText(at.left(8)), at.mid(9, 5)});
}

// A number of orders and what they came to, as the receipts add them up.
struct Sum
{
    int count = 0;
    double amount = 0;
};

// The settlement's own row: department, driver, when and by whom.
struct Settlement
{
    QString department;
    QString driver; // number and name
    QString at;
    QString userId;
    // Key of the settlement's driver; the driver receipt selects its orders by it.
    qint64 drivKey = 0;
    // Orders not included in the settlement, printed at the end of the department receipt when
    // above zero.
    int leftOut = 0;
};

// Only the first matching row is read. The LEFT JOINs let a settlement whose department or driver
// row is missing still be found, with the department name empty.
std::optional<Settlement> findSettlement(Database &db, const QString &kind, qint64 number)
{
    Rows rows
        = db.select(QStringLiteral("SELECT d.\"NAME\", v.\"NUMBER\", v.\"NAME\", s.at, s.user_id,"
                                   " s.driv_key, s.left_out FROM settlements s"
                                   " LEFT JOIN \"DEPA\" d ON d.\"NUMKEY\" = s.depa_key"
                                   " LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = s.driv_key"
                                   " WHERE s.kind = ? AND s.number = ?"),
                    {kind, number});
    if (!rows.next())
        return std::nullopt;
    Settlement s;
    s.department = rows.value(0).toString().trimmed();
    // With no driver row the number is null, and the driver text stays empty rather than showing
    // 0.
    if (!rows.value(1).isNull())
        s.driver = joined({formatNumber(rows.value(1).toDouble()), rows.value(2).toString()});
    s.at = rows.value(3).toString();
    s.userId = rows.value(4).toString();
    s.drivKey = rows.value(5).toLongLong();
    s.leftOut = rows.value(6).toInt();
    return s;
}

// The lines under the orders: what was taken, the extra discounts, what is left, and that by
// payment type.
void addTotals(QStringList &lines,
               const Sum &taken,
               const Sum &discounts,
               const std::map<int, Sum> &byPayment)
{
    lines << countLine(QStringLiteral("Bestillinger"), taken.count);
    lines << amountLine(QStringLiteral("Bestilt"), taken.amount);
    // The extra discount prints negated and is taken off for the sum: taken 500 and discounts 30
    // give -30,00 and 470,00. The per-payment lines add paid() amounts, so together they equal
    // that sum.
    lines << amountLine(u"Ekstrarabatt (" + QString::number(discounts.count) + u')',
                        -discounts.amount);
    lines << amountLine(QStringLiteral("Sum"), taken.amount - discounts.amount);
    lines << rule();
    // std::map walks the payment types in ascending order.
    for (const auto &[type, sum] : byPayment)
        lines << amountLine(Receipts::paymentName(type) + u" (" + QString::number(sum.count) + u')',
                            sum.amount);
}

} // namespace

QString orderAmountColumns(const QString &alias)
{
    // With alias "o" each column reads o."MERCAMT_F" and so on. The order of the names fixes the
    // offsets first+0 to first+7 that orderAmounts reads.
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    QStringList columns;
    for (const char *name : {"MERCAMT_F",
                             "MERCAMT_H",
                             "DRIVCHG",
                             "DRIVCHG_HT",
                             "TAXPER_F",
                             "TAXPER_H",
                             "TOTAMT",
                             "XDISCOUNT"})
        columns << a + u'"' + QLatin1StringView(name) + u'"';
    return columns.join(QStringLiteral(", "));
}

OrderAmounts orderAmounts(const Rows &row, int first)
{
    // The eighth column, XDISCOUNT, supplies the extra discount.
    return orderAmounts(row, first, row.value(first + 7).toDouble());
}

OrderAmounts orderAmounts(const Rows &row, int first, double extraDiscount)
{
    OrderAmounts a;
    const double driveCharge = row.value(first + 2).toDouble();
    // The drive charge goes to the half rate's amount when DRIVCHG_HT is "T", otherwise to the
    // full rate's.
    const bool driveChargeHalf = row.value(first + 3).toString() == u"T";
    const double full = row.value(first).toDouble() + (driveChargeHalf ? 0 : driveCharge);
    const double half = row.value(first + 1).toDouble() + (driveChargeHalf ? driveCharge : 0);
    a.fullRate = row.value(first + 4).toDouble();
    a.halfRate = row.value(first + 5).toDouble();
    a.total = row.value(first + 6).toDouble();
    a.extraDiscount = extraDiscount;
    // Whatever the total holds beyond both rates: total 250, full 200 and half 49.60 leave 0.40.
    a.rounding = roundToCents(a.total - full - half);
    // The full rate takes its proportional share of the discount. With discount 25, full 200 and
    // half 50 it takes 20, and the half rate the remaining 5. Because the half rate takes the
    // remainder, the shares always sum to the discount despite rounding. When both amounts are
    // zero, the full rate takes all of it.
    const double shareFull
        = full + half == 0 ? extraDiscount : roundToCents(extraDiscount * full / (full + half));
    a.grossFull = roundToCents(full - shareFull);
    a.grossHalf = roundToCents(half - (extraDiscount - shareFull));
    const auto net = [](double gross, double rate) {
        // Net is gross * 100 / (100 + rate), so 125 at 25 % gives 100. For a rate of -100 or below
        // the divisor would be zero or negative, so the gross is kept as net.
        return rate <= -100 ? gross : roundToCents(gross * 100 / (100 + rate));
    };
    a.netFull = net(a.grossFull, a.fullRate);
    a.netHalf = net(a.grossHalf, a.halfRate);
    return a;
}

void VatByRate::add(const OrderAmounts &a)
{
    // Amounts are added in cents. A rate with no cents from this order is not indexed at all,
    // since operator[] would insert an empty entry.
    if (cents(a.grossFull) != 0) {
        rates[a.fullRate].gross += cents(a.grossFull);
        rates[a.fullRate].net += cents(a.netFull);
    }
    if (cents(a.grossHalf) != 0) {
        rates[a.halfRate].gross += cents(a.grossHalf);
        rates[a.halfRate].net += cents(a.netHalf);
    }
    // The rounding is summed apart, whatever its sign.
    rounding += cents(a.rounding);
}

VatByRate::Rate VatByRate::sum() const
{
    // The rounding is not included here; the department receipt adds it to the gross itself.
    Rate all;
    for (const auto &[rate, r] : rates) {
        all.gross += r.gross;
        all.net += r.net;
    }
    return all;
}

// The driver's receipt: the shop and the settlement, then each order with its payment, where it
// went and its extra discount; the totals by payment type, and the cash the driver brings in.
std::optional<QStringList> driverSettlementReceipt(Database &db, qint64 number)
{
    // Without a settlement of kind "EMPZ" and this number, no orders are read.
    const std::optional<Settlement> s = findSettlement(db, QStringLiteral("EMPZ"), number);
    if (!s)
        return std::nullopt;
    QStringList lines;
    if (!s->department.isEmpty())
        lines << s->department;
    lines << rule();
    lines << u"SJ\u00C5F\u00D8ROPPGJ\u00D8R nr: " + QString::number(number);
    lines << u"Sj\u00E5f\u00F8r: " + s->driver;
    lines << u"Tid: " + whenText(s->at);
    lines << u"Oppgjort av: " + s->userId;
    lines << rule();

    // The orders of the settlement's driver that carry this settlement number in ZDRIV. Seven
    // columns come first, so the amount columns start at index 7, matching orderAmounts(rows, 7).
    Rows rows
        = db.select(u"SELECT \"NUMBER\", \"PAYTYPE\", \"CCNO\", \"DEL_STREET\", \"DEL_HOUSENO\","
                    u" \"DEL_ENTRANCE\", \"TAKEOUT\", "
                        + orderAmountColumns({})
                        + u" FROM \"ORDERS\" WHERE \"DRIVKEY\" = ? AND \"ZDRIV\" = ?"
                          u" ORDER BY \"NUMBER\", \"NUMKEY\"",
                    {s->drivKey, number});
    Sum taken, discounts, cash;
    std::map<int, Sum> byPayment;
    while (rows.next()) {
        const int payment = rows.value(1).toInt();
        const OrderAmounts a = orderAmounts(rows, 7);
        QString head = u"Nr " + formatNumber(rows.value(0).toDouble()) + u"  "
                       + Receipts::paymentName(payment);
        const QString card = Receipts::maskedCardNumber(rows.value(2).toString());
        // A masked card number is appended only for payment type 2, and only when the stored text
        // has digits.
        if (payment == 2 && !card.isEmpty())
            head += u' ' + card;
        lines << amountLine(head, a.total);
        // A TAKEOUT of "T" prints a fixed text instead of the address. Otherwise street, house
        // number and entrance are joined, and an empty result prints no line.
        const QString address = rows.value(6).toString() == u"T"
                                    ? QStringLiteral("HENTES")
                                    : joined({rows.value(3).toString(),
                                              rows.value(4).toString(),
                                              rows.value(5).toString()});
        if (!address.isEmpty())
            lines << u"   " + address;
        // Orders without an extra discount get no discount line and are not counted among the
        // discounts.
        if (a.extraDiscount != 0) {
            lines << amountLine(QStringLiteral("   Ekstrarabatt"), -a.extraDiscount);
            ++discounts.count;
            discounts.amount += a.extraDiscount;
        }
        ++taken.count;
        taken.amount += a.total;
        Sum &p = byPayment[payment];
        ++p.count;
        p.amount += a.paid();
        // Only payment type 1 adds to the amount printed last, what the driver must pay in; like
        // the per-payment sums, it is the paid amount after the extra discount.
        if (payment == 1)
            cash.amount += a.paid();
    }
    lines << rule();
    addTotals(lines, taken, discounts, byPayment);
    lines << rule();
    lines << amountLine(QStringLiteral("Sj\u00E5f\u00F8ren skal betale"), cash.amount);
    return lines;
}

// The shop's receipt: the settlement and the dates of its orders; what was taken, the extra
// discounts and the rest by payment type; the amounts with and without VAT by rate; what each
// driver delivered and what was collected in the shop; and how many orders had to wait for a
// later settlement.
std::optional<QStringList> departmentSettlementReceipt(Database &db, qint64 number)
{
    // Kind "DEPAZ"; the same number selects the orders through ZDEPA.
    const std::optional<Settlement> s = findSettlement(db, QStringLiteral("DEPAZ"), number);
    if (!s)
        return std::nullopt;

    // Six columns come first, so the amounts start at index 6. The LEFT JOIN keeps orders whose
    // driver row is missing, with a null number and name.
    Rows rows = db.select(u"SELECT o.\"PAYTYPE\", o.\"TAKEOUT\", o.\"DRIVKEY\", v.\"NUMBER\","
                          u" v.\"NAME\", o.\"ORDDATE\", "
                              + orderAmountColumns(QStringLiteral("o"))
                              + u" FROM \"ORDERS\" o"
                                u" LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = o.\"DRIVKEY\""
                                u" WHERE o.\"ZDEPA\" = ?",
                          {number});
    Sum taken, discounts;
    std::map<int, Sum> byPayment;
    VatByRate vat;
    struct Delivery
    {
        QString name;
        Sum sum;
    };
    // Drivers by number (and key), the orders collected in the shop last.
    std::map<std::pair<double, qint64>, Delivery> byDriver;
    Sum collected;
    QString first, last;
    while (rows.next()) {
        const OrderAmounts a = orderAmounts(rows, 6);
        ++taken.count;
        taken.amount += a.total;
        if (a.extraDiscount != 0) {
            ++discounts.count;
            discounts.amount += a.extraDiscount;
        }
        Sum &p = byPayment[rows.value(0).toInt()];
        ++p.count;
        p.amount += a.paid();
        vat.add(a);
        const qint64 driver = rows.value(2).toLongLong();
        // Takeout orders and orders with no driver key count as collected in the shop and get no
        // driver entry.
        if (rows.value(1).toString() == u"T" || driver == 0) {
            ++collected.count;
            collected.amount += a.paid();
        } else {
            // The key (driver number, driver key) orders the drivers by number, and the key keeps
            // apart two drivers that share a number.
            Delivery &d = byDriver[{rows.value(3).toDouble(), driver}];
            d.name = joined({formatNumber(rows.value(3).toDouble()), rows.value(4).toString()});
            ++d.sum.count;
            d.sum.amount += a.paid();
        }
        const QString date = rows.value(5).toString();
        // The dates are "yyyymmdd" text, so comparing the strings orders them as dates; the empty
        // check seeds first from the first row.
        if (first.isEmpty() || date < first)
            first = date;
        if (date > last)
            last = date;
    }

    QStringList lines;
    if (!s->department.isEmpty())
        lines << s->department;
    lines << rule();
    lines << u"AVDELINGSOPPGJ\u00D8R nr: " + QString::number(number);
    lines << u"Tid: " + whenText(s->at);
    lines << u"Oppgjort av: " + s->userId;
    // With no orders the date range is left out.
    if (!first.isEmpty())
        lines << u"Bestillinger fra " + Receipts::dateText(first) + u" til "
                     + Receipts::dateText(last);
    lines << rule();
    addTotals(lines, taken, discounts, byPayment);
    lines << rule();

    // The VAT table: rate, amount with VAT, without, and the VAT, each ending in its column. The
    // rounding to whole units carries no VAT: it stands in the first amount column only, and the
    // sum of that column is what the orders came to.
    const auto money = [](qint64 ore, qsizetype width) {
        // Øre are turned back into an amount and right-justified; 8 + 10 + 11 + 11 columns make
        // the 40 of the heading.
        return Receipts::amountText(fromCents(ore)).rightJustified(width);
    };
    const auto vatLine = [&money](const QString &label, qint64 gross, std::optional<qint64> net) {
        // leftJustified pads to 8 without cutting, so a longer label shifts the columns right.
        QString line = label.leftJustified(8) + money(gross, 10);
        if (net)
            line += money(*net, 11) + money(gross - *net, 11);
        return line;
    };
    lines << QStringLiteral("Mva-sats    Brutto      Netto        Mva");
    for (const auto &[rate, r] : vat.rates)
        lines << vatLine(formatNumber(rate) + QStringLiteral(" %"), r.gross, r.net);
    // The rounding line appears only when it is non-zero, and shows only the gross column.
    if (vat.rounding != 0)
        lines << vatLine(QStringLiteral("Avrund."), vat.rounding, std::nullopt);
    const VatByRate::Rate all = vat.sum();
    // The gross sum includes the rounding, while net and VAT come from the rates only. Rates at
    // 25000 gross and 20000 net with rounding 40 give 250,40, 200,00 and 50,00.
    lines << vatLine(QStringLiteral("Sum"), all.gross + vat.rounding, std::nullopt)
                 + money(all.net, 11) + money(all.vat(), 11);
    lines << rule();

    lines << QStringLiteral("Levert av sj\u00E5f\u00F8r");
    for (const auto &[key, d] : byDriver)
        lines << amountLine(d.name + u" (" + QString::number(d.sum.count) + u')', d.sum.amount);
    // The shop line is printed even when nothing was collected.
    lines << amountLine(u"Hentet (" + QString::number(collected.count) + u')', collected.amount);
    if (s->leftOut > 0) {
        lines << rule();
        lines << countLine(QStringLiteral("Ikke med, venter p\u00E5 sj\u00E5f\u00F8r"), s->leftOut);
    }
    return lines;
}

namespace Receipts {

QString amountText(double value)
{
    // Rounded to cents before formatting, so a value such as -0.004 prints as "-0.00". After the
    // comma replacement, the check shows it as "0,00".
    QString text = QString::number(std::round(value * 100) / 100, 'f', 2);
    text.replace(u'.', u',');
    return text == u"-0,00" ? QStringLiteral("0,00") : text;
}

QString maskedCardNumber(const QString &number)
{
    // Spaces, dashes and any other non-digits are dropped before the last four digits are taken,
    // so "1234 5678 9012 3456" gives "****3456". With fewer than four digits, all of them are
    // shown.
    QString digits;
    for (const QChar ch : number) {
        if (ch.isDigit())
            digits += ch;
    }
    return digits.isEmpty() ? QString() : QStringLiteral("****") + digits.right(4);
}

QString paymentName(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("Kontant");
    case 2:
        return QStringLiteral("Kort");
    case 3:
        return QStringLiteral("Konto");
    case 4:
        return QStringLiteral("Forh\u00E5ndsbetalt");
    default:
        // An unknown type shows its number.
        return QString::number(type);
    }
}

QString shortPaymentName(int type)
{
    // Only type 4 has a shorter name; all others use paymentName.
    return type == 4 ? QStringLiteral("Forh.bet") : paymentName(type);
}

QString dateText(const QString &yyyymmdd)
{
    const QDate date = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    // Text that is not a valid "yyyyMMdd" date comes back unchanged.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : yyyymmdd;
}

} // namespace Receipts

} // namespace brxserver
