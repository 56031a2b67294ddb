// The drivers' reports: the statistics of every driver over a period, and one driver's
// kilometre list. The distance of a delivery is the street register's kilometres for the
// delivery address, counted there and back.
#include "reports/BusinessReports.h"

#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"

#include <map>
#include <set>

namespace brxserver {

namespace {

// Kilometres as a report shows them: "3" or "3,5".
QString kilometres(double km)
{
    // ReportText::quantity gives the text, and each ",50" in it is shortened, so a text of "3,50"
    // shows as "3,5"; a text without ",50" passes unchanged.
    return ReportText::quantity(km).replace(QStringLiteral(",50"), QStringLiteral(",5"));
}

// The street register, to find the kilometres of a delivery address.
class Distances
{
public:
    // Loads the whole street register once per report. Names are stored trimmed and upper-cased so
    // that oneWay can match them regardless of case and surrounding blanks. The NUMKEY order
    // decides which stretch counts as a street's first.
    explicit Distances(Database &db)
    {
        Rows rows = db.select(QStringLiteral("SELECT \"NAME\", \"FROMNO\", \"TONO\","
                                             " \"POSTCODE\", \"KM\" FROM \"STREET\""
                                             " ORDER BY \"NUMKEY\""));
        while (rows.next())
            m_stretches.append({rows.value(0).toString().trimmed().toUpper(),
                                rows.value(1).toDouble(),
                                rows.value(2).toDouble(),
                                rows.value(3).toString().trimmed(),
                                rows.value(4).toDouble()});
    }

