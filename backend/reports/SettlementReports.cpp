#include "reports/SettlementReports.h"

#include "commands/SettlementReceipts.h"
#include "protocol/Joined.h"
#include "protocol/Numbers.h"
#include "reports/EmptyReport.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"

#include <map>

namespace brxserver {

namespace {

using ReportText::amount;

struct Sum
{
    int count = 0;
    double amount = 0;

    void add(double value)
    {
        ++count;
        amount += value;
    }
};

// What a settlement's orders come to, added up the way its receipt adds them: each order's
// amounts from orderAmounts(), so that a report and a receipt of the same settlement agree.
struct Totals
{
    Sum taken;     // as taken
    Sum discounts; // the orders with an extra discount, and the discounts
    std::map<int, Sum> byPayment;
    double cash = 0; // paid in cash: what a driver brings in
    VatByRate vat;

    void add(const OrderAmounts &a, int payment)
    {
        taken.add(a.total);
        if (a.extraDiscount != 0)
            discounts.add(a.extraDiscount);
        byPayment[payment].add(a.paid());
        if (payment == 1)
            cash += a.paid();
        vat.add(a);
    }
    void add(const Totals &other)
    {
        taken.count += other.taken.count;
        taken.amount += other.taken.amount;
        discounts.count += other.discounts.count;
        discounts.amount += other.discounts.amount;
        for (const auto &[type, sum] : other.byPayment) {
            byPayment[type].count += sum.count;
            byPayment[type].amount += sum.amount;
        }
        cash += other.cash;
    }
    double paid() const { return taken.amount - discounts.amount; }
    double paidBy(int payment) const
    {
        const auto it = byPayment.find(payment);
        return it == byPayment.end() ? 0 : it->second.amount;
    }
};

// A driver as the settlements show him: employee number and name.
QString driverText(const Rows &rows, int column)
{
    if (rows.value(column).isNull())
        return {};
    return joined({formatNumber(rows.value(column).toDouble()), rows.value(column + 1).toString()});
}

// "dd.mm.yyyy hh:mm" of a stored "yyyymmdd hh:mm:ss".
QString whenText(const QString &at)
{
    return joined({ReportText::date(at.left(8)), at.mid(9, 5)});
}

// The arguments of a list: department key (0 for all), from date, to date. The department's
// name for the information block; nothing, with the request refused, when they cannot be read.
struct ListArguments
{
    qint64 department = 0;
    QString departmentName;
    QString from;
    QString to;
};

std::optional<ListArguments> listArguments(CommandContext &c)
{
    const std::optional<QStringList> parts = ReportSupport::arguments(c, 3);
    if (!parts)
        return std::nullopt;
    const std::optional<qint64> department = ReportSupport::keyArgument(parts->at(0));
    const std::optional<QString> from = ReportSupport::dateArgument(parts->at(1));
    const std::optional<QString> to = ReportSupport::dateArgument(parts->at(2));
    if (!department || !from || !to) {
        ReportSupport::refuseArguments(c);
        return std::nullopt;
    }
    // A department that is gone still names its old settlements by its key.
    const std::optional<QString> name
        = ReportSupport::chosenName(c.db, "DEPA", "NAME", *department);
    return ListArguments{*department, name ? *name : QString::number(*department), *from, *to};
}

// The settlements of one kind that a list shows: made in the period, of the department or of
// all; each row joined with its orders (none for a settlement without any), in settlement order.
// Columns: number, time, user, department, driver number and name, left out, payment, amounts.
Rows settlementRows(CommandContext &c, const ListArguments &a, const QString &kind)
{
    const QString orders
        = kind == u"EMPZ" ? QStringLiteral("o.\"ZDRIV\" = s.number AND o.\"DRIVKEY\" = s.driv_key")
                          : QStringLiteral("o.\"ZDEPA\" = s.number");
    QString where = QStringLiteral("WHERE s.kind = ?");
    QVariantList binds{kind};
    if (a.department != 0) {
        where += QStringLiteral(" AND s.depa_key = ?");
        binds.append(a.department);
    }
    ReportSupport::addPeriod(where, binds, QStringLiteral("SUBSTR(s.at, 1, 8)"), a.from, a.to);
    return c.db.select(u"SELECT s.number, s.at, s.user_id, d.\"NAME\", v.\"NUMBER\", v.\"NAME\","
                       u" s.left_out, o.\"PAYTYPE\", "
                           + orderAmountColumns(QStringLiteral("o"))
                           + u" FROM settlements s"
                             u" LEFT JOIN \"DEPA\" d ON d.\"NUMKEY\" = s.depa_key"
                             u" LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = s.driv_key"
                             u" LEFT JOIN \"ORDERS\" o ON "
                           + orders + u' ' + where
                           + u" ORDER BY s.number, o.\"NUMBER\", o.\"NUMKEY\"",
                       binds);
}
constexpr int PaymentColumn = 7;
constexpr int AmountColumns = 8;

struct Listed
{
    qint64 number = 0;
    QString at;
    QString userId;
    QString department;
    QString driver;
    int leftOut = 0;
    Totals totals;
};

// The settlements of the rows, each with the totals of its orders.
QList<Listed> listed(Rows &rows)
{
    QList<Listed> found;
    while (rows.next()) {
        const qint64 number = rows.value(0).toLongLong();
        if (found.isEmpty() || found.last().number != number) {
            Listed l;
            l.number = number;
            l.at = rows.value(1).toString();
            l.userId = rows.value(2).toString();
            l.department = rows.value(3).toString().trimmed();
            l.driver = driverText(rows, 4);
            l.leftOut = rows.value(6).toInt();
            found.append(l);
        }
        if (!rows.value(PaymentColumn).isNull())
            found.last().totals.add(orderAmounts(rows, AmountColumns),
                                    rows.value(PaymentColumn).toInt());
    }
    return found;
}

void listHead(ReportMarkup &m, const QString &title, const ListArguments &a)
{
    m.title(title);
    m.info({{QStringLiteral("Avdeling"), a.departmentName},
            {QStringLiteral("Periode"), ReportText::period(a.from, a.to)}});
    m.landscape();
}

// "R_DRIVZLIST": one row per driver settlement, what its orders came to and the cash the driver
// brought in, and the sum of them all.
void driverSettlementList(CommandContext &c)
{
    const std::optional<ListArguments> a = listArguments(c);
    if (!a)
        return;
    Rows rows = settlementRows(c, *a, QStringLiteral("EMPZ"));
    const QList<Listed> settlements = listed(rows);
    ReportMarkup m(c.answer);
    listHead(m, QStringLiteral("Ansattoppgj\u00F8r - Liste"), *a);
    if (settlements.isEmpty()) {
        nothingToShow(m, QStringLiteral("Ingen ansattoppgj\u00F8r i perioden."));
        return;
    }
    m.closingRow(true);
    m.format(QStringLiteral("<900|<1800|<2600|<3000|>900|>1500|>1500|>1500|>1500"));
    m.header({QStringLiteral("Nr"),
              QStringLiteral("Tid"),
              QStringLiteral("Avdeling"),
              QStringLiteral("Sj\u00E5f\u00F8r"),
              QStringLiteral("Antall"),
              QStringLiteral("Bestilt"),
              QStringLiteral("Ekstrarabatt"),
              QStringLiteral("Sum"),
              QStringLiteral("Kontant")});
    m.startTable();
    Totals all;
    for (const Listed &s : settlements) {
        const Totals &t = s.totals;
        m.row({QString::number(s.number),
               whenText(s.at),
               s.department,
               s.driver,
               QString::number(t.taken.count),
               amount(t.taken.amount),
               amount(-t.discounts.amount),
               amount(t.paid()),
               amount(t.cash)});
        all.add(t);
    }
    m.row({QStringLiteral("Sum"),
           QString(),
           QString(),
           QString::number(settlements.size()) + QStringLiteral(" oppgj\u00F8r"),
           QString::number(all.taken.count),
           amount(all.taken.amount),
           amount(-all.discounts.amount),
           amount(all.paid()),
           amount(all.cash)});
    m.endTable();
}

// "R_DEPAZLIST": one row per department settlement, its orders by payment type and the orders
// that had to wait for a later settlement, and the sum of them all.
void departmentSettlementList(CommandContext &c)
{
    const std::optional<ListArguments> a = listArguments(c);
    if (!a)
        return;
    Rows rows = settlementRows(c, *a, QStringLiteral("DEPAZ"));
    const QList<Listed> settlements = listed(rows);
    ReportMarkup m(c.answer);
    listHead(m, QStringLiteral("Avdelingsoppgj\u00F8r - Liste"), *a);
    if (settlements.isEmpty()) {
        nothingToShow(m, QStringLiteral("Ingen avdelingsoppgj\u00F8r i perioden."));
        return;
    }
    m.closingRow(true);
    m.format(QStringLiteral(
        "<700|<1600|<2000|<1000|>800|>1300|>1400|>1300|>1300|>1300|>1300|>1300|>800"));
    m.header({QStringLiteral("Nr"),
              QStringLiteral("Tid"),
              QStringLiteral("Avdeling"),
              QStringLiteral("Av"),
              QStringLiteral("Antall"),
              QStringLiteral("Bestilt"),
              QStringLiteral("Ekstrarabatt"),
              QStringLiteral("Sum"),
              Receipts::paymentName(1),
              Receipts::paymentName(2),
              Receipts::paymentName(3),
              Receipts::shortPaymentName(4),
              QStringLiteral("Venter")});
    m.startTable();
    Totals all;
    int leftOut = 0;
    const auto cells = [](const Totals &t) {
        return QStringList{QString::number(t.taken.count),
                           amount(t.taken.amount),
                           amount(-t.discounts.amount),
                           amount(t.paid()),
                           amount(t.paidBy(1)),
                           amount(t.paidBy(2)),
                           amount(t.paidBy(3)),
                           amount(t.paidBy(4))};
    };
    for (const Listed &s : settlements) {
        m.row(QStringList{QString::number(s.number), whenText(s.at), s.department, s.userId}
              + cells(s.totals) + QStringList{QString::number(s.leftOut)});
        all.add(s.totals);
        leftOut += s.leftOut;
    }
    m.row(QStringList{QStringLiteral("Sum"),
                      QString(),
                      QString::number(settlements.size()) + QStringLiteral(" oppgj\u00F8r"),
                      QString()}
          + cells(all) + QStringList{QString()});
    m.endTable();
}

// The number of a single-settlement report: a whole number above 0.
std::optional<qint64> settlementNumber(CommandContext &c)
{
    const std::optional<QStringList> parts = ReportSupport::arguments(c, 1);
    if (!parts)
        return std::nullopt;
    const std::optional<qint64> number = parseWholeNumber(parts->at(0));
    if (!number || *number <= 0) {
        ReportSupport::refuseArguments(c);
        return std::nullopt;
    }
    return number;
}

struct One
{
    QString department;
    QString driver;
    QString at;
    QString userId;
    qint64 driverKey = 0;
    int leftOut = 0;
};

std::optional<One> findSettlement(Database &db, const QString &kind, qint64 number)
{
    Rows rows = db.select(QStringLiteral("SELECT d.\"NAME\", v.\"NUMBER\", v.\"NAME\", s.at,"
                                         " s.user_id, s.driv_key, s.left_out FROM settlements s"
                                         " LEFT JOIN \"DEPA\" d ON d.\"NUMKEY\" = s.depa_key"
                                         " LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = s.driv_key"
                                         " WHERE s.kind = ? AND s.number = ?"),
                          {kind, number});
    if (!rows.next())
        return std::nullopt;
    return One{rows.value(0).toString().trimmed(),
               driverText(rows, 1),
               rows.value(3).toString(),
               rows.value(4).toString(),
               rows.value(5).toLongLong(),
               rows.value(6).toInt()};
}

void missingSettlement(ReportMarkup &m, const QString &title, const QString &text)
{
    m.title(title);
    m.info({});
    nothingToShow(m, text);
}

// Sum rows of a small table: label, count, amount.
QStringList sumCells(const QString &label, const Sum &sum, double sign = 1)
{
    return {label, QString::number(sum.count), amount(sign * sum.amount)};
}

void paymentTable(ReportMarkup &m, const Totals &t)
{
    m.format(QStringLiteral("<3000|>1000|>1600"));
    m.header({QStringLiteral("Betaling"), QStringLiteral("Antall"), QStringLiteral("Bel\u00F8p")});
    m.startTable();
    for (const auto &[type, sum] : t.byPayment)
        m.row(sumCells(Receipts::paymentName(type), sum));
    m.row(sumCells(QStringLiteral("Sum"), Sum{t.taken.count, t.paid()}));
    m.endTable();
}

// "R_DRIVZONE": the driver settlement of that number, each of its orders with payment, address
// and extra discount; the sums by payment type and the cash the driver brings in.
void oneDriverSettlement(CommandContext &c)
{
    const std::optional<qint64> number = settlementNumber(c);
    if (!number)
        return;
    const QString title = u"Ansattoppgj\u00F8r nr " + QString::number(*number);
    ReportMarkup m(c.answer);
    const std::optional<One> s = findSettlement(c.db, QStringLiteral("EMPZ"), *number);
    if (!s) {
        missingSettlement(
            m, title, u"Ansattoppgj\u00F8r nr " + QString::number(*number) + u" finnes ikke.");
        return;
    }
    const QList<std::pair<QString, QString>> info{{QStringLiteral("Avdeling"), s->department},
                                                  {QStringLiteral("Sj\u00E5f\u00F8r"), s->driver},
                                                  {QStringLiteral("Tid"), whenText(s->at)},
                                                  {QStringLiteral("Oppgjort av"), s->userId}};
    m.title(title);
    m.info(info);
    // A copy of the settlement as the driver's sheet: no page headers, a page list of its own.
    m.version3();
    m.headingTable(title, info);
    m.closingRow(true);

    Rows rows = c.db.select(u"SELECT \"NUMBER\", \"PAYTYPE\", \"CCNO\", \"DEL_STREET\","
                            u" \"DEL_HOUSENO\", \"DEL_ENTRANCE\", \"TAKEOUT\", "
                                + orderAmountColumns({})
                                + u" FROM \"ORDERS\" WHERE \"DRIVKEY\" = ? AND \"ZDRIV\" = ?"
                                  u" ORDER BY \"NUMBER\", \"NUMKEY\"",
                            {s->driverKey, *number});
    m.format(QStringLiteral("<1000|<2200|<3800|>1400|>1400|>1400"));
    m.header({QStringLiteral("Nr"),
              QStringLiteral("Betaling"),
              QStringLiteral("Levert til"),
              QStringLiteral("Bestilt"),
              QStringLiteral("Ekstrarabatt"),
              QStringLiteral("Betalt")});
    m.startTable();
    Totals t;
    while (rows.next()) {
        const int payment = rows.value(1).toInt();
        const OrderAmounts a = orderAmounts(rows, 7);
        QString paid = Receipts::paymentName(payment);
        if (payment == 2)
            paid = joined({paid, ReportText::card(rows.value(2).toString())});
        const QString address = rows.value(6).toString() == u"T"
                                    ? QStringLiteral("HENTES")
                                    : joined({rows.value(3).toString(),
                                              rows.value(4).toString(),
                                              rows.value(5).toString()});
        m.row({formatNumber(rows.value(0).toDouble()),
               paid,
               address,
               amount(a.total),
               amount(-a.extraDiscount),
               amount(a.paid())});
        t.add(a, payment);
    }
    m.row({QStringLiteral("Sum"),
           QString::number(t.taken.count) + QStringLiteral(" bestillinger"),
           QString(),
           amount(t.taken.amount),
           amount(-t.discounts.amount),
           amount(t.paid())});
    m.endTable();
    m.text(QString());
    paymentTable(m, t);
    m.text(QString());
    m.text(u"Sj\u00E5f\u00F8ren skal betale: " + amount(t.cash));
}

// "R_DEPAZONE": the department settlement of that number as its receipt tells it: what was
// taken, the extra discounts and the rest by payment type; the amounts with and without VAT by
// rate; what each driver delivered and what was collected in the shop; and how many orders had
// to wait for a later settlement.
void oneDepartmentSettlement(CommandContext &c)
{
    const std::optional<qint64> number = settlementNumber(c);
    if (!number)
        return;
    const QString title = u"Avdelingsoppgj\u00F8r nr " + QString::number(*number);
    ReportMarkup m(c.answer);
    const std::optional<One> s = findSettlement(c.db, QStringLiteral("DEPAZ"), *number);
    if (!s) {
        missingSettlement(
            m, title, u"Avdelingsoppgj\u00F8r nr " + QString::number(*number) + u" finnes ikke.");
        return;
    }
    Rows rows = c.db.select(u"SELECT o.\"PAYTYPE\", o.\"TAKEOUT\", o.\"DRIVKEY\", v.\"NUMBER\","
                            u" v.\"NAME\", o.\"ORDDATE\", "
                                + orderAmountColumns(QStringLiteral("o"))
                                + u" FROM \"ORDERS\" o"
                                  u" LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = o.\"DRIVKEY\""
                                  u" WHERE o.\"ZDEPA\" = ?",
                            {*number});
    Totals t;
    // Drivers by number (and key); the orders collected in the shop apart.
    std::map<std::pair<double, qint64>, std::pair<QString, Sum>> byDriver;
    Sum collected;
    QString first, last;
    while (rows.next()) {
        const OrderAmounts a = orderAmounts(rows, 6);
        t.add(a, rows.value(0).toInt());
        const qint64 driver = rows.value(2).toLongLong();
        if (rows.value(1).toString() == u"T" || driver == 0) {
            collected.add(a.paid());
        } else {
            auto &d = byDriver[{rows.value(3).toDouble(), driver}];
            d.first = driverText(rows, 3);
            d.second.add(a.paid());
        }
        const QString date = rows.value(5).toString();
        if (first.isEmpty() || date < first)
            first = date;
        if (date > last)
            last = date;
    }

    m.title(title);
    QList<std::pair<QString, QString>> info{{QStringLiteral("Avdeling"), s->department},
                                            {QStringLiteral("Tid"), whenText(s->at)},
                                            {QStringLiteral("Oppgjort av"), s->userId}};
    if (!first.isEmpty())
        info.append({QStringLiteral("Bestillinger"), ReportText::period(first, last)});
    m.info(info);
    m.closingRow(true);

    m.format(QStringLiteral("<3000|>1000|>1600"));
    m.header(
        {QStringLiteral("Oppgj\u00F8r"), QStringLiteral("Antall"), QStringLiteral("Bel\u00F8p")});
    m.startTable();
    m.row(sumCells(QStringLiteral("Bestilt"), t.taken));
    m.row(sumCells(QStringLiteral("Ekstrarabatt"), t.discounts, -1));
    m.row(sumCells(QStringLiteral("Sum"), Sum{t.taken.count, t.paid()}));
    m.endTable();
    m.text(QString());
    paymentTable(m, t);
    m.text(QString());

    // The rounding to whole units carries no VAT: it stands in the gross column only, whose sum
    // is what the orders came to.
    m.format(QStringLiteral("<1600|>1600|>1600|>1600"));
    m.header({QStringLiteral("Mva-sats"),
              QStringLiteral("Brutto"),
              QStringLiteral("Netto"),
              QStringLiteral("Mva")});
    m.startTable();
    const auto money = [](qint64 ore) {
        return amount(fromCents(ore));
    };
    for (const auto &[rate, r] : t.vat.rates)
        m.row({formatNumber(rate) + QStringLiteral(" %"),
               money(r.gross),
               money(r.net),
               money(r.vat())});
    if (t.vat.rounding != 0)
        m.row({QStringLiteral("Avrunding"), money(t.vat.rounding), QString(), QString()});
    const VatByRate::Rate all = t.vat.sum();
    m.row({QStringLiteral("Sum"),
           money(all.gross + t.vat.rounding),
           money(all.net),
           money(all.vat())});
    m.endTable();
    m.text(QString());

    m.format(QStringLiteral("<3000|>1000|>1600"));
    m.header({QStringLiteral("Levert av sj\u00E5f\u00F8r"),
              QStringLiteral("Antall"),
              QStringLiteral("Bel\u00F8p")});
    m.startTable();
    for (const auto &[key, d] : byDriver)
        m.row(sumCells(d.first, d.second));
    m.row(sumCells(QStringLiteral("Hentet"), collected));
    m.row(sumCells(QStringLiteral("Sum"), Sum{t.taken.count, t.paid()}));
    m.endTable();
    if (s->leftOut > 0) {
        m.text(QString());
        m.text(u"Ikke med, venter p\u00E5 sj\u00E5f\u00F8r: " + QString::number(s->leftOut));
    }
}

// The menu entries of these reports are for extended users.
const Command Commands[] = {
    {QLatin1StringView("R_DRIVZLIST"), kinds({8}), Extended, driverSettlementList},
    {QLatin1StringView("R_DRIVZONE"), kinds({8}), Extended, oneDriverSettlement},
    {QLatin1StringView("R_DEPAZLIST"), kinds({8}), Extended, departmentSettlementList},
    {QLatin1StringView("R_DEPAZONE"), kinds({8}), Extended, oneDepartmentSettlement},
};

} // namespace

std::span<const Command> settlementReportCommands()
{
    return Commands;
}

} // namespace brxserver
