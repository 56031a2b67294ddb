#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace brxserver {

class Database;
class Rows;

// The ledger of account customers as the invoicing commands and the invoice reports read it.
// Every amount is in øre, so that sums never drift.
namespace Ledger {

// The payment type of an order put on the customer's account.
constexpr int OnAccount = 3;
// An account order is invoiced once its amount can no longer change: from the settlement with
// its driver on (or with its shop, for an order fetched by the customer), it can be neither
// cancelled nor given an extra discount.
constexpr int FirstSettledStatus = 3;

// What an account order adds to its customer's debt, in øre, for a row whose
// orderAmountColumns() start at column `first`: its amount after the extra discount, the amount
// the customer account statement counts.
qint64 orderAmount(const Rows &row, int first);

// An invoice, or a credit note that cancels one.
struct Entry
{
    qint64 key = 0;
    qint64 number = 0;
    bool creditNote = false;
    qint64 customerKey = 0;
    QString customerName;
    QString date; // "yyyymmdd"
    QString due;  // "yyyymmdd"
    qint64 fee = 0;
    qint64 amount = 0; // a credit note's is negative
    // A credit note: the invoice it cancels.
    qint64 credits = 0;
    qint64 creditsNumber = 0;
    QString creditsDate;
    // An invoice: what is paid on it, and what its credit note took off it (as a positive
    // amount) with the credit note's number; 0 when it has none.
    qint64 payments = 0;
    qint64 credited = 0;
    qint64 creditNoteNumber = 0;

    // What the customer still owes on it; a credit note settles its invoice and owes nothing.
    qint64 rest() const { return creditNote ? 0 : amount - payments - credited; }
};

// The entries whose columns meet `where` (a condition on the invoices under the alias "i", with
// its binds), by number.
QList<Entry> entries(Database &db, const QString &where, const QVariantList &binds);
std::optional<Entry> byNumber(Database &db, qint64 number);
std::optional<Entry> byKey(Database &db, qint64 key);

// The next number of the series invoices and credit notes share. Taken inside the write
// transaction that stores the entry, so that a number is never given twice nor left out.
qint64 nextNumber(Database &db);

// One order of an invoice as the invoice shows it.
struct InvoicedOrder
{
    QString date; // "yyyymmdd"
    double number = 0;
    QString deliveredTo;
    qint64 amount = 0;
};
QList<InvoicedOrder> invoicedOrders(Database &db, qint64 invoiceKey);

// Where the customer's letters go: the invoice address when there is one, else the delivery
// address; with the customer's ID and account reference.
struct Addressee
{
    QStringList lines;
    QString customerId;
    QString reference;
};
Addressee addressee(Database &db, qint64 customerKey);

// An amount in øre in the general number form of the answers: "1250", "1250.5", "-389".
QString amountText(qint64 ore);

} // namespace Ledger

} // namespace brxserver
