#include "commands/InvoiceCommands.h"

#include "commands/Ledger.h"
#include "commands/Parameters.h"
#include "commands/ServerClock.h"
#include "commands/SettlementReceipts.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "protocol/Separators.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace brxserver {

namespace {

// The messages of this family.
namespace Say {

// "Ugyldig <what>: <text>." for a date or an amount that cannot be read.
QString unreadable(const QString &what, const QString &text)
{
    const QString shown = Texts::shown(text.trimmed());
    return u"Ugyldig " + what + (shown.isEmpty() ? QString() : QString(u": " + shown)) + u'.';
}
QString noSuchInvoice(qint64 number)
{
    return u"Faktura nr " + QString::number(number) + u" finnes ikke.";
}
QString noSuchInvoiceKey()
{
    return QStringLiteral("Fakturaen finnes ikke.");
}
QString isCreditNote(qint64 number)
{
    return u"Nr " + QString::number(number) + u" er en kreditnota, ikke en faktura.";
}
QString alreadyCredited(const Ledger::Entry &invoice)
{
    return u"Faktura nr " + QString::number(invoice.number)
           + u" er allerede kreditert (kreditnota nr " + QString::number(invoice.creditNoteNumber)
           + u").";
}
QString paid(qint64 number)
{
    return u"Faktura nr " + QString::number(number) + u" er betalt.";
}
QString badAmount(const QString &text)
{
    return unreadable(QStringLiteral("bel\u00F8p"), text);
}
QString amountNotPositive()
{
    return QStringLiteral("Bel\u00F8pet m\u00E5 v\u00E6re st\u00F8rre enn 0.");
}
QString aboveRest(const Ledger::Entry &invoice)
{
    return u"Du kan ikke innbetale mer enn restbel\u00F8pet p\u00E5 faktura nr "
           + QString::number(invoice.number) + u" ("
           + Receipts::amountText(fromCents(invoice.rest())) + u").";
}
QString nothingToInvoice()
{
    return QStringLiteral("Ingen ordrer \u00E5 fakturere.");
}
QString invoicesMade(qsizetype count, qint64 first, qint64 last)
{
    if (count == 1)
        return u"1 faktura laget, nr " + QString::number(first) + u'.';
    return QString::number(count) + u" fakturaer laget, nr " + QString::number(first) + u" - "
           + QString::number(last) + u'.';
}
QString waitingForSettlement(qint64 count)
{
    return (count == 1 ? QStringLiteral("1 ordre") : QString(QString::number(count) + u" ordrer"))
           + u" p\u00E5 konto er ikke gjort opp enn\u00E5 og venter til neste fakturering.";
}

} // namespace Say

// A date parameter "yyyymmdd".
std::optional<QString> dateParameter(const QString &text)
{
    const QString date = text.trimmed();
    if (date.size() != 8 || !QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid())
        return std::nullopt;
    return date;
}

// The parameters split into `count`; nothing, with the request refused, when they are not.
std::optional<QStringList> parameters(CommandContext &c, qsizetype count)
{
    std::optional<QStringList> parts = splitParameters(c.request.parameters, count);
    if (!parts)
        c.answer.setMessage(Texts::badParameters(c.request.command));
    return parts;
}

// A whole number above 0 (an invoice number or key); nothing, with the request refused, when it
// is not.
std::optional<qint64> positiveWhole(CommandContext &c, const QString &text)
{
    const std::optional<qint64> value = parseWholeNumber(text.trimmed());
    if (!value || *value <= 0) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return std::nullopt;
    }
    return value;
}

QString nowText()
{
    const QDateTime now = ServerClock::now();
    return ServerClock::dateText(now) + u' ' + ServerClock::timeText(now);
}

// A text in a named value may hold neither the separator nor the tags of the answer.
QString pairText(QString text)
{
    for (const QChar bad : {QChar(u'<'), QChar(u'>'), FieldSeparator})
        text.replace(bad, u' ');
    return text;
}

// Why an invoice cannot be credited; empty when it can.
QString creditRefusal(const std::optional<Ledger::Entry> &invoice, qint64 number)
{
    if (!invoice)
        return Say::noSuchInvoice(number);
    if (invoice->creditNote)
        return Say::isCreditNote(number);
    if (invoice->creditNoteNumber != 0)
        return Say::alreadyCredited(*invoice);
    return {};
}

