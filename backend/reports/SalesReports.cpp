// The sales reports: per merchandise and per department, over the orders taken in a period and
// not cancelled.
#include "reports/BusinessReports.h"

#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "reports/EmptyReport.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <map>

namespace brxserver {

namespace {

// The customers' order discount (DISCAMT) of the orders of the period that are not cancelled,
// of one department and one user where they are chosen (0: all), in øre.
qint64 customerDiscount(CommandContext &c,
                        const ReportSupport::KeyRange &orders,
                        const QString &from,
                        const QString &to,
                        qint64 department,
                        qint64 user)
{
    QString where = QStringLiteral(" WHERE o.\"NUMKEY\" BETWEEN ? AND ? AND o.\"CANCELED\" <> 'T'");
    QVariantList binds{orders.first, orders.last};
    ReportSupport::addPeriod(where, binds, QStringLiteral("o.\"ORDDATE\""), from, to);
    if (department != 0) {
        where += QStringLiteral(" AND o.\"DEPAKEY\" = ?");
        binds.append(department);
    }
    if (user != 0) {
        where += QStringLiteral(" AND o.\"USERKEY\" = ?");
        binds.append(user);
    }
    Rows rows = c.db.select(u"SELECT SUM(o.\"DISCAMT\") FROM \"ORDERS\" o" + where, binds);
    return rows.next() ? cents(rows.value(0).toDouble()) : 0;
}

} // namespace

// R_SALMERC: department, merchandise group and user (0 each: all), from and to date. One row
// per merchandise and size with the quantity and the line totals; lines that are no
// merchandise (remarks, choices) count only when they carry an amount, under "Andre linjer".
void salesPerMerchandiseReport(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 5);
    if (!args)
        return;
    const std::optional<qint64> department = ReportSupport::keyArgument(args->at(0));
    const std::optional<qint64> group = ReportSupport::keyArgument(args->at(1));
    const std::optional<qint64> user = ReportSupport::keyArgument(args->at(2));
    const std::optional<QString> from = ReportSupport::dateArgument(args->at(3));
    const std::optional<QString> to = ReportSupport::dateArgument(args->at(4));
    if (!department || !group || !user || !from || !to) {
        ReportSupport::refuseArguments(c);
        return;
    }
    const std::optional<QString> departmentName
        = ReportSupport::chosenName(c.db, "DEPA", "NAME", *department);
    const std::optional<QString> groupName
        = ReportSupport::chosenName(c.db, "MGROUP", "NAME", *group);
    const std::optional<QString> userName = ReportSupport::chosenName(c.db, "USERS", "NAME", *user);
    if (!departmentName || !groupName || !userName) {
        c.answer.setMessage(!departmentName ? QStringLiteral("Avdelingen finnes ikke.")
                            : !groupName    ? QStringLiteral("Varegruppen finnes ikke.")
                                            : QStringLiteral("Brukeren finnes ikke."));
        return;
    }

