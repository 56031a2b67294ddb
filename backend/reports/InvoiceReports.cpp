#include "reports/InvoiceReports.h"

#include "reports/EmptyReport.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"

namespace brxserver {

QList<InvoiceEntry> storedInvoices(Database &, const InvoiceSelection &)
{
    return {};
}

void invoiceTable(ReportMarkup &m, const QList<InvoiceEntry> &invoices, bool withPayments)
{
    using ReportText::amount;
    m.closingRow(true);
    QStringList header{QStringLiteral("Faktura"),
                       QStringLiteral("Dato"),
                       QStringLiteral("Forfall"),
                       QStringLiteral("Kunde"),
                       QStringLiteral("Bel\u00F8p")};
    if (withPayments)
        header << QStringLiteral("Betalt") << QStringLiteral("Rest");
    m.format(withPayments ? QStringLiteral("<1100|<1300|<1300|<3200|>1400|>1400|>1400")
                          : QStringLiteral("<1100|<1300|<1300|<3200|>1400"));
    m.header(header);
    m.startTable();
    qint64 total = 0, paid = 0;
    for (const InvoiceEntry &i : invoices) {
        QStringList cells{QString::number(i.number),
                          ReportText::date(i.date),
                          ReportText::date(i.due),
                          i.customer,
                          amount(i.amount)};
        if (withPayments)
            cells << amount(i.paid) << amount(i.rest());
        m.row(cells);
        total += ReportSupport::cents(i.amount);
        paid += ReportSupport::cents(i.paid);
    }
    QStringList sum{QStringLiteral("Sum"),
                    QString::number(invoices.size()) + QStringLiteral(" fakt."),
                    QString(),
                    QString(),
                    amount(ReportSupport::fromCents(total))};
    if (withPayments)
        sum << amount(ReportSupport::fromCents(paid))
            << amount(ReportSupport::fromCents(total - paid));
    m.row(sum);
    m.endTable();
}

namespace {

// The arguments of an invoice report, each read by `read`; nothing, with the request refused,
// when one cannot be read.
template<typename T>
std::optional<QList<T>>
readArguments(CommandContext &c, qsizetype count, std::optional<T> (*read)(const QString &))
{
    const std::optional<QStringList> parts = ReportSupport::arguments(c, count);
    if (!parts)
        return std::nullopt;
    QList<T> values;
    for (const QString &part : *parts) {
        const std::optional<T> value = read(part);
        if (!value) {
            ReportSupport::refuseArguments(c);
            return std::nullopt;
        }
        values << *value;
    }
    return values;
}

// "R_INVOJO": the invoices dated in the period, with the sum of their amounts.
void invoiceJournal(CommandContext &c)
{
    const auto dates = readArguments<QString>(c, 2, ReportSupport::dateArgument);
    if (!dates)
        return;
    InvoiceSelection selection;
    selection.fromDate = dates->at(0);
    selection.toDate = dates->at(1);
    const QList<InvoiceEntry> invoices = storedInvoices(c.db, selection);
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Fakturajournal"));
    m.info({{QStringLiteral("Fakturadato"), ReportText::period(dates->at(0), dates->at(1))}});
    if (invoices.isEmpty()) {
        nothingToShow(m, QStringLiteral("Ingen fakturaer med fakturadato i perioden."));
        return;
    }
    invoiceTable(m, invoices, false);
}

// "R_INVOICE": the invoices numbered from the first to the last number (0: open end).
void invoicePrint(CommandContext &c)
{
    const auto numbers = readArguments<qint64>(c, 2, ReportSupport::keyArgument);
    if (!numbers)
        return;
    InvoiceSelection selection;
    selection.firstNumber = numbers->at(0);
    selection.lastNumber = numbers->at(1);
    const QList<InvoiceEntry> invoices = storedInvoices(c.db, selection);
    const QString range
        = QString::number(numbers->at(0)) + u" - " + QString::number(numbers->at(1));
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Fakturaer"));
    m.info({{QStringLiteral("Fakturanr"), range}});
    if (invoices.isEmpty()) {
        nothingToShow(m, u"Ingen fakturaer med fakturanr " + range + u'.');
        return;
    }
    invoiceTable(m, invoices, true);
}

// "R_REMLIST": the unpaid invoices due by the date (empty: all unpaid), what is left on them.
void reminderList(CommandContext &c)
{
    const auto dates = readArguments<QString>(c, 1, ReportSupport::dateArgument);
    if (!dates)
        return;
    InvoiceSelection selection;
    selection.dueBy = dates->at(0);
    selection.unpaidOnly = true;
    const QList<InvoiceEntry> invoices = storedInvoices(c.db, selection);
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Purreliste"));
    m.info({{QStringLiteral("Forfallsdato t. o. m."), ReportText::date(dates->at(0))}});
    if (invoices.isEmpty()) {
        nothingToShow(m,
                      dates->at(0).isEmpty() ? QStringLiteral("Ingen ubetalte fakturaer.")
                                             : u"Ingen ubetalte fakturaer med forfall t. o. m. "
                                                   + ReportText::date(dates->at(0)) + u'.');
        return;
    }
    invoiceTable(m, invoices, true);
}

// "R_REM": the reminder of one invoice, any number (0 included) asked for.
void reminder(CommandContext &c)
{
    const auto numbers = readArguments<qint64>(c, 1, ReportSupport::keyArgument);
    if (!numbers)
        return;
    const qint64 number = numbers->at(0);
    InvoiceSelection selection;
    selection.firstNumber = number;
    selection.lastNumber = number;
    const QList<InvoiceEntry> invoices
        = number > 0 ? storedInvoices(c.db, selection) : QList<InvoiceEntry>();
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Purring"));
    m.info({{QStringLiteral("Fakturanr"), QString::number(number)}});
    if (invoices.isEmpty()) {
        nothingToShow(m, u"Faktura nr " + QString::number(number) + u" finnes ikke.");
        return;
    }
    if (invoices.first().rest() <= 0) {
        nothingToShow(m, u"Faktura nr " + QString::number(number) + u" er betalt.");
        return;
    }
    invoiceTable(m, invoices, true);
}

// The menu entries of the invoicing reports are for extended users.
const Command Commands[] = {
    {QLatin1StringView("R_INVOJO"), kinds({8}), Extended, invoiceJournal},
    {QLatin1StringView("R_INVOICE"), kinds({8}), Extended, invoicePrint},
    {QLatin1StringView("R_REMLIST"), kinds({8}), Extended, reminderList},
    {QLatin1StringView("R_REM"), kinds({8}), Extended, reminder},
};

} // namespace

std::span<const Command> invoiceReportCommands()
{
    return Commands;
}

} // namespace brxserver