    // One way; the stretch of the street holding the house number, else the one with the same
    // postcode, else the street's first stretch; 0 for a street the register does not know.
    double oneWay(const QString &street, const QString &houseNo, const QString &postcode) const
    {
        const QString name = street.trimmed().toUpper();
        // The leading number of the house number is tested against each stretch's range, with both
        // ends included.
        const double number = leadingNumber(houseNo);
        const Stretch *byPostcode = nullptr;
        const Stretch *first = nullptr;
        for (const Stretch &s : m_stretches) {
            if (s.name != name)
                continue;
            // Stretches are checked in register order, and the first whose range holds the number
            // wins at once, before any postcode fallback is used.
            if (number >= s.from && number <= s.to)
                return s.km;
            // Only the first stretch with the matching postcode is kept; both sides are trimmed,
            // because the stored postcode was trimmed when it was loaded.
            if (!byPostcode && s.postcode == postcode.trimmed())
                byPostcode = &s;
            if (!first)
                first = &s;
        }
        // For example, a house number 40 on a street whose stretches cover 1–20 (postcode A) and
        // 21–30 (postcode B), with postcode B given, takes the second stretch's km.
        return byPostcode ? byPostcode->km : first ? first->km : 0;
    }

private:
    struct Stretch
    {
        QString name;
        double from, to;
        QString postcode;
        double km;
    };
    QList<Stretch> m_stretches;
};

// The deliveries a driver has taken out: orders with a driver, not take-out, not cancelled.
QString deliveredWhere()
{
    // The text starts with WHERE, so callers can append further conditions with AND, as both
    // reports do.
    return QStringLiteral(" WHERE o.\"CANCELED\" <> 'T' AND o.\"TAKEOUT\" <> 'T'"
                          " AND o.\"DRIVKEY\" > 0 AND o.\"ORD_STATUS\" >= 1");
}

} // namespace

// R_DRIVSTAT: from and to date. Per driver: the deliveries, the trips (orders taken out at the
// same time go on one trip), the kilometres, what the orders came to, the extra discounts and
// what was paid.
void driverStatisticsReport(CommandContext &c)
{
    // When arguments gives nothing, the handler stops here and writes no report.
    const std::optional<QStringList> args = ReportSupport::arguments(c, 2);
    if (!args)
        return;
    const std::optional<QString> from = ReportSupport::dateArgument(args->at(0));
    const std::optional<QString> to = ReportSupport::dateArgument(args->at(1));
    // A date that cannot be read refuses the request, and no report is started.
    if (!from || !to) {
        ReportSupport::refuseArguments(c);
        return;
    }
    // The register is read before the orders, and every delivery of the period is looked up in
    // memory.
    const Distances distances(c.db);
    QString where = deliveredWhere();
    QVariantList binds;
    ReportSupport::addPeriod(where, binds, QStringLiteral("o.\"ORDDATE\""), *from, *to);
    // No ORDER BY: rows are only summed per driver, and the driver query sets the order in which
    // they are shown.
    Rows rows = c.db.select(u"SELECT o.\"DRIVKEY\", o.\"ORDDATE\", o.\"DRIVTIME\","
                            u" o.\"DEL_STREET\", o.\"DEL_HOUSENO\", o.\"DEL_POSTCODE\","
                            u" o.\"TOTAMT\", o.\"XDISCOUNT\" FROM \"ORDERS\" o"
                                + where,
                            binds);
    // Amounts are in øre. Trips is a set, so a repeated date-and-time key counts once.
    struct Stat
    {
        qint64 orders = 0, taken = 0, extraDiscount = 0;
        double km = 0;
        std::set<QString> trips;
    };
    // Keyed by driver key. A std::map keeps the keys ascending, which is the order in which the
    // rows of deleted drivers come out.
    std::map<qint64, Stat> byDriver;
    while (rows.next()) {
        Stat &s = byDriver[rows.value(0).toLongLong()];
        ++s.orders;
        // Orders with the same date and time out are one trip: three orders, two of them at the
        // same time, give 3 orders and 2 trips.
        s.trips.insert(rows.value(1).toString() + u' ' + rows.value(2).toString());
        // Each delivery counts there and back. A street the register lacks adds 0.
        s.km += 2
                * distances.oneWay(
                    rows.value(3).toString(), rows.value(4).toString(), rows.value(5).toString());
        s.taken += cents(rows.value(6).toDouble());
        s.extraDiscount += cents(rows.value(7).toDouble());
    }

    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Sjåfør-statistikk"));
    m.info({{QStringLiteral("Periode"), ReportText::period(*from, *to)}});
    m.closingRow(true);
    m.format(QStringLiteral(">600|<2600|>900|>800|>1000|>1600|>1500|>1600"));
    m.header({QStringLiteral("Nr"),
              QStringLiteral("Sjåfør"),
              QStringLiteral("Ordrer"),
              QStringLiteral("Turer"),
              QStringLiteral("Km t/r"),
              QStringLiteral("Bestilt"),
              QStringLiteral("Ekstrarabatt"),
              QStringLiteral("Sum")});
    m.startTable();
    // The totals for the Sum row. Trips are summed as counts per driver, because each driver's set
    // holds only that driver's keys.
    Stat all;
    qint64 trips = 0;
    Rows drivers = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\", \"NAME\""
                                              " FROM \"DRIV\" ORDER BY \"NUMBER\", \"NUMKEY\""));
    // Writing a row and adding it to the totals happen together, so each driver who is shown
    // counts exactly once in the Sum row.
    const auto addRow = [&](const QString &number, const QString &name, const Stat &s) {
        m.row({number,
               name,
               QString::number(s.orders),
               QString::number(s.trips.size()),
               kilometres(s.km),
               ReportText::amountInOre(s.taken),
               ReportText::amountInOre(-s.extraDiscount),
               ReportText::amountInOre(s.taken - s.extraDiscount)});
        all.orders += s.orders;
        trips += qint64(s.trips.size());
        all.km += s.km;
        all.taken += s.taken;
        all.extraDiscount += s.extraDiscount;
    };
    while (drivers.next()) {
        const auto found = byDriver.find(drivers.value(0).toLongLong());
        // Drivers with no delivery in the period get no row.
        if (found == byDriver.end())
            continue;
        addRow(formatNumber(drivers.value(1).toDouble()),
               drivers.value(2).toString().trimmed(),
               found->second);
        // Erasing the driver leaves in byDriver only the keys that have no DRIV row, for the loop
        // below.
        byDriver.erase(found);
    }
    // Drivers deleted since keep their orders in the statistics.
    for (const auto &[key, s] : byDriver)
        addRow(QString(), u"Sjåfør " + QString::number(key), s);
    m.row({QString(),
           QStringLiteral("Sum"),
           QString::number(all.orders),
           QString::number(trips),
           kilometres(all.km),
           ReportText::amountInOre(all.taken),
           ReportText::amountInOre(-all.extraDiscount),
           ReportText::amountInOre(all.taken - all.extraDiscount)});
    m.endTable();
}