    const ReportSupport::KeyRange orders = ReportSupport::orderKeys(c.db, *from, *to);
    const ReportSupport::KeyRange lines = ReportSupport::lineKeys(c.db, orders);
    QString where
        = QStringLiteral(" WHERE l.\"NUMKEY\" BETWEEN ? AND ? AND o.\"NUMKEY\" = l.\"ORDEKEY\""
                         " AND o.\"CANCELED\" <> 'T'"
                         " AND (l.\"MERCKEY\" > 0 OR l.\"LINETOT\" <> 0)");
    QVariantList binds{lines.first, lines.last};
    ReportSupport::addPeriod(where, binds, QStringLiteral("o.\"ORDDATE\""), *from, *to);
    if (*department != 0) {
        where += QStringLiteral(" AND o.\"DEPAKEY\" = ?");
        binds.append(*department);
    }
    if (*group != 0) {
        where += QStringLiteral(" AND l.\"MGROUPKEY\" = ?");
        binds.append(*group);
    }
    if (*user != 0) {
        where += QStringLiteral(" AND o.\"USERKEY\" = ?");
        binds.append(*user);
    }
    // Each line counts in whole cents, as on its receipt; lines that are no merchandise (key 0
    // or below) make one row whatever their size (CROSS JOIN keeps the lines outside on SQLite).
    // A month of a busy database has over a hundred thousand lines. PostgreSQL adds them up by
    // merchandise and size itself: carrying each line out through its driver costs more than
    // the summing. SQLite hands the lines out in key order and they are added up below: its
    // GROUP BY sorts them first, which costs more than the reading.
    const bool sumInDatabase = c.db.dialect() == Dialect::PostgreSQL;
    const auto sum = [&](const QString &column) {
        return sumInDatabase ? u"SUM(" + column + u')' : column;
    };
    Rows rows = c.db.select(u"SELECT CASE WHEN l.\"MERCKEY\" > 0 THEN l.\"MERCKEY\" ELSE 0 END,"
                            u" CASE WHEN l.\"MERCKEY\" > 0 THEN l.\"SIZE\" ELSE '' END, "
                                + sum(QStringLiteral("l.\"QTY\"")) + u", "
                                + sum(QStringLiteral("ROUND(l.\"LINETOT\" * 100)"))
                                + u" FROM \"ORDELIN\" l CROSS JOIN \"ORDERS\" o" + where
                                + (sumInDatabase ? u" GROUP BY 1, 2" : u""),
                            binds);
    struct Sold
    {
        qint64 merchandise = 0;
        QString size;
        double quantity = 0;
        qint64 amount = 0;
    };
    // Found by key and then among the key's few sizes (as shown: spaces around a stored size
    // make no other size): a hash and a short search instead of a tree keyed by key and text.
    QList<Sold> sold;
    QHash<qint64, QVarLengthArray<qsizetype, 2>> soldAt;
    while (rows.next()) {
        const qint64 key = rows.value(0).toLongLong();
        const QString size = rows.value(1).toString().trimmed();
        QVarLengthArray<qsizetype, 2> &ofKey = soldAt[key];
        const auto at = std::find_if(
            ofKey.cbegin(), ofKey.cend(), [&](qsizetype i) { return sold[i].size == size; });
        const qsizetype index = at != ofKey.cend() ? *at : sold.size();
        if (at == ofKey.cend()) {
            ofKey.append(index);
            sold.append(Sold{key, size, 0, 0});
        }
        Sold &found = sold[index];
        found.quantity += rows.value(2).toDouble();
        found.amount += qint64(std::llround(rows.value(3).toDouble()));
    }
    // Today's names and groups of the merchandise sold.
    struct Known
    {
        QString code, name, group;
    };
    std::map<qint64, Known> merchandise;
    {
        Rows m = c.db.select(
            QStringLiteral("SELECT m.\"NUMKEY\", m.\"ID\", m.\"NAME\", g.\"NAME\" FROM \"MERC\" m"
                           " LEFT JOIN \"MGROUP\" g ON g.\"NUMKEY\" = m.\"MGROUPKEY\""));
        while (m.next())
            merchandise[m.value(0).toLongLong()] = {m.value(1).toString().trimmed(),
                                                    m.value(2).toString().trimmed(),
                                                    m.value(3).toString().trimmed()};
    }
    struct Line
    {
        QString group, code, name, size;
        double quantity;
        qint64 amount;
        bool other = false; // the lines that are no merchandise, shown last
    };
    QList<Line> shown;
    for (const Sold &s : std::as_const(sold)) {
        const auto found = merchandise.find(s.merchandise);
        if (s.merchandise == 0)
            shown.append({QString(),
                          QString(),
                          QStringLiteral("Andre linjer"),
                          QString(),
                          s.quantity,
                          s.amount,
                          true});
        else if (found != merchandise.end())
            shown.append({found->second.group,
                          found->second.code,
                          found->second.name,
                          s.size,
                          s.quantity,
                          s.amount});
        else // sold merchandise cannot be deleted, so only a damaged database comes here
            shown.append({QString(),
                          QString(),
                          u"Vare " + QString::number(s.merchandise),
                          s.size,
                          s.quantity,
                          s.amount});
    }
    std::sort(shown.begin(), shown.end(), [](const Line &a, const Line &b) {
        if (a.other != b.other)
            return b.other;
        if (a.group != b.group)
            return a.group < b.group;
        bool an = false, bn = false;
        const qint64 ac = a.code.toLongLong(&an), bc = b.code.toLongLong(&bn);
        if (an && bn && ac != bc)
            return ac < bc;
        if (a.code != b.code)
            return a.code < b.code;
        return a.size < b.size;
    });

    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Salg pr. vare"));
    m.info({{QStringLiteral("Periode"), ReportText::period(*from, *to)},
            {QStringLiteral("Avdeling"), *departmentName},
            {QStringLiteral("Varegruppe"), *groupName},
            {QStringLiteral("Selger"), *userName}});
    m.closingRow(true);
    m.format(QStringLiteral("<1800|<800|<3600|^700|>1400|>1800"));
    m.header({QStringLiteral("Varegruppe"),
              QStringLiteral("Kode"),
              QStringLiteral("Vare"),
              QStringLiteral("Str"),
              QStringLiteral("Antall"),
              QStringLiteral("Beløp")});
    m.startTable();
    double quantity = 0;
    qint64 amount = 0;
    for (const Line &l : std::as_const(shown)) {
        m.row({l.group,
               l.code,
               l.name,
               l.size,
               ReportText::quantity(l.quantity),
               ReportText::amountInOre(l.amount)});
        quantity += l.quantity;
        amount += l.amount;
    }
    m.row({QStringLiteral("Sum"),
           QString(),
           QString(),
           QString(),
           ReportText::quantity(quantity),
           ReportText::amountInOre(amount)});
    // The lines are summed before the customers' order discount, the sales per department after
    // it: the discount of the same orders, and what is left, reconcile the two. It belongs to
    // whole orders, not to merchandise groups, so it is left out when one group is chosen.
    if (*group == 0) {
        const qint64 discount = customerDiscount(c, orders, *from, *to, *department, *user);
        m.row({QStringLiteral("Kunderabatt"),
               QString(),
               QString(),
               QString(),
               QString(),
               ReportText::amountInOre(-discount)});
        m.row({QStringLiteral("Sum etter rabatt"),
               QString(),
               QString(),
               QString(),
               QString(),
               ReportText::amountInOre(amount - discount)});
    }
    m.endTable();
}