// Why no payment can be made on an invoice; empty when one can.
QString paymentRefusal(const std::optional<Ledger::Entry> &invoice)
{
    if (!invoice)
        return Say::noSuchInvoiceKey();
    if (invoice->creditNote)
        return Say::isCreditNote(invoice->number);
    if (invoice->creditNoteNumber != 0)
        return Say::alreadyCredited(*invoice);
    if (invoice->rest() <= 0)
        return Say::paid(invoice->number);
    return {};
}

// --- Invoice run ---

// A customer's orders to invoice, with what makes the invoice's terms.
struct CustomerOrders
{
    qint64 customer = 0;
    QString name;
    double creditDays = 0;
    bool fee = false;
    bool noCredit = false;
    QList<qint64> orders;
    qint64 amount = 0;
};

// The orders put on account, not cancelled, on no invoice yet, dated up to a date, whose status
// meets the condition. The order's own payment type decides, not the customer's account box:
// what was taken on account is owed, so an order taken while the box was ticked is still
// invoiced after it has been unticked.
QString accountOrdersWhere(const char *statusCondition)
{
    return QStringLiteral(" FROM \"ORDERS\" o JOIN \"CUST\" c ON c.\"NUMKEY\" = o.\"CUSTKEY\""
                          " WHERE o.\"PAYTYPE\" = ?"
                          " AND o.\"CANCELED\" <> 'T' AND o.\"INVOKEY\" = 0"
                          " AND o.\"ORDDATE\" <> '' AND o.\"ORDDATE\" <= ? AND o.\"ORD_STATUS\" ")
           + QString::fromLatin1(statusCondition);
}

// The settled orders on account, dated up to and including the date and on no invoice yet, by
// customer.
QList<CustomerOrders> ordersToInvoice(Database &db, const QString &upTo)
{
    Rows rows = db.select(
        u"SELECT o.\"NUMKEY\", o.\"CUSTKEY\", c.\"NAME\", c.\"CREDDAYS\", c.\"INVOCHG\","
        u" c.\"NOCREDIT\", "
            + orderAmountColumns(QStringLiteral("o")) + accountOrdersWhere(">= ?")
            + u" ORDER BY o.\"CUSTKEY\", o.\"ORDDATE\", o.\"NUMBER\", o.\"NUMKEY\"",
        {Ledger::OnAccount, upTo, Ledger::FirstSettledStatus});
    QList<CustomerOrders> found;
    while (rows.next()) {
        const qint64 customer = rows.value(1).toLongLong();
        if (found.isEmpty() || found.last().customer != customer) {
            CustomerOrders c;
            c.customer = customer;
            c.name = rows.value(2).toString().trimmed();
            c.creditDays = rows.value(3).toDouble();
            c.fee = rows.value(4).toString() == u"T";
            c.noCredit = rows.value(5).toString() == u"T";
            found.append(c);
        }
        found.last().orders.append(rows.value(0).toLongLong());
        found.last().amount += Ledger::orderAmount(rows, 6);
    }
    return found;
}

qint64 ordersWaitingForSettlement(Database &db, const QString &upTo)
{
    Rows rows = db.select(u"SELECT COUNT(*)" + accountOrdersWhere("< ?"),
                          {Ledger::OnAccount, upTo, Ledger::FirstSettledStatus});
    return rows.next() ? rows.value(0).toLongLong() : 0;
}

// A whole number of days or øre from a number setting; 0 when it is not set or negative.
double settingNumber(Database &db, const char *name)
{
    return std::max(0.0, leadingNumber(readSetting(db, QString::fromLatin1(name))));
}

// The days of credit: none for a customer who gets no credit, else the customer's own when
// set, else the setting CRED_DAYS.
int creditDays(const CustomerOrders &c, double standardDays)
{
    if (c.noCredit)
        return 0;
    const double days = c.creditDays > 0 ? c.creditDays : standardDays;
    return int(std::min(std::floor(days), 999.0));
}

qint64 makeInvoice(CommandContext &c,
                   const CustomerOrders &customer,
                   const QString &invoiceDate,
                   double standardDays,
                   qint64 standardFee)
{
    const qint64 number = Ledger::nextNumber(c.db);
    const QString due = QDate::fromString(invoiceDate, QStringLiteral("yyyyMMdd"))
                            .addDays(creditDays(customer, standardDays))
                            .toString(QStringLiteral("yyyyMMdd"));
    const qint64 fee = customer.fee ? standardFee : 0;
    const qint64 key = [&] {
        Rows inserted = c.db.select(
            QStringLiteral("INSERT INTO invoices (number, kind, custkey, custname, invo_date,"
                           " due_date, fee_ore, amount_ore, credits, made_by, made_at)"
                           " VALUES (?, 'I', ?, ?, ?, ?, ?, ?, 0, ?, ?) RETURNING invokey"),
            {number,
             customer.customer,
             customer.name,
             invoiceDate,
             due,
             fee,
             customer.amount + fee,
             c.session.userId,
             nowText()});
        if (!inserted.next())
            throw DbError(QStringLiteral("an invoice was not stored"));
        return inserted.value(0).toLongLong();
    }();
    for (const qint64 order : customer.orders) {
        // The write lock keeps every other invoice run out until this one commits.
        if (c.db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"INVOKEY\" = ?"
                                     " WHERE \"NUMKEY\" = ? AND \"INVOKEY\" = 0"),
                      {key, order})
            != 1)
            throw DbError(u"order " + QString::number(order) + u" was invoiced twice");
    }
    return number;
}

