#include "reports/InvoiceReports.h"

#include "commands/Ledger.h"
#include "protocol/Numbers.h"
#include "reports/EmptyReport.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Settings.h"

#include <algorithm>

namespace brxserver {

namespace {

QString selectionWhere(const InvoiceSelection &s, QVariantList &binds)
{
    QString where = QStringLiteral("1 = 1");
    ReportSupport::addPeriod(where, binds, QStringLiteral("i.invo_date"), s.fromDate, s.toDate);
    if (s.firstNumber > 0) {
        where += u" AND i.number >= ?";
        binds.append(s.firstNumber);
    }
    if (s.lastNumber > 0) {
        where += u" AND i.number <= ?";
        binds.append(s.lastNumber);
    }
    if (!s.dueBy.isEmpty()) {
        where += u" AND i.due_date <= ?";
        binds.append(s.dueBy);
    }
    if (s.customerKey > 0) {
        where += u" AND i.custkey = ?";
        binds.append(s.customerKey);
    }
    if (s.unpaidOnly)
        where += u" AND i.kind = 'I'";
    return where;
}

QList<Ledger::Entry> selectedEntries(Database &db, const InvoiceSelection &selection)
{
    QVariantList binds;
    const QString where = selectionWhere(selection, binds);
    QList<Ledger::Entry> found = Ledger::entries(db, where, binds);
    if (selection.unpaidOnly)
        found.removeIf([](const Ledger::Entry &e) { return e.rest() <= 0; });
    return found;
}

} // namespace

QList<InvoiceEntry> storedInvoices(Database &db, const InvoiceSelection &selection)
{
    QList<InvoiceEntry> invoices;
    for (const Ledger::Entry &e : selectedEntries(db, selection)) {
        InvoiceEntry i;
        i.number = e.number;
        i.date = e.date;
        i.due = e.due;
        i.customerKey = e.customerKey;
        i.customer = e.customerName;
        i.amount = fromCents(e.amount);
        i.paid = e.creditNote ? fromCents(e.amount) : fromCents(e.payments + e.credited);
        i.creditsNumber = e.creditNote ? e.creditsNumber : 0;
        invoices.append(i);
    }
    return invoices;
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
        const QString customer = i.creditsNumber > 0
                                     ? QString(i.customer + u" (kreditnota for nr "
                                               + QString::number(i.creditsNumber) + u')')
                                     : i.customer;
        QStringList cells{QString::number(i.number),
                          ReportText::date(i.date),
                          ReportText::date(i.due),
                          customer,
                          amount(i.amount)};
        if (withPayments)
            cells << amount(i.paid) << amount(i.rest());
        m.row(cells);
        total += cents(i.amount);
        paid += cents(i.paid);
    }
    QStringList sum{QStringLiteral("Sum"),
                    QString::number(invoices.size()) + QStringLiteral(" fakt."),
                    QString(),
                    QString(),
                    ReportText::amountInOre(total)};
    if (withPayments)
        sum << ReportText::amountInOre(paid) << ReportText::amountInOre(total - paid);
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

using Info = QList<std::pair<QString, QString>>;

QString setting(Database &db, const char *name)
{
    return readSetting(db, QString::fromLatin1(name)).trimmed();
}

// The business's own lines in the head of its letters, from the company settings; the name is
// on the letterhead paper, which the letter layout leaves room for.
struct Sender
{
    QStringList lines;
    QString bankAccount;
};

Sender sender(Database &db)
{
    Sender s;
    s.bankAccount = setting(db, "COMP_BANKACC");
    const std::pair<const char *, QString> lines[] = {
        {"", setting(db, "COMP_ADR")},
        {"", setting(db, "COMP_POSTADR")},
        {"Telefon ", setting(db, "COMP_TEL")},
        {"Telefax ", setting(db, "COMP_FAX")},
        {"Bankkonto ", s.bankAccount},
        {"Foretaksreg. ", setting(db, "COMP_REG")},
    };
    for (const auto &[label, value] : lines) {
        if (!value.isEmpty())
            s.lines << QString::fromLatin1(label) + value;
    }
    return s;
}

QString paymentInstruction(const Sender &from, qint64 number)
{
    return u"Betales til konto " + from.bankAccount + u". Oppgi fakturanr "
           + QString::number(number) + u" ved betaling.";
}

// What the giro at the foot of a letter is filled in with.
struct Giro
{
    qint64 number = 0;
    QString due;       // a date as shown, or a word
    qint64 amount = 0; // øre
    QString account;
    QStringList payer; // name and address
};

// Whether the letters of a kind end with a giro: a check box setting, 0 or 1.
bool giroWanted(Database &db, const char *name)
{
    return leadingNumber(setting(db, name)) != 0;
}

// The giro part that ends a letter printed on giro paper: the fields of the bank's payment form,
// filled in for the payer. A field with nothing to put in (no bank account set) stays empty for
// the payer to write.
void giroPart(ReportMarkup &m, const Giro &g)
{
    QList<QStringList> rows{
        {QStringLiteral("Betalingsinformasjon"), u"Fakturanr " + QString::number(g.number)},
        {QStringLiteral("Betalingsfrist"), g.due},
        {QStringLiteral("Bel\u00F8p"), ReportText::amountInOre(g.amount)},
        {QStringLiteral("Til konto"), g.account},
    };
    for (qsizetype i = 0; i < g.payer.size(); ++i)
        rows.append({i == 0 ? QStringLiteral("Betalt av") : QString(), g.payer[i]});
    m.text(QString());
    m.closingRow(false);
    m.table(QStringLiteral("<3000|<6600"), {QStringLiteral("Giro")}, rows);
}

// The head of a letter: its heading with the facts of the invoice, then the customer's address
// beside the business's own lines.
void letterHead(ReportMarkup &m,
                const QString &heading,
                Info info,
                const Ledger::Entry &e,
                const Ledger::Addressee &to,
                const Sender &from)
{
    if (!to.customerId.isEmpty())
        info.append({QStringLiteral("Kunde ID"), to.customerId});
    if (!to.reference.isEmpty())
        info.append({QStringLiteral("Deres ref."), to.reference});
    m.closingRow(false);
    m.headingTable(heading, info);
    const QStringList recipient = QStringList{e.customerName} + to.lines;
    QList<QStringList> rows;
    for (qsizetype i = 0; i < std::max(recipient.size(), from.lines.size()); ++i)
        rows.append(QStringList{recipient.value(i), from.lines.value(i)});
    m.table(QStringLiteral("<5000|<4600"), {}, rows);
    m.text(QString());
}

// What the invoice is for: its orders and its fee, or the invoice a credit note cancels; the
// closing row is the amount.
void contentTable(ReportMarkup &m, Database &db, const Ledger::Entry &e)
{
    using ReportText::amount;
    m.closingRow(true);
    m.format(QStringLiteral("<1300|>1100|<4700|>1500"));
    m.header({QStringLiteral("Dato"),
              QStringLiteral("Nr"),
              QStringLiteral("Levert til"),
              QStringLiteral("Bel\u00F8p")});
    m.startTable();
    if (e.creditNote) {
        m.row({ReportText::date(e.date),
               QString(),
               u"Kreditering av faktura nr " + QString::number(e.creditsNumber) + u" av "
                   + ReportText::date(e.creditsDate),
               ReportText::amountInOre(e.amount)});
    } else {
        qint64 listed = 0;
        for (const Ledger::InvoicedOrder &o : Ledger::invoicedOrders(db, e.key)) {
            m.row({ReportText::date(o.date),
                   formatNumber(o.number),
                   o.deliveredTo,
                   ReportText::amountInOre(o.amount)});
            listed += o.amount;
        }
        if (e.fee != 0) {
            m.row({QString(),
                   QString(),
                   QStringLiteral("Fakturagebyr"),
                   ReportText::amountInOre(e.fee)});
            listed += e.fee;
        }
        // Orders of a paid invoice may have been cleaned out of the database since; the
        // letter still adds up to what was invoiced.
        if (listed != e.amount)
            m.row({QString(),
                   QString(),
                   QStringLiteral("\u00D8vrige bestillinger"),
                   ReportText::amountInOre(e.amount - listed)});
    }
    m.row({QStringLiteral("Sum"), QString(), QString(), ReportText::amountInOre(e.amount)});
    m.endTable();
    m.text(QString());
}

Info invoiceFacts(const Ledger::Entry &e)
{
    return {{QStringLiteral("Fakturanr"), QString::number(e.number)},
            {QStringLiteral("Fakturadato"), ReportText::date(e.date)},
            {QStringLiteral("Forfallsdato"), ReportText::date(e.due)}};
}

void invoiceLetter(ReportMarkup &m, Database &db, const Ledger::Entry &e, const Sender &from)
{
    const Ledger::Addressee to = Ledger::addressee(db, e.customerKey);
    if (e.creditNote) {
        letterHead(m,
                   QStringLiteral("Kreditnota"),
                   {{QStringLiteral("Kreditnotanr"), QString::number(e.number)},
                    {QStringLiteral("Dato"), ReportText::date(e.date)},
                    {QStringLiteral("Krediterer faktura nr"), QString::number(e.creditsNumber)}},
                   e,
                   to,
                   from);
        contentTable(m, db, e);
        m.text(u"Kreditnotaen gjelder faktura nr " + QString::number(e.creditsNumber) + u" av "
               + ReportText::date(e.creditsDate) + u'.');
        return;
    }
    letterHead(m, QStringLiteral("Faktura"), invoiceFacts(e), e, to, from);
    contentTable(m, db, e);
    m.text(u"\u00C5 betale: " + ReportText::amountInOre(e.amount) + u" innen "
           + ReportText::date(e.due) + u'.');
    if (!from.bankAccount.isEmpty())
        m.text(paymentInstruction(from, e.number));
    for (const char *info : {"INVOINFO1", "INVOINFO2"}) {
        const QString text = setting(db, info);
        if (!text.isEmpty())
            m.text(text);
    }
    if (giroWanted(db, "INVO_GIRO"))
        giroPart(m,
                 {e.number,
                  ReportText::date(e.due),
                  e.amount,
                  from.bankAccount,
                  QStringList{e.customerName} + to.lines});
}

// The reminder's foot: the settings REM_BOTTOM1 to 5, or standard lines when all are empty.
QStringList reminderFoot(Database &db)
{
    QStringList lines;
    bool any = false;
    for (const char *name :
         {"REM_BOTTOM1", "REM_BOTTOM2", "REM_BOTTOM3", "REM_BOTTOM4", "REM_BOTTOM5"}) {
        const QString line = setting(db, name);
        any = any || !line.isEmpty();
        lines << line;
    }
    if (!any)
        return {QStringLiteral("Vi kan ikke se \u00E5 ha mottatt betaling for denne fakturaen."),
                QStringLiteral("Vi ber om at restbel\u00F8pet betales snarest."),
                QStringLiteral("Dersom bel\u00F8pet allerede er betalt, kan du se bort fra denne "
                               "purringen.")};
    // Empty lines between set ones keep their place; those after the last set one are left out.
    while (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void reminderLetter(ReportMarkup &m, Database &db, const Ledger::Entry &e, const Sender &from)
{
    using ReportText::amount;
    const QString title = setting(db, "REM_TITLE");
    const Ledger::Addressee to = Ledger::addressee(db, e.customerKey);
    letterHead(
        m, title.isEmpty() ? QStringLiteral("Purring") : title, invoiceFacts(e), e, to, from);
    contentTable(m, db, e);
    m.closingRow(true);
    m.table(QStringLiteral("<4700|>1500"),
            {},
            {{QStringLiteral("Fakturabel\u00F8p"), ReportText::amountInOre(e.amount)},
             {QStringLiteral("Betalt"), ReportText::amountInOre(e.payments)},
             {QStringLiteral("Rest \u00E5 betale"), ReportText::amountInOre(e.rest())}});
    m.text(QString());
    if (!from.bankAccount.isEmpty())
        m.text(paymentInstruction(from, e.number));
    for (const QString &line : reminderFoot(db))
        m.text(line);
    // The invoice's due date has passed: the rest is to be paid at once.
    if (giroWanted(db, "REM_GIRO"))
        giroPart(m,
                 {e.number,
                  QStringLiteral("Snarest"),
                  e.rest(),
                  from.bankAccount,
                  QStringList{e.customerName} + to.lines});
}

// Letters are printed on the business's letterhead: no page headers, room at the top.
void startLetters(ReportMarkup &m)
{
    m.version2();
    m.fontSize(10);
}

// "R_INVOJO": the invoices and credit notes dated in the period, with the sum of their amounts.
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

// "R_INVOICE": the invoices and credit notes numbered from the first to the last number (0: open
// end), each a letter on a page of its own.
void invoicePrint(CommandContext &c)
{
    const auto numbers = readArguments<qint64>(c, 2, ReportSupport::keyArgument);
    if (!numbers)
        return;
    InvoiceSelection selection;
    selection.firstNumber = numbers->at(0);
    selection.lastNumber = numbers->at(1);
    const QList<Ledger::Entry> entries = selectedEntries(c.db, selection);
    const QString range
        = QString::number(numbers->at(0)) + u" - " + QString::number(numbers->at(1));
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Fakturaer"));
    m.info({{QStringLiteral("Fakturanr"), range}});
    if (entries.isEmpty()) {
        nothingToShow(m, u"Ingen fakturaer med fakturanr " + range + u'.');
        return;
    }
    startLetters(m);
    const Sender from = sender(c.db);
    for (const Ledger::Entry &e : entries) {
        if (&e != &entries.first())
            m.newPage();
        invoiceLetter(m, c.db, e, from);
    }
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

// "R_REM": the reminder of one invoice, any number (0 included) asked for, as a letter: the
// invoice with what is paid and what is left.
void reminder(CommandContext &c)
{
    const auto numbers = readArguments<qint64>(c, 1, ReportSupport::keyArgument);
    if (!numbers)
        return;
    const qint64 number = numbers->at(0);
    const std::optional<Ledger::Entry> e
        = number > 0 ? Ledger::byNumber(c.db, number) : std::nullopt;
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Purring"));
    m.info({{QStringLiteral("Fakturanr"), QString::number(number)}});
    const QString invoice = u"Faktura nr " + QString::number(number);
    if (!e) {
        nothingToShow(m, invoice + u" finnes ikke.");
        return;
    }
    if (e->creditNote) {
        nothingToShow(m, u"Nr " + QString::number(number) + u" er en kreditnota.");
        return;
    }
    if (e->creditNoteNumber != 0) {
        nothingToShow(m, invoice + u" er kreditert.");
        return;
    }
    if (e->rest() <= 0) {
        nothingToShow(m, invoice + u" er betalt.");
        return;
    }
    startLetters(m);
    reminderLetter(m, c.db, *e, sender(c.db));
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
