/*
 * Reads invoices, credit notes, invoiced orders and customer addresses from the database into the
 * plain structs the invoicing commands use. entries() is the one query for invoices and credit
 * notes, and byNumber() and byKey() narrow it with a condition and keep the first row. Amounts
 * stay in øre throughout. orderAmount() and amountText() are the conversion points. nextNumber()
 * bumps the counter that invoices and credit notes share.
 */
#include "commands/Ledger.h"

#include "commands/SettlementReceipts.h"
#include "protocol/Joined.h"
#include "protocol/Numbers.h"
#include "store/Database.h"

namespace brxserver::Ledger {

qint64 orderAmount(const Rows &row, int first)
{
    // Takes the paid part of the order's amounts and converts it to øre with cents().
    return cents(orderAmounts(row, first).paid());
}

// The loop reads each field by its position, so a column added to the select must be read at the
// same index below.
QList<Entry> entries(Database &db, const QString &where, const QVariantList &binds)
{
    // Each invoice has at most one credit note (a unique index), so the join adds no rows.
    Rows rows = db.select(
        u"SELECT i.invokey, i.number, i.kind, i.custkey, i.custname, i.invo_date, i.due_date,"
        u" i.fee_ore, i.amount_ore, i.credits, COALESCE(o.number, 0), COALESCE(o.invo_date, ''),"
        u" CAST(COALESCE((SELECT SUM(p.amount_ore) FROM invoice_payments p"
        u" WHERE p.invokey = i.invokey), 0) AS BIGINT),"
        u" COALESCE(c.amount_ore, 0), COALESCE(c.number, 0)"
        u" FROM invoices i"
        u" LEFT JOIN invoices o ON i.credits <> 0 AND o.invokey = i.credits"
        u" LEFT JOIN invoices c ON c.credits = i.invokey"
        u" WHERE "
            + where + u" ORDER BY i.number",
        binds);
    QList<Entry> found;
    while (rows.next()) {
        Entry e;
        e.key = rows.value(0).toLongLong();
        e.number = rows.value(1).toLongLong();
        // Kind "C" marks a credit note, and any other kind counts as an invoice.
        e.creditNote = rows.value(2).toString() == u"C";
        e.customerKey = rows.value(3).toLongLong();
        e.customerName = rows.value(4).toString().trimmed();
        e.date = rows.value(5).toString();
        e.due = rows.value(6).toString();
        e.fee = rows.value(7).toLongLong();
        e.amount = rows.value(8).toLongLong();
        e.credits = rows.value(9).toLongLong();
        // An invoice has credits 0, so the join to o finds nothing and these come back as 0 and an
        // empty date.
        e.creditsNumber = rows.value(10).toLongLong();
        e.creditsDate = rows.value(11).toString();
        e.payments = rows.value(12).toLongLong();
        // This is negated so that credited is positive. A credit note stored at -50000 øre gives
        // credited 50000, which rest() then subtracts.
        e.credited = -rows.value(13).toLongLong();
        e.creditNoteNumber = rows.value(14).toLongLong();
        found.append(e);
    }
    return found;
}

std::optional<Entry> byNumber(Database &db, qint64 number)
{
    // Keeps only the first match, or returns nothing when no entry has that number.
    const QList<Entry> found = entries(db, QStringLiteral("i.number = ?"), {number});
    return found.isEmpty() ? std::nullopt : std::optional<Entry>(found.first());
}

std::optional<Entry> byKey(Database &db, qint64 key)
{
    const QList<Entry> found = entries(db, QStringLiteral("i.invokey = ?"), {key});
    return found.isEmpty() ? std::nullopt : std::optional<Entry>(found.first());
}

qint64 nextNumber(Database &db)
{
    // The increment and the read happen in one statement, so the value returned is the one this
    // update wrote.
    Rows rows = db.select(QStringLiteral("UPDATE counters SET value = value + 1"
                                         " WHERE name = 'INVOICENO' RETURNING value"));
    // A missing INVOICENO counter row is an error rather than a fresh start.
    if (!rows.next())
        throw DbError(QStringLiteral("the invoice number counter is missing"));
    return rows.value(0).toLongLong();
}

QList<InvoicedOrder> invoicedOrders(Database &db, qint64 invoiceKey)
{
    Rows rows = db.select(u"SELECT \"ORDDATE\", \"NUMBER\", \"DEL_STREET\", \"DEL_HOUSENO\","
                          u" \"DEL_ENTRANCE\", \"TAKEOUT\", "
                              + orderAmountColumns({})
                              + u" FROM \"ORDERS\" WHERE \"INVOKEY\" = ?"
                                u" ORDER BY \"ORDDATE\", \"NUMBER\", \"NUMKEY\"",
                          {invoiceKey});
    QList<InvoicedOrder> orders;
    while (rows.next()) {
        InvoicedOrder o;
        o.date = rows.value(0).toString();
        o.number = rows.value(1).toDouble();
        // An order with TAKEOUT "T" shows HENTES instead of a delivery address.
        o.deliveredTo = rows.value(5).toString() == u"T" ? QStringLiteral("HENTES")
                                                         : joined({rows.value(2).toString(),
                                                                   rows.value(3).toString(),
                                                                   rows.value(4).toString()});
        // orderAmountColumns() begins at column 6, after the six fixed columns.
        o.amount = orderAmount(rows, 6);
        orders.append(o);
    }
    return orders;
}

Addressee addressee(Database &db, qint64 customerKey)
{
    Addressee a;
    Rows rows = db.select(
        QStringLiteral("SELECT \"INVO_ADR1\", \"INVO_ADR2\", \"INVO_ADR3\", \"INVO_POSTCODE\","
                       " \"INVO_CITY\", \"DEL_STREET\", \"DEL_HOUSENO\", \"DEL_ENTRANCE\","
                       " \"DEL_POSTCODE\", \"DEL_CITY\", \"ID\", \"ACC_REF\" FROM \"CUST\""
                       " WHERE \"NUMKEY\" = ?"),
        {customerKey});
    // An unknown customer gets an empty Addressee, with no lines, ID or reference.
    if (!rows.next())
        return a;
    const auto text = [&rows](int column) {
        return rows.value(column).toString().trimmed();
    };
    QStringList invoiceAddress{text(0), text(1), text(2), joined({text(3), text(4)})};
    // Blank lines are dropped. If every line is blank, the delivery address is used instead, under
    // the same rule.
    invoiceAddress.removeAll(QString());
    if (!invoiceAddress.isEmpty()) {
        a.lines = invoiceAddress;
    } else {
        a.lines = QStringList{joined({text(5), text(6), text(7)}), joined({text(8), text(9)})};
        a.lines.removeAll(QString());
    }
    a.customerId = text(10);
    a.reference = text(11);
    return a;
}

QString amountText(qint64 ore)
{
    // Converts øre back to whole units with fromCents() before formatting.
    return formatNumber(fromCents(ore));
}

} // namespace brxserver::Ledger