// R_KMLIST: driver key, from and to date. The driver's deliveries by date and time out, with
// their address and the kilometres there and back.
void kilometreReport(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 3);
    if (!args)
        return;
    const std::optional<qint64> driver = ReportSupport::keyArgument(args->at(0));
    const std::optional<QString> from = ReportSupport::dateArgument(args->at(1));
    const std::optional<QString> to = ReportSupport::dateArgument(args->at(2));
    // All three arguments must be readable, or the request is refused.
    if (!driver || !from || !to) {
        ReportSupport::refuseArguments(c);
        return;
    }
    QString driverShown;
    {
        Rows d = c.db.select(
            QStringLiteral("SELECT \"NUMBER\", \"NAME\" FROM \"DRIV\" WHERE \"NUMKEY\" = ?"),
            {*driver});
        if (!d.next()) {
            // An unknown driver gets a message instead of a report.
            c.answer.setMessage(QStringLiteral("Sjåføren finnes ikke."));
            return;
        }
        driverShown = formatNumber(d.value(0).toDouble()) + u' ' + d.value(1).toString().trimmed();
    }
    const Distances distances(c.db);
    QString where = deliveredWhere() + QStringLiteral(" AND o.\"DRIVKEY\" = ?");
    // The driver key is bound first because its placeholder comes before the period's placeholders
    // that addPeriod appends.
    QVariantList binds{*driver};
    ReportSupport::addPeriod(where, binds, QStringLiteral("o.\"ORDDATE\""), *from, *to);
    Rows rows = c.db.select(
        u"SELECT o.\"ORDDATE\", o.\"DRIVTIME\", o.\"DELTIME\", o.\"NUMBER\", o.\"DEL_STREET\","
        u" o.\"DEL_HOUSENO\", o.\"DEL_ENTRANCE\", o.\"DEL_POSTCODE\", o.\"DEL_CITY\""
        u" FROM \"ORDERS\" o"
            + where + u" ORDER BY o.\"ORDDATE\", o.\"DRIVTIME\", o.\"NUMBER\", o.\"NUMKEY\"",
        binds);

    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Kilometer liste"));
    m.info({{QStringLiteral("Periode"), ReportText::period(*from, *to)},
            {QStringLiteral("Sjåfør"), driverShown}});
    m.closingRow(true);
    m.format(QStringLiteral("<1300|^700|^700|>900|<3600|<2200|>1000"));
    m.header({QStringLiteral("Dato"),
              QStringLiteral("Ut"),
              QStringLiteral("Inn"),
              QStringLiteral("Ordre"),
              QStringLiteral("Adresse"),
              QStringLiteral("Poststed"),
              QStringLiteral("Km t/r")});
    m.startTable();
    double km = 0;
    int deliveries = 0;
    while (rows.next()) {
        const double there = distances.oneWay(
            rows.value(4).toString(), rows.value(5).toString(), rows.value(7).toString());
        // The running total is the sum of each row's there-and-back value, so it matches the
        // column above it.
        km += 2 * there;
        ++deliveries;
        m.row(
            {ReportText::date(rows.value(0).toString()),
             rows.value(1).toString().left(5),
             rows.value(2).toString().left(5),
             formatNumber(rows.value(3).toDouble()),
             QString(rows.value(4).toString().trimmed() + u' ' + rows.value(5).toString().trimmed()
                     + rows.value(6).toString().trimmed())
                 .trimmed(),
             QString(rows.value(7).toString().trimmed() + u' ' + rows.value(8).toString().trimmed())
                 .trimmed(),
             kilometres(2 * there)});
    }
    // The Ordre column carries the number of deliveries, and the last column carries the total
    // kilometres.
    m.row({QStringLiteral("Sum"),
           QString(),
           QString(),
           QString::number(deliveries),
           QString(),
           QString(),
           kilometres(km)});
    m.endTable();
}

} // namespace brxserver
