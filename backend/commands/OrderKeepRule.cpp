#include "commands/OrderKeepRule.h"

#include "store/Database.h"

namespace brxserver::OrderKeep {

namespace {

// A piece of SQL about the order under an alias, with the values it binds in order.
struct Condition
{
    QString sql;
    QVariantList binds;
};

Condition reached(const QString &o, const Reach &reach)
{
    return {reach.sql(o), reach.binds()};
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
Condition candidate(const QString &o, const Reach &reach)
{
    const Condition r = reached(o, reach);
    return {u'(' + r.sql + u") AND NOT (" + onOpenInvoice(o) + u") AND NOT ("
                + onAccountNotInvoiced(o) + u") AND NOT (" + notSettled(o) + u')',
            r.binds};
}

// A candidate whose driver and department settlements go with it whole: every other order of
// them is a candidate too. (A driver settlement's orders always go into one department
// settlement together.)
Condition deletable(const QString &o, const Reach &reach)
{
    const Condition self = candidate(o, reach);
    const Condition other = candidate(QStringLiteral("s"), reach);
    QString sql = u'(' + self.sql + u')';
    sql += u" AND NOT EXISTS (SELECT 1 FROM \"ORDERS\" s WHERE " + o
           + u".\"ZDEPA\" <> 0 AND s.\"ZDEPA\" = " + o + u".\"ZDEPA\" AND NOT (" + other.sql
           + u"))";
    sql += u" AND NOT EXISTS (SELECT 1 FROM \"ORDERS\" s WHERE " + o
           + u".\"ZDRIV\" <> 0 AND s.\"DRIVKEY\" = " + o + u".\"DRIVKEY\" AND s.\"ZDRIV\" = " + o
           + u".\"ZDRIV\" AND NOT (" + other.sql + u"))";
    return {sql, self.binds + other.binds + other.binds};
}

} // namespace

Reach Reach::upTo(const QString &date, bool cancelledOnly)
{
    Reach r;
    r.m_date = date;
    r.m_cancelledOnly = cancelledOnly;
    return r;
}

Reach Reach::order(qint64 key)
{
    Reach r;
    r.m_one = true;
    r.m_key = key;
    return r;
}

QString Reach::sql(const QString &o) const
{
    if (m_one)
        return o + u".\"NUMKEY\" = ?";
    QString sql = o + u".\"ORDDATE\" <> '' AND " + o + u".\"ORDDATE\" <= ?";
    if (m_cancelledOnly)
        sql += u" AND " + o + u".\"CANCELED\" = 'T'";
    return sql;
}

QVariantList Reach::binds() const
{
    return {m_one ? QVariant(m_key) : QVariant(m_date)};
}

std::array<qint64, ReasonCount> countByReason(Database &db, const Reach &reach)
{
    const QString o = QStringLiteral("o");
    const Condition r = reached(o, reach);
    const Condition d = deletable(o, reach);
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

Reason reasonToKeep(Database &db, qint64 order)
{
    const std::array<qint64, ReasonCount> counts = countByReason(db, Reach::order(order));
    for (int r = OpenInvoice; r < ReasonCount; ++r) {
        if (counts[r] != 0)
            return Reason(r);
    }
    return Deletable;
}

qint64 deleteOrders(Database &db, const Reach &reach)
{
    const Condition d = deletable(QStringLiteral("o"), reach);
    db.exec(u"DELETE FROM settlements WHERE kind = 'DEPAZ' AND number IN (SELECT o.\"ZDEPA\""
            u" FROM \"ORDERS\" o WHERE o.\"ZDEPA\" <> 0 AND "
                + d.sql + u')',
            d.binds);
    db.exec(u"DELETE FROM settlements WHERE kind = 'EMPZ' AND EXISTS (SELECT 1 FROM \"ORDERS\" o"
            u" WHERE o.\"ZDRIV\" = settlements.number"
            u" AND o.\"DRIVKEY\" = settlements.driv_key AND "
                + d.sql + u')',
            d.binds);
    return db.exec(u"DELETE FROM \"ORDERS\" WHERE \"NUMKEY\" IN (SELECT o.\"NUMKEY\" FROM"
                   u" \"ORDERS\" o WHERE "
                       + d.sql + u')',
                   d.binds);
}

} // namespace brxserver::OrderKeep
