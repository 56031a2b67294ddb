#include "commands/MaintenanceCommands.h"

#include "commands/OverviewCommands.h"
#include "protocol/Answer.h"
#include "protocol/Request.h"
#include "store/Database.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>

namespace brxserver {

namespace {

// Which orders a clean-up reaches: the cancelled ones, or all.
enum class Reach { Cancelled, All };

// Why an order within reach is kept, in the order the message names them. An order kept for
// several reasons counts under the first.
enum Reason { Deletable = 0, OpenInvoice, OnAccount, NotSettled, SettlementKept, ReasonCount };

namespace Say {

QString badDate()
{
    return QStringLiteral("Ugyldig dato. Ingen bestillinger er slettet.");
}

QString orders(qint64 count)
{
    return count == 1 ? QStringLiteral("1 bestilling") : QString::number(count) + u" bestillinger";
}

QString why(Reason reason, qint64 count)
{
    const QString n = QString::number(count);
    switch (reason) {
    case OpenInvoice:
        return count == 1 ? QStringLiteral("1 står på en ubetalt faktura")
                          : n + u" står på ubetalte fakturaer";
    case OnAccount:
        return n + u" er kjøpt på konto og ikke fakturert ennå";
    case NotSettled:
        return n + u" er ikke gjort opp med avdelingen";
    case SettlementKept:
        return n + u" hører til oppgjør med bestillinger som ikke slettes";
    default:
        return {};
    }
}

// "Slettet 12 bestillinger. 3 bestillinger er beholdt: 1 står på ..., 2 er ...".
QString kept(qint64 deleted, const std::array<qint64, ReasonCount> &counts)
{
    qint64 total = 0;
    QStringList parts;
    for (int r = OpenInvoice; r < ReasonCount; ++r) {
        if (counts[r] == 0)
            continue;
        total += counts[r];
        parts << why(Reason(r), counts[r]);
    }
    return u"Slettet " + orders(deleted) + u". " + orders(total) + u" er beholdt: "
           + parts.join(QStringLiteral(", ")) + u'.';
}

} // namespace Say

// The parameter as a date "yyyymmdd"; nothing for any other text.
std::optional<QString> dateParameter(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    if (!digits.match(text).hasMatch()
        || !QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid())
        return std::nullopt;
    return text;
}

// A piece of SQL about the order under the alias, with the values it binds in order.
struct Condition
{
    QString sql;
    QVariantList binds;
};

// Dated up to and including the date (an order without a date is never reached), and for the
// cancelled clean-up cancelled.
Condition reached(const QString &o, Reach reach, const QString &date)
{
    QString sql = o + u".\"ORDDATE\" <> '' AND " + o + u".\"ORDDATE\" <= ?";
    if (reach == Reach::Cancelled)
        sql += u" AND " + o + u".\"CANCELED\" = 'T'";
    return {sql, {date}};
}

// On an invoice that is still open: an invoice, not a credit note, that no credit note cancels
// and whose payments come to less than its amount.
QString onOpenInvoice(const QString &o)
{
    return o
           + u".\"INVOKEY\" <> 0 AND EXISTS (SELECT 1 FROM invoices i"
             u" WHERE i.invokey = "
           + o
           + u".\"INVOKEY\" AND i.kind = 'I'"
             u" AND NOT EXISTS (SELECT 1 FROM invoices c WHERE c.credits = i.invokey)"
             u" AND (SELECT COALESCE(SUM(p.amount_ore), 0) FROM invoice_payments p"
             u" WHERE p.invokey = i.invokey) < i.amount_ore)";
}

// Bought on account and not invoiced yet: deleting it would lose what the customer owes.
QString onAccountNotInvoiced(const QString &o)
{
    return o + u".\"PAYTYPE\" = 3 AND " + o + u".\"CANCELED\" <> 'T' AND " + o
           + u".\"INVOKEY\" = 0";
}

// Still in the shop's hands: not settled with the shop, so its money is not accounted for yet.
QString notSettled(const QString &o)
{
    return o + u".\"CANCELED\" <> 'T' AND " + o + u".\"ORD_STATUS\" < 4";
}

// The order is reached and nothing of its own keeps it.
Condition candidate(const QString &o, Reach reach, const QString &date)
{
    const Condition r = reached(o, reach, date);
    return {u'(' + r.sql + u") AND NOT (" + onOpenInvoice(o) + u") AND NOT ("
                + onAccountNotInvoiced(o) + u") AND NOT (" + notSettled(o) + u')',
            r.binds};
}

// A candidate whose driver and department settlements go with it whole: a settlement keeps
// all its orders or none, so that a settlement list or receipt never shows part of one. (A
// driver settlement's orders always go into one department settlement together.)
Condition deletable(const QString &o, Reach reach, const QString &date)
{
    const Condition self = candidate(o, reach, date);
    const Condition other = candidate(QStringLiteral("s"), reach, date);
    QString sql = u'(' + self.sql + u')';
    sql += u" AND NOT EXISTS (SELECT 1 FROM \"ORDERS\" s WHERE " + o
           + u".\"ZDEPA\" <> 0 AND s.\"ZDEPA\" = " + o + u".\"ZDEPA\" AND NOT (" + other.sql
           + u"))";
    sql += u" AND NOT EXISTS (SELECT 1 FROM \"ORDERS\" s WHERE " + o
           + u".\"ZDRIV\" <> 0 AND s.\"DRIVKEY\" = " + o + u".\"DRIVKEY\" AND s.\"ZDRIV\" = " + o
           + u".\"ZDRIV\" AND NOT (" + other.sql + u"))";
    return {sql, self.binds + other.binds + other.binds};
}

// How many orders within reach each reason keeps; Deletable counts the rest.
std::array<qint64, ReasonCount> countByReason(Database &db, Reach reach, const QString &date)
{
    const QString o = QStringLiteral("o");
    const Condition r = reached(o, reach, date);
    const Condition d = deletable(o, reach, date);
    Rows rows = db.select(u"SELECT CASE WHEN " + onOpenInvoice(o) + u" THEN 1 WHEN "
                              + onAccountNotInvoiced(o) + u" THEN 2 WHEN " + notSettled(o)
                              + u" THEN 3 WHEN " + d.sql
                              + u" THEN 0 ELSE 4 END, COUNT(*)"
                                u" FROM \"ORDERS\" o WHERE "
                              + r.sql + u" GROUP BY 1",
                          d.binds + r.binds);
    std::array<qint64, ReasonCount> counts{};
    while (rows.next()) {
        const int reason = rows.value(0).toInt();
        if (reason >= 0 && reason < ReasonCount)
            counts[reason] = rows.value(1).toLongLong();
    }
    return counts;
}

// Deletes the orders within reach that nothing keeps, with their lines (the database cascades
// them) and the settlements that lose all their orders with them; the log of cancellations,
// discounts and driver changes keeps its lines, which the log reports show without the order.
// One transaction: the counts in the answer are what was deleted and kept. The value is the
// number of orders deleted; when some were kept, the message tells how many and why.
void deleteOrders(CommandContext &c, Reach reach)
{
    const std::optional<QString> date = dateParameter(c.request.parameters);
    if (!date) {
        c.answer.setMessage(Say::badDate());
        return;
    }
    WriteTransaction transaction(c.db);
    const std::array<qint64, ReasonCount> counts = countByReason(c.db, reach, *date);
    const Condition d = deletable(QStringLiteral("o"), reach, *date);
    c.db.exec(u"DELETE FROM settlements WHERE kind = 'DEPAZ' AND number IN (SELECT o.\"ZDEPA\""
              u" FROM \"ORDERS\" o WHERE o.\"ZDEPA\" <> 0 AND "
                  + d.sql + u')',
              d.binds);
    c.db.exec(u"DELETE FROM settlements WHERE kind = 'EMPZ' AND EXISTS (SELECT 1 FROM \"ORDERS\" o"
              u" WHERE o.\"ZDRIV\" = settlements.number"
              u" AND o.\"DRIVKEY\" = settlements.driv_key AND "
                  + d.sql + u')',
              d.binds);
    const qint64 deleted = c.db.exec(u"DELETE FROM \"ORDERS\" WHERE \"NUMKEY\" IN (SELECT"
                                     u" o.\"NUMKEY\" FROM \"ORDERS\" o WHERE "
                                         + d.sql + u')',
                                     d.binds);
    // The clean-up itself is logged like the changes of an order, under no order: who, when, up
    // to which date and how many orders went.
    logOrderEvent(c.db, 0, c.request.command, c.session, *date, QString::number(deleted));
    transaction.commit();
    c.answer.setValue(QString::number(deleted));
    std::array<qint64, ReasonCount> keptCounts = counts;
    keptCounts[Deletable] = 0;
    if (std::any_of(keptCounts.begin(), keptCounts.end(), [](qint64 n) { return n != 0; }))
        c.answer.setMessage(Say::kept(deleted, keptCounts));
}

void deleteCancelled(CommandContext &c)
{
    deleteOrders(c, Reach::Cancelled);
}

void deleteAll(CommandContext &c)
{
    deleteOrders(c, Reach::All);
}

const Command Commands[] = {
    {QLatin1StringView("DEL_CANCELED"), kinds({5}), Administrator, deleteCancelled},
    {QLatin1StringView("DEL_ALL"), kinds({5}), Administrator, deleteAll},
};

} // namespace

std::span<const Command> maintenanceCommands()
{
    return Commands;
}

} // namespace brxserver