// "INVOGEN": one invoice per customer for the settled orders on account dated up to
// and including the first date, dated the second date. The answer is a text that tells what
// was made: a message would read as a refusal to the client.
void generateInvoices(CommandContext &c)
{
    const std::optional<QStringList> parts = parameters(c, 2);
    if (!parts)
        return;
    const std::optional<QString> upTo = dateParameter(parts->at(0));
    if (!upTo) {
        c.answer.setMessage(Say::unreadable(QStringLiteral("ordredato"), parts->at(0)));
        return;
    }
    const std::optional<QString> invoiceDate = dateParameter(parts->at(1));
    if (!invoiceDate) {
        c.answer.setMessage(Say::unreadable(QStringLiteral("fakturadato"), parts->at(1)));
        return;
    }
    WriteTransaction transaction(c.db);
    const QList<CustomerOrders> customers = ordersToInvoice(c.db, *upTo);
    const qint64 waiting = ordersWaitingForSettlement(c.db, *upTo);
    QString text = Say::nothingToInvoice();
    if (!customers.isEmpty()) {
        const double standardDays = settingNumber(c.db, "CRED_DAYS");
        const qint64 standardFee = cents(settingNumber(c.db, "INVOCHG"));
        qint64 first = 0, last = 0;
        for (const CustomerOrders &customer : customers) {
            last = makeInvoice(c, customer, *invoiceDate, standardDays, standardFee);
            if (first == 0)
                first = last;
        }
        transaction.commit();
        text = Say::invoicesMade(customers.size(), first, last);
    }
    if (waiting > 0)
        text += u' ' + Say::waitingForSettlement(waiting);
    c.answer.setValue(text);
}

// --- Credit notes ---

// "C_CREACREDSRCH": the invoice a credit note is asked for, with what is paid on it and what is
// left, so that the window can warn before a paid invoice is credited. An invoice that cannot be
// credited gives the key 0 and why.
void creditNoteSearch(CommandContext &c)
{
    const std::optional<qint64> number = positiveWhole(c, c.request.parameters);
    if (!number)
        return;
    const std::optional<Ledger::Entry> invoice = Ledger::byNumber(c.db, *number);
    const QString refusal = creditRefusal(invoice, *number);
    if (!refusal.isEmpty()) {
        c.answer.addPair(QStringLiteral("INVOKEY"), QStringLiteral("0"));
        c.answer.setMessage(refusal);
        return;
    }
    c.answer.addPair(QStringLiteral("INVOKEY"), QString::number(invoice->key));
    c.answer.addPair(QStringLiteral("CUSTNAME"), pairText(invoice->customerName));
    c.answer.addPair(QStringLiteral("TOTAMT"), Ledger::amountText(invoice->amount));
    c.answer.addPair(QStringLiteral("PAYAMT"), Ledger::amountText(invoice->payments));
    c.answer.addPair(QStringLiteral("REST"), Ledger::amountText(invoice->rest()));
}

