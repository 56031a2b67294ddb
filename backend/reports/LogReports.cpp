#include "reports/LogReports.h"

#include "commands/AuditLog.h"

#include "protocol/Numbers.h"
#include "reports/EmptyReport.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"

namespace brxserver {

namespace {

using ReportText::amount;

struct Period
{
    QString from;
    QString to;
};

// The two dates of a log report, "yyyymmdd" or empty for an open end.
std::optional<Period> periodArguments(CommandContext &c)
{
    const std::optional<QStringList> parts = ReportSupport::arguments(c, 2);
    if (!parts)
        return std::nullopt;
    const std::optional<QString> from = ReportSupport::dateArgument(parts->at(0));
    const std::optional<QString> to = ReportSupport::dateArgument(parts->at(1));
    if (!from || !to) {
        ReportSupport::refuseArguments(c);
        return std::nullopt;
    }
    return Period{*from, *to};
}

// The logged events of one kind in the period, oldest first, with their order and its shop.
// Columns: time, user, old value, new value, order number, order date, department, customer,
// total. An order deleted since keeps its line, without the order's columns.
Rows events(CommandContext &c, const QString &kind, const Period &p)
{
    QString where = QStringLiteral("WHERE e.kind = ?");
    QVariantList binds{kind};
    ReportSupport::addPeriod(where, binds, QStringLiteral("SUBSTR(e.at, 1, 8)"), p.from, p.to);
    return c.db.select(u"SELECT e.at, e.user_id, e.old_value, e.new_value, o.\"NUMBER\","
                       u" o.\"ORDDATE\", d.\"NAME\", o.\"DEL_CUSTNAME\", o.\"TOTAMT\""
                       u" FROM order_events e"
                       u" LEFT JOIN \"ORDERS\" o ON o.\"NUMKEY\" = e.order_key"
                       u" LEFT JOIN \"DEPA\" d ON d.\"NUMKEY\" = o.\"DEPAKEY\" "
                           + where + u" ORDER BY e.at, o.\"NUMBER\", e.order_key",
                       binds);
}

QString whenText(const QString &at)
{
    return QString(ReportText::date(at.left(8)) + u' ' + at.mid(9, 5)).trimmed();
}

QString orderNumber(const Rows &rows)
{
    return rows.value(4).isNull() ? QString() : formatNumber(rows.value(4).toDouble());
}

void head(ReportMarkup &m, const QString &title, const Period &p)
{
    m.title(title);
    m.info({{QStringLiteral("Periode"), ReportText::period(p.from, p.to)}});
}

// "R_XDISCLOG": every change of an extra discount in the period: when, by whom, on which order
// of which shop, from what to what; the sum of the changes.
void extraDiscountLog(CommandContext &c)
{
    const std::optional<Period> p = periodArguments(c);
    if (!p)
        return;
    Rows rows = events(c, QStringLiteral("XDISC"), *p);
    ReportMarkup m(c.answer);
    head(m, QStringLiteral("X-Rabatt logg"), *p);
    if (!rows.next()) {
        nothingToShow(m, QStringLiteral("Ingen ekstrarabatter i perioden."));
        return;
    }
    m.closingRow(true);
    m.format(QStringLiteral("<1800|>1200|<2400|<1200|>1400|>1400|>1400|>1400"));
    m.header({QStringLiteral("Tid"),
              QStringLiteral("Bestilling"),
              QStringLiteral("Avdeling"),
              QStringLiteral("Bruker"),
              QStringLiteral("Bestilt"),
              QStringLiteral("F\u00F8r"),
              QStringLiteral("Etter"),
              QStringLiteral("Endring")});
    m.startTable();
    int count = 0;
    qint64 change = 0; // in øre, so that a long log adds up exactly
    do {
        const double before = leadingNumber(rows.value(2).toString());
        const double after = leadingNumber(rows.value(3).toString());
        m.row({whenText(rows.value(0).toString()),
               orderNumber(rows),
               rows.value(6).toString().trimmed(),
               rows.value(1).toString(),
               rows.value(8).isNull() ? QString() : amount(rows.value(8).toDouble()),
               amount(before),
               amount(after),
               amount(after - before)});
        ++count;
        change += cents(after) - cents(before);
    } while (rows.next());
    m.row({QStringLiteral("Sum"),
           QString::number(count) + QStringLiteral(" endr."),
           QString(),
           QString(),
           QString(),
           QString(),
           QString(),
           amount(fromCents(change))});
    m.endTable();
}

// "R_CANLOG": every order cancelled in the period: when and by whom, the order, its date, shop
// and customer, and what it came to; the sum of the cancelled orders.
void cancellationLog(CommandContext &c)
{
    const std::optional<Period> p = periodArguments(c);
    if (!p)
        return;
    Rows rows = events(c, QStringLiteral("CANCEL"), *p);
    ReportMarkup m(c.answer);
    head(m, QStringLiteral("Annulering logg"), *p);
    if (!rows.next()) {
        nothingToShow(m, QStringLiteral("Ingen annullerte bestillinger i perioden."));
        return;
    }
    m.closingRow(true);
    m.format(QStringLiteral("<1800|>1200|<1300|<2400|<3000|<1200|>1400"));
    m.header({QStringLiteral("Tid"),
              QStringLiteral("Bestilling"),
              QStringLiteral("Dato"),
              QStringLiteral("Avdeling"),
              QStringLiteral("Kunde"),
              QStringLiteral("Bruker"),
              QStringLiteral("Bel\u00F8p")});
    m.startTable();
    int count = 0;
    qint64 total = 0;
    do {
        const double amountTaken = rows.value(8).toDouble();
        m.row({whenText(rows.value(0).toString()),
               orderNumber(rows),
               ReportText::date(rows.value(5).toString()),
               rows.value(6).toString().trimmed(),
               rows.value(7).toString().trimmed(),
               rows.value(1).toString(),
               rows.value(8).isNull() ? QString() : amount(amountTaken)});
        ++count;
        total += cents(amountTaken);
    } while (rows.next());
    m.row({QStringLiteral("Sum"),
           QString::number(count) + QStringLiteral(" best."),
           QString(),
           QString(),
           QString(),
           QString(),
           amount(fromCents(total))});
    m.endTable();
}

// "R_AUDIT": the audit log of the period, oldest first: when, who, from which address, what.
// No menu entry asks for it; an administrator's tools may, and `brx-server --audit` prints it.
void auditLog(CommandContext &c)
{
    const std::optional<Period> p = periodArguments(c);
    if (!p)
        return;
    Rows rows = auditRows(c.db, p->from, p->to);
    ReportMarkup m(c.answer);
    m.landscape();
    head(m, QStringLiteral("Revisjonslogg"), *p);
    if (!rows.next()) {
        nothingToShow(m, QStringLiteral("Ingenting logget i perioden."));
        return;
    }
    m.format(QStringLiteral("<1800|<1200|<1800|<1800|<8000"));
    m.header({QStringLiteral("Tid"),
              QStringLiteral("Bruker"),
              QStringLiteral("Adresse"),
              QStringLiteral("Handling"),
              QStringLiteral("Detaljer")});
    m.startTable();
    do {
        m.row({whenText(rows.value(0).toString()) + rows.value(0).toString().mid(14),
               rows.value(1).toString(),
               rows.value(2).toString(),
               rows.value(3).toString(),
               rows.value(4).toString()});
    } while (rows.next());
    m.endTable();
}

// The menu entries of the logs are for extended users; the audit log is for administrators.
const Command Commands[] = {
    {QLatin1StringView("R_XDISCLOG"), kinds({8}), Extended, extraDiscountLog},
    {QLatin1StringView("R_CANLOG"), kinds({8}), Extended, cancellationLog},
    {QLatin1StringView("R_AUDIT"), kinds({8}), Administrator, auditLog},
};

} // namespace

std::span<const Command> logReportCommands()
{
    return Commands;
}

} // namespace brxserver