// R_SALDEP: from and to date, department (0: all). Per department a table of its days: the
// orders, the merchandise, the drive charges, the rounding, what was taken, the extra discounts
// and what came in; with every department, a table of the departments' sums follows.
void salesPerDepartmentReport(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 3);
    if (!args)
        return;
    const std::optional<QString> from = ReportSupport::dateArgument(args->at(0));
    const std::optional<QString> to = ReportSupport::dateArgument(args->at(1));
    const std::optional<qint64> department = ReportSupport::keyArgument(args->at(2));
    if (!department || !from || !to) {
        ReportSupport::refuseArguments(c);
        return;
    }
    const std::optional<QString> departmentName
        = ReportSupport::chosenName(c.db, "DEPA", "NAME", *department);
    if (!departmentName) {
        c.answer.setMessage(QStringLiteral("Avdelingen finnes ikke."));
        return;
    }
    const ReportSupport::KeyRange orders = ReportSupport::orderKeys(c.db, *from, *to);
    QString where = QStringLiteral(" WHERE o.\"NUMKEY\" BETWEEN ? AND ? AND o.\"CANCELED\" <> 'T'");
    QVariantList binds{orders.first, orders.last};
    ReportSupport::addPeriod(where, binds, QStringLiteral("o.\"ORDDATE\""), *from, *to);
    if (*department != 0) {
        where += QStringLiteral(" AND o.\"DEPAKEY\" = ?");
        binds.append(*department);
    }
    Rows rows = c.db.select(
        u"SELECT o.\"DEPAKEY\", o.\"ORDDATE\", COUNT(*), SUM(o.\"MERCAMT_F\" + o.\"MERCAMT_H\"),"
        u" SUM(o.\"DRIVCHG\"), SUM(o.\"TOTAMT\"), SUM(o.\"XDISCOUNT\")"
        u" FROM \"ORDERS\" o"
            + where + u" GROUP BY o.\"DEPAKEY\", o.\"ORDDATE\"",
        binds);
    struct Day
    {
        qint64 orders = 0, goods = 0, driveCharges = 0, taken = 0, extraDiscount = 0;
        void add(const Day &d)
        {
            orders += d.orders;
            goods += d.goods;
            driveCharges += d.driveCharges;
            taken += d.taken;
            extraDiscount += d.extraDiscount;
        }
    };
    std::map<qint64, std::map<QString, Day>> byDepartment;
    while (rows.next()) {
        Day d;
        d.orders = rows.value(2).toLongLong();
        d.goods = cents(rows.value(3).toDouble());
        d.driveCharges = cents(rows.value(4).toDouble());
        d.taken = cents(rows.value(5).toDouble());
        d.extraDiscount = cents(rows.value(6).toDouble());
        byDepartment[rows.value(0).toLongLong()][rows.value(1).toString()].add(d);
    }
    // Departments in the order of their numbers; orders not yet given to a department last.
    struct Department
    {
        qint64 key;
        QString name;
    };
    QList<Department> departments;
    {
        Rows d = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\", \"NAME\" FROM \"DEPA\""
                                            " ORDER BY \"NUMBER\", \"NUMKEY\""));
        while (d.next()) {
            const qint64 key = d.value(0).toLongLong();
            if (byDepartment.count(key))
                departments.append({key, d.value(2).toString().trimmed()});
        }
        for (const auto &[key, days] : byDepartment) {
            const bool listed = std::any_of(departments.begin(),
                                            departments.end(),
                                            [k = key](const Department &x) { return x.key == k; });
            if (!listed)
                departments.append({key,
                                    key == 0 ? QStringLiteral("Uten avdeling")
                                             : u"Avdeling " + QString::number(key)});
        }
    }

    const auto cellsOf = [](const QString &label, const Day &d) {
        return QStringList{label,
                           QString::number(d.orders),
                           ReportText::amountInOre(d.goods),
                           ReportText::amountInOre(d.driveCharges),
                           ReportText::amountInOre(d.taken - d.goods - d.driveCharges),
                           ReportText::amountInOre(d.taken),
                           ReportText::amountInOre(-d.extraDiscount),
                           ReportText::amountInOre(d.taken - d.extraDiscount)};
    };
    const QStringList header = {QStringLiteral("Dato"),
                                QStringLiteral("Ordrer"),
                                QStringLiteral("Varer"),
                                QStringLiteral("Utkjøring"),
                                QStringLiteral("Avrunding"),
                                QStringLiteral("Bestilt"),
                                QStringLiteral("Ekstrarabatt"),
                                QStringLiteral("Sum")};
    const QString format = QStringLiteral("<1500|>800|>1500|>1300|>1200|>1500|>1500|>1500");

    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Salg pr. avdeling"));
    m.info({{QStringLiteral("Periode"), ReportText::period(*from, *to)},
            {QStringLiteral("Avdeling"), *departmentName}});
    m.closingRow(true);
    Day all;
    QList<std::pair<QString, Day>> sums;
    for (const Department &d : std::as_const(departments)) {
        // The shop names its table in the header's first cell: the page starts with the first
        // table, so a line of text before it would not be printed.
        QStringList shopHeader = header;
        shopHeader[0] = d.name;
        m.format(format);
        m.header(shopHeader);
        m.group(QStringLiteral("Avdeling"), d.name, header[0]);
        m.startTable();
        Day sum;
        for (const auto &[date, day] : byDepartment[d.key]) {
            m.row(cellsOf(ReportText::date(date), day));
            sum.add(day);
        }
        m.row(cellsOf(QStringLiteral("Sum"), sum));
        m.endTable();
        sums.append({d.name, sum});
        all.add(sum);
    }
    m.endGroup();
    if (departments.isEmpty())
        nothingToShow(m, QStringLiteral("Ingen salg i perioden."));
    if (*department == 0 && !departments.isEmpty()) {
        m.fontSize(10);
        m.text(QStringLiteral("Alle avdelinger"));
        m.fontSize(8);
        QStringList totalHeader = header;
        totalHeader[0] = QStringLiteral("Avdeling");
        m.format(format);
        m.header(totalHeader);
        m.startTable();
        for (const auto &[name, sum] : std::as_const(sums))
            m.row(cellsOf(name, sum));
        m.row(cellsOf(QStringLiteral("Sum"), all));
        m.endTable();
    }
}

} // namespace brxserver
