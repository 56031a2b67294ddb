// The VAT reports of one department over a period: every order (detailed) or every day and
// rate (summary). An order counts with what it came to after its extra discount, split by rate
// as the settlements split it, so the reports agree with the settlement receipts.
#include "reports/BusinessReports.h"

#include "commands/SettlementReceipts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"
#include "store/RecordStore.h"

#include <map>

namespace brxserver {

namespace {

// The amounts of orders in øre: without VAT and the VAT at either rate, the rounding, and the
// sum of them all, which is what the customers paid.
struct TaxSum
{
    qint64 orders = 0, netFull = 0, taxFull = 0, netHalf = 0, taxHalf = 0, rounding = 0;

    void add(const OrderAmounts &a)
    {
        ++orders;
        netFull += cents(a.netFull);
        // VAT is each rate's gross in øre minus its net in øre, not the converted difference, so
        // for every order net plus VAT gives back the gross in øre exactly; gross 100.00 and net
        // 80.00 give 10000 − 8000 = 2000.
        taxFull += cents(a.grossFull) - cents(a.netFull);
        netHalf += cents(a.netHalf);
        taxHalf += cents(a.grossHalf) - cents(a.netHalf);
        rounding += cents(a.rounding);
    }
    // Merges sums already kept in øre. Both reports use this for their running totals, so a Sum
    // row is the sum of the rows printed above it.
    void add(const TaxSum &s)
    {
        orders += s.orders;
        netFull += s.netFull;
        taxFull += s.taxFull;
        netHalf += s.netHalf;
        taxHalf += s.taxHalf;
        rounding += s.rounding;
    }
    // Both rates' gross plus the rounding, which is what was paid. For example, netFull 8000,
    // taxFull 2000, half rate 0 and rounding 50 give 10050.
    qint64 total() const { return netFull + taxFull + netHalf + taxHalf + rounding; }
    QStringList cells() const
    {
        // Six cells, in the same order as amountHeader(). Both reports' format strings count on
        // these six amount columns.
        return {ReportText::amountInOre(netFull),
                ReportText::amountInOre(taxFull),
                ReportText::amountInOre(netHalf),
                ReportText::amountInOre(taxHalf),
                ReportText::amountInOre(rounding),
                ReportText::amountInOre(total())};
    }
};

struct TaxRequest
{
    qint64 department = 0;
    QString departmentName, from, to;
};

// Department key, from and to date; the department must be one that exists.
std::optional<TaxRequest> taxRequest(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 3);
    if (!args)
        return std::nullopt;
    const std::optional<qint64> department = ReportSupport::keyArgument(args->at(0));
    const std::optional<QString> from = ReportSupport::dateArgument(args->at(1));
    const std::optional<QString> to = ReportSupport::dateArgument(args->at(2));
    if (!department || !from || !to) {
        ReportSupport::refuseArguments(c);
        return std::nullopt;
    }
    // A key that names no department ends the request with a message asking the user to choose a
    // department. Unlike the settlement lists, there is no choice of all departments here.
    const std::optional<QString> name = departmentName(c.db, *department);
    if (!name) {
        c.answer.setMessage(QStringLiteral("Du må velge avdeling"));
        return std::nullopt;
    }
    return TaxRequest{*department, *name, *from, *to};
}

// The department's orders of the period that were not cancelled, by date and number; the
// columns of orderAmounts() start at column 4.
Rows taxOrders(CommandContext &c, const TaxRequest &r)
{
    // The key range only narrows the scan to the period. The ORDDATE condition added below still
    // decides which orders count.
    const ReportSupport::KeyRange keys = ReportSupport::orderKeys(c.db, r.from, r.to);
    QString where = QStringLiteral(" WHERE \"NUMKEY\" BETWEEN ? AND ? AND \"CANCELED\" <> 'T'"
                                   " AND \"DEPAKEY\" = ?");
    QVariantList binds{keys.first, keys.last, r.department};
    ReportSupport::addPeriod(where, binds, QStringLiteral("\"ORDDATE\""), r.from, r.to);
    // The column order is fixed: date, number, payment, key, then the amount columns. Both reports
    // read them with orderAmounts(rows, 4).
    return c.db.select(u"SELECT \"ORDDATE\", \"NUMBER\", \"PAYTYPE\", \"NUMKEY\", "
                           + orderAmountColumns({}) + u" FROM \"ORDERS\"" + where
                           + u" ORDER BY \"ORDDATE\", \"NUMBER\", \"NUMKEY\"",
                       binds);
}

const QStringList &amountHeader()
{
    // Built once. The six labels line up with TaxSum::cells() and with the last six columns of
    // each report's format.
    static const QStringList header = {QStringLiteral("Grunnlag full sats"),
                                       QStringLiteral("MVA full sats"),
                                       QStringLiteral("Grunnlag halv sats"),
                                       QStringLiteral("MVA halv sats"),
                                       QStringLiteral("Avrunding"),
                                       QStringLiteral("Sum")};
    return header;
}

void taxTitle(ReportMarkup &m, const QString &title, const TaxRequest &r)
{
    m.title(title);
    m.landscape();
    m.info({{QStringLiteral("Periode"), ReportText::period(r.from, r.to)},
            {QStringLiteral("Avdeling"), r.departmentName}});
    m.closingRow(true);
}

} // namespace

