#include "reports/AccountReports.h"

#include "commands/Ledger.h"
#include "commands/SettlementReceipts.h"
#include "protocol/Joined.h"
#include "protocol/Numbers.h"
#include "reports/EmptyReport.h"
#include "reports/InvoiceReports.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"

namespace brxserver {

namespace {

using ReportText::amount;

// "R_CUSTACCOUNT": the customer's orders put on account and not cancelled, oldest first, with
// what each came to after its extra discount and the invoice it went on; the customer's
// invoices with what is paid and left; and what the customer owes: the orders not yet invoiced
// and what is left on the invoices. The order's payment type decides, as in the invoice run,
// whether or not the customer is still an account customer.
void customerAccount(CommandContext &c)
{
    const std::optional<QStringList> parts = ReportSupport::arguments(c, 1);
    if (!parts)
        return;
    const std::optional<qint64> key = parseWholeNumber(parts->at(0));
    if (!key || *key <= 0) {
        ReportSupport::refuseArguments(c);
        return;
    }
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Kontoutskrift"));
    Rows customer = c.db.select(QStringLiteral("SELECT \"ID\", \"NAME\", \"INVO_ADR1\","
                                               " \"INVO_ADR2\", \"INVO_ADR3\", \"INVO_POSTCODE\","
                                               " \"INVO_CITY\", \"ACCOUNT\" FROM \"CUST\""
                                               " WHERE \"NUMKEY\" = ?"),
                                {*key});
    if (!customer.next()) {
        m.info({});
        nothingToShow(m, QStringLiteral("Kunden finnes ikke."));
        return;
    }
    QList<std::pair<QString, QString>> info{
        {QStringLiteral("Kunde"), customer.value(1).toString().trimmed()},
        {QStringLiteral("Kunde ID"), customer.value(0).toString().trimmed()}};
    const QString address = joined({customer.value(2).toString(),
                                    customer.value(3).toString(),
                                    customer.value(4).toString(),
                                    customer.value(5).toString(),
                                    customer.value(6).toString()});
    if (!address.isEmpty())
        info.append({QStringLiteral("Fakturaadresse"), address});
    if (!customer.value(7).toString().trimmed().isEmpty())
        info.append({QStringLiteral("Konto"), customer.value(7).toString().trimmed()});
    m.info(info);
    // A statement sent to the customer: letter layout, room for the letterhead at the top.
    m.version2();
    m.headingTable(QStringLiteral("Kontoutskrift"), info);
    m.closingRow(true);

    Rows rows = c.db.select(u"SELECT \"ORDDATE\", \"NUMBER\", \"DEL_STREET\", \"DEL_HOUSENO\","
                            u" \"DEL_ENTRANCE\", \"TAKEOUT\","
                            // The invoice's number, as the customer knows it, not its key.
                            u" COALESCE((SELECT i.number FROM invoices i"
                            u" WHERE i.invokey = \"ORDERS\".\"INVOKEY\"), 0), "
                                + orderAmountColumns({})
                                + u" FROM \"ORDERS\" WHERE \"CUSTKEY\" = ? AND \"PAYTYPE\" = ?"
                                  u" AND COALESCE(\"CANCELED\", '') <> 'T'"
                                  u" ORDER BY \"ORDDATE\", \"NUMBER\", \"NUMKEY\"",
                            {*key, Ledger::OnAccount});
    m.format(QStringLiteral("<1300|>1100|<4200|<1100|>1500"));
    m.header({QStringLiteral("Dato"),
              QStringLiteral("Nr"),
              QStringLiteral("Levert til"),
              QStringLiteral("Faktura"),
              QStringLiteral("Bel\u00F8p")});
    m.startTable();
    int count = 0;
    qint64 total = 0, notInvoiced = 0;
    while (rows.next()) {
        const OrderAmounts a = orderAmounts(rows, 7);
        const qint64 invoice = rows.value(6).toLongLong();
        m.row({ReportText::date(rows.value(0).toString()),
               formatNumber(rows.value(1).toDouble()),
               rows.value(5).toString() == u"T" ? QStringLiteral("HENTES")
                                                : joined({rows.value(2).toString(),
                                                          rows.value(3).toString(),
                                                          rows.value(4).toString()}),
               invoice > 0 ? QString::number(invoice) : QString(),
               amount(a.paid())});
        ++count;
        total += cents(a.paid());
        if (invoice <= 0)
            notInvoiced += cents(a.paid());
    }
    m.row({QStringLiteral("Sum"),
           QString::number(count),
           QStringLiteral("bestillinger p\u00E5 konto"),
           QString(),
           amount(fromCents(total))});
    m.endTable();
    m.text(QString());

    InvoiceSelection selection;
    selection.customerKey = *key;
    const QList<InvoiceEntry> invoices = storedInvoices(c.db, selection);
    qint64 unpaid = 0;
    if (invoices.isEmpty()) {
        m.text(QStringLiteral("Kunden har ingen fakturaer."));
    } else {
        invoiceTable(m, invoices, true);
        for (const InvoiceEntry &i : invoices)
            unpaid += cents(i.rest());
    }
    m.text(QString());

    m.format(QStringLiteral("<4200|>1500"));
    m.header({QStringLiteral("Saldo"), QStringLiteral("Bel\u00F8p")});
    m.startTable();
    m.row({QStringLiteral("Ikke fakturert"), amount(fromCents(notInvoiced))});
    m.row({QStringLiteral("Fakturert, ikke betalt"), amount(fromCents(unpaid))});
    m.row({QStringLiteral("Skyldig"), amount(fromCents(notInvoiced + unpaid))});
    m.endTable();
}

// The menu entry of the account statement is for extended users.
const Command Commands[] = {
    {QLatin1StringView("R_CUSTACCOUNT"), kinds({8}), Extended, customerAccount},
};

} // namespace

std::span<const Command> accountReportCommands()
{
    return Commands;
}

} // namespace brxserver
