#pragma once

#include "commands/Command.h"

#include <QList>
#include <QString>

#include <span>

namespace brxserver {

class Database;
class ReportMarkup;

// The invoicing reports: the invoice journal of a period ("R_INVOJO"), the invoices of a range
// of numbers ("R_INVOICE"), the reminder list of the invoices due by a date ("R_REMLIST") and
// one reminder ("R_REM").
std::span<const Command> invoiceReportCommands();

// One invoice or credit note as the reports show it. What a credit note takes off its invoice
// counts as paid on the invoice, and a credit note is settled by its invoice, so that the rest
// of each is what the customer still owes on it.
struct InvoiceEntry
{
    qint64 number = 0;
    QString date; // "yyyymmdd"
    QString due;  // "yyyymmdd"
    qint64 customerKey = 0;
    QString customer;  // name
    double amount = 0; // a credit note's is negative
    double paid = 0;
    qint64 creditsNumber = 0; // a credit note: the number of the invoice it cancels; else 0

    double rest() const { return amount - paid; }
};

// Which invoices a report asks for; an empty text or 0 leaves that end open.
struct InvoiceSelection
{
    QString fromDate;
    QString toDate;
    qint64 firstNumber = 0;
    qint64 lastNumber = 0;
    QString dueBy;
    qint64 customerKey = 0;
    bool unpaidOnly = false; // invoices with something left to pay, no credit notes
};

// The invoices and credit notes of the selection by number. The one place the reports read
// invoices from.
QList<InvoiceEntry> storedInvoices(Database &db, const InvoiceSelection &selection);

// A table of invoices with the sum of their amounts and, with `withPayments`, what is paid on
// them and what is left; the last row is the sum.
void invoiceTable(ReportMarkup &m, const QList<InvoiceEntry> &invoices, bool withPayments);

} // namespace brxserver
