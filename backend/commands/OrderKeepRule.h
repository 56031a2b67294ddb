#pragma once

#include <QString>
#include <QVariantList>

#include <array>

namespace brxserver {

class Database;

// Which orders a deletion keeps, written once for the clean-up of old orders and for the
// deletion of one order or one line by key. An order is kept while it still counts for money
// not yet accounted for: on an invoice that is still open, bought on account and not invoiced
// yet, or not settled with its shop; and a settlement goes whole or not at all, so that a
// settlement list or receipt never shows part of one.
namespace OrderKeep {

// Why an order is kept, in the order the clean-up's message names them. An order kept for
// several reasons counts under the first.
enum Reason { Deletable = 0, OpenInvoice, OnAccount, NotSettled, SettlementKept, ReasonCount };

// The orders a deletion reaches.
class Reach
{
public:
    // Those dated up to and including the date ("yyyymmdd"); with cancelledOnly, only the
    // cancelled ones. An order without a date is never reached.
    static Reach upTo(const QString &date, bool cancelledOnly);
    // The one order with that key.
    static Reach order(qint64 key);

    // The reach as SQL about the order under the alias, with the values it binds in order.
    QString sql(const QString &alias) const;
    QVariantList binds() const;

private:
    bool m_one = false;
    qint64 m_key = 0;
    QString m_date;
    bool m_cancelledOnly = false;
};

// How many orders within reach each reason keeps; Deletable counts the rest.
std::array<qint64, ReasonCount> countByReason(Database &db, const Reach &reach);

// Why the order is kept when it alone is deleted; Deletable when nothing keeps it (or there is
// no such order).
Reason reasonToKeep(Database &db, qint64 order);

// Deletes the orders within reach that nothing keeps, with their lines (the database cascades
// them) and the settlements that lose all their orders with them. Returns how many orders
// went. Runs inside the caller's write transaction.
qint64 deleteOrders(Database &db, const Reach &reach);

} // namespace OrderKeep

} // namespace brxserver
