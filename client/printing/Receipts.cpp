#include "Receipts.h"

#include "PrinterAccess.h"
#include "ReceiptFile.h"

#include "common/Messages.h"
#include "core/AnswerBuffers.h"
#include "core/NumberText.h"
#include "server/ListCalls.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

enum class Receipt { Order, DriverSettlement, DepartmentSettlement };

// The order's number as the receipt shows it; empty when there is no such line.
QString orderNumberOf(const QStringList &lines)
{
    static const QString label = u"Bestilling nr:"_s;
    for (const QString &line : lines) {
        if (line.startsWith(label))
            return line.sliced(label.size()).trimmed();
    }
    return {};
}

// What the operator reads: which receipt, which printer, why, and where to print it again.
QString failureMessage(Receipt receipt,
                       double key,
                       const QStringList &lines,
                       const QString &printer,
                       const QString &reason)
{
    QString what;
    QString again;
    switch (receipt) {
    case Receipt::Order: {
        // Without the receipt the order's number is not at hand, and asking a server that just
        // failed would only fail again; the key still finds the order.
        const QString number = orderNumberOf(lines);
        if (number.isEmpty())
            what = u"Bestillingen (nøkkel "_s + GeneralNumberText(key) + u')';
        else
            what = u"Bestilling nr. "_s + number;
        again = u"Skriv ut en kopi med Kopi (F3) i Oversikt når feilen er rettet."_s;
        break;
    }
    case Receipt::DriverSettlement:
        what = u"Ansattoppgjør nr. "_s + GeneralNumberText(key);
        again = u"Skriv det ut fra Utskrifter, Ansattoppgjør, Et oppgjør når feilen er rettet."_s;
        break;
    case Receipt::DepartmentSettlement:
        what = u"Avdelingsoppgjør nr. "_s + GeneralNumberText(key);
        again = u"Skriv det ut fra Utskrifter, Avdelingsoppgjør, Et oppgjør når feilen er "
                u"rettet."_s;
        break;
    }
    return what + u" ble ikke skrevet ut på skriveren "_s + printer + u".\n"_s + reason + u'\n'
           + again;
}

bool printReceipt(Receipt receipt, const QString &command, double key, QString &printer)
{
    QStringList lines;
    int count = 0;
    const Exchange outcome = GetRows(
        command, lines, GeneralNumberText(key) + QChar(kFieldSeparator) + u"PRINT"_s, count);
    if (printer.isEmpty())
        printer = u"lpt1"_s;

    PrintFailure failure;
    const bool blank = std::all_of(
        lines.cbegin(), lines.cend(), [](const QString &line) { return line.trimmed().isEmpty(); });
    if (outcome != Exchange::Answered) {
        failure.reason = u"Serveren sendte ikke kvitteringen."_s;
    } else if (count == 0 || blank) {
        // Never an empty receipt: the server refused, or has nothing for this key.
        failure.reason = u"Serveren sendte en tom kvittering."_s;
    } else if (TakesPortRoute(printer)) {
        const QString file = LocalFile(kReceiptFile);
        if (WriteReceiptFile(lines, file, failure))
            CopyToPrinterPort(file, printer, failure);
    } else {
        PrintLinesOnPrinter(lines, printer, failure);
    }
    if (failure.reason.isEmpty())
        return true;

    // The caller goes on (the order is sent, the settlement is made): the operator learns of it
    // here, and the log keeps it.
    const QString message = failureMessage(receipt, key, lines, printer, failure.reason);
    QString logged = u"Utskrift feilet: "_s + QString(message).replace(u'\n', u' ');
    if (!failure.detail.isEmpty())
        logged += u" ("_s + failure.detail + u')';
    WriteLog(logged);
    ShowError(message);
    return false;
}

} // namespace

bool PrintOrder(double orderKey, QString &printer)
{
    return printReceipt(Receipt::Order, u"PRINTORD"_s, orderKey, printer);
}

bool PrintEmpZ(double settlementKey, QString &printer)
{
    return printReceipt(Receipt::DriverSettlement, u"PRINTEMPZ"_s, settlementKey, printer);
}

bool PrintDepaZ(double settlementKey, QString &printer)
{
    return printReceipt(Receipt::DepartmentSettlement, u"PRINTDEPAZ"_s, settlementKey, printer);
}