// R_TAXREP: one row per order.
void taxReport(CommandContext &c)
{
    const std::optional<TaxRequest> r = taxRequest(c);
    if (!r)
        return;
    ReportMarkup m(c.answer);
    taxTitle(m, QStringLiteral("MVA rapport - detaljert"), *r);
    // Nine columns: date, order and payment, then the six amounts.
    m.format(QStringLiteral("<1300|>900|<1300|>1900|>1700|>1900|>1700|>1200|>1700"));
    m.header(
        QStringList{QStringLiteral("Dato"), QStringLiteral("Ordre"), QStringLiteral("Betaling")}
        + amountHeader());
    m.startTable();
    TaxSum all;
    Rows rows = taxOrders(c, *r);
    while (rows.next()) {
        const OrderAmounts a = orderAmounts(rows, 4);
        // Each order goes through a TaxSum of its own. The row then shows the same øre values that
        // are added into the total, so the Sum row matches the rows printed above it.
        TaxSum one;
        one.add(a);
        all.add(one);
        m.row(QStringList{ReportText::date(rows.value(0).toString()),
                          formatNumber(rows.value(1).toDouble()),
                          Receipts::paymentName(rows.value(2).toInt())}
              + one.cells());
    }
    // The Sum row shows the number of orders in the order column.
    m.row(QStringList{QStringLiteral("Sum"), QString::number(all.orders), QString()} + all.cells());
    m.endTable();
}

// R_TAXREPSUM: one row per day, then the sums by VAT rate.
void taxSummaryReport(CommandContext &c)
{
    const std::optional<TaxRequest> r = taxRequest(c);
    if (!r)
        return;
    // Keyed by the stored date text, so only days with orders get a row. The rows come out in the
    // order of that text.
    std::map<QString, TaxSum> byDay;
    VatByRate byRate;
    Rows rows = taxOrders(c, *r);
    while (rows.next()) {
        const OrderAmounts a = orderAmounts(rows, 4);
        byDay[rows.value(0).toString()].add(a);
        // Every order also goes into the rates table. The rounding is printed from the day sums,
        // not from here.
        byRate.add(a);
    }

    ReportMarkup m(c.answer);
    taxTitle(m, QStringLiteral("MVA rapport - sammendrag"), *r);
    m.format(QStringLiteral("<1300|>900|>1900|>1700|>1900|>1700|>1200|>1700"));
    m.header(QStringList{QStringLiteral("Dato"), QStringLiteral("Ordrer")} + amountHeader());
    m.startTable();
    TaxSum all;
    for (const auto &[date, sum] : byDay) {
        m.row(QStringList{ReportText::date(date), QString::number(sum.orders)} + sum.cells());
        all.add(sum);
    }
    m.row(QStringList{QStringLiteral("Sum"), QString::number(all.orders)} + all.cells());
    m.endTable();

    m.format(QStringLiteral("<1300|>1900|>1700|>1900"));
    m.header({QStringLiteral("MVA sats"),
              QStringLiteral("Grunnlag"),
              QStringLiteral("MVA"),
              QStringLiteral("Sum inkl. MVA")});
    m.startTable();
    for (const auto &[rate, sums] : byRate.rates) {
        // A rate whose gross adds up to zero over the period gets no row. It still takes part in
        // the sum row.
        if (sums.gross == 0)
            continue;
        // Any point in the formatted rate is shown as a comma.
        m.row({formatNumber(rate).replace(u'.', u',') + u" %",
               ReportText::amountInOre(sums.net),
               ReportText::amountInOre(sums.vat()),
               ReportText::amountInOre(sums.gross)});
    }
    // These sums leave out the rounding. Their gross can differ from the paid sum printed below by
    // exactly all.rounding.
    const VatByRate::Rate rates = byRate.sum();
    m.row({QStringLiteral("Sum"),
           ReportText::amountInOre(rates.net),
           ReportText::amountInOre(rates.vat()),
           ReportText::amountInOre(rates.gross)});
    m.endTable();
    // The paid sum includes the rounding. It equals the Sum column of the day table's total row.
    m.text(u"Avrunding: " + ReportText::amountInOre(all.rounding) + u"   Sum innbetalt: "
           + ReportText::amountInOre(all.total()));
}

} // namespace brxserver