// "CREACRED": a credit note of the invoice's whole amount, dated the credit date, under the
// next number; the answer is its number. An invoice is credited once: checked under the write
// lock, and kept by the database's unique index beside it.
void createCreditNote(CommandContext &c)
{
    const std::optional<QStringList> parts = parameters(c, 2);
    if (!parts)
        return;
    const std::optional<qint64> number = positiveWhole(c, parts->at(0));
    if (!number)
        return;
    const std::optional<QString> date = dateParameter(parts->at(1));
    if (!date) {
        c.answer.setMessage(Say::unreadable(QStringLiteral("kreditdato"), parts->at(1)));
        return;
    }
    WriteTransaction transaction(c.db);
    const std::optional<Ledger::Entry> invoice = Ledger::byNumber(c.db, *number);
    const QString refusal = creditRefusal(invoice, *number);
    if (!refusal.isEmpty()) {
        c.answer.setMessage(refusal);
        return;
    }
    const qint64 creditNote = Ledger::nextNumber(c.db);
    c.db.exec(QStringLiteral("INSERT INTO invoices (number, kind, custkey, custname, invo_date,"
                             " due_date, fee_ore, amount_ore, credits, made_by, made_at)"
                             " VALUES (?, 'C', ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
              {creditNote,
               invoice->customerKey,
               invoice->customerName,
               *date,
               *date,
               -invoice->amount,
               invoice->key,
               c.session.userId,
               nowText()});
    transaction.commit();
    c.answer.setValue(QString::number(creditNote));
}

// --- Payments ---

// "INVOPAYSRCH": the invoice a payment is registered on, with what is paid and what is left.
// An invoice that can take no payment gives the key 0 and why.
void paymentSearch(CommandContext &c)
{
    const std::optional<qint64> number = positiveWhole(c, c.request.parameters);
    if (!number)
        return;
    const std::optional<Ledger::Entry> invoice = Ledger::byNumber(c.db, *number);
    const QString refusal = invoice ? paymentRefusal(invoice) : Say::noSuchInvoice(*number);
    if (!refusal.isEmpty()) {
        c.answer.addPair(QStringLiteral("INVOKEY"), QStringLiteral("0"));
        c.answer.setMessage(refusal);
        return;
    }
    c.answer.addPair(QStringLiteral("INVOKEY"), QString::number(invoice->key));
    c.answer.addPair(QStringLiteral("CUSTNAME"), pairText(invoice->customerName));
    c.answer.addPair(QStringLiteral("TOTAMT"), Ledger::amountText(invoice->amount));
    c.answer.addPair(QStringLiteral("PAYAMT"), Ledger::amountText(invoice->payments));
    c.answer.addPair(QStringLiteral("REST"), Ledger::amountText(invoice->rest()));
}

// An amount paid, in øre: a number of at most two decimals, from the general number form.
std::optional<qint64> paidAmount(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || std::fabs(*value) > 1e12)
        return std::nullopt;
    const double ore = *value * 100;
    const qint64 rounded = std::llround(ore);
    if (std::fabs(ore - double(rounded)) > 1e-6)
        return std::nullopt;
    return rounded;
}

// "INVOPAYSAVE": a payment on an invoice, with who registered it and when; the answer is "T".
// Never more than what is left: checked under the write lock, so that two payments at once
// cannot both pass.
void savePayment(CommandContext &c)
{
    const std::optional<QStringList> parts = parameters(c, 3);
    if (!parts)
        return;
    const std::optional<qint64> key = positiveWhole(c, parts->at(0));
    if (!key)
        return;
    const std::optional<qint64> amount = paidAmount(parts->at(1));
    if (!amount) {
        c.answer.setMessage(Say::badAmount(parts->at(1)));
        return;
    }
    if (*amount <= 0) {
        c.answer.setMessage(Say::amountNotPositive());
        return;
    }
    const std::optional<QString> date = dateParameter(parts->at(2));
    if (!date) {
        c.answer.setMessage(Say::unreadable(QStringLiteral("betalingsdato"), parts->at(2)));
        return;
    }
    WriteTransaction transaction(c.db);
    const std::optional<Ledger::Entry> invoice = Ledger::byKey(c.db, *key);
    QString refusal = paymentRefusal(invoice);
    if (refusal.isEmpty() && *amount > invoice->rest())
        refusal = Say::aboveRest(*invoice);
    if (!refusal.isEmpty()) {
        c.answer.setMessage(refusal);
        return;
    }
    c.db.exec(QStringLiteral("INSERT INTO invoice_payments (invokey, pay_date, amount_ore,"
                             " user_id, at) VALUES (?, ?, ?, ?, ?)"),
              {*key, *date, *amount, c.session.userId, nowText()});
    transaction.commit();
    c.answer.setValue(QStringLiteral("T"));
}

// The invoicing windows are for extended users.
const Command Commands[] = {
    {QLatin1StringView("INVOGEN"), kinds({5}), Extended, generateInvoices},
    {QLatin1StringView("C_CREACREDSRCH"), kinds({5}), Extended, creditNoteSearch},
    {QLatin1StringView("CREACRED"), kinds({5}), Extended, createCreditNote},
    {QLatin1StringView("INVOPAYSRCH"), kinds({5}), Extended, paymentSearch},
    {QLatin1StringView("INVOPAYSAVE"), kinds({5}), Extended, savePayment},
};

} // namespace

std::span<const Command> invoiceCommands()
{
    return Commands;
}

} // namespace brxserver
