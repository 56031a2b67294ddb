#pragma once

#include "ReceiptFile.h"

#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

// The system's printers (CUPS through Qt's print support): which are installed, their fonts,
// and printing lines of text on one. Tests install printers of their own and record the jobs.
struct PrintJob
{
    QString printer;
    QString font;
    int pointSize = 10;
    QStringList lines;
};

class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    // The installed printers in the order the system lists them.
    virtual QStringList printerNames() const = 0;
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinter() const = 0;
    // The fonts the printer can print, by index.
    virtual QStringList fontNames(const QString &printer) const = 0;
    // The font a printer starts in: a fixed-pitch one, so that the receipt's columns line up
    // even where no Courier is installed.
    virtual QString defaultFont(const QString &printer) const = 0;
    // Prints the lines, one a line, and hands the job to the spooler; false when the printer
    // would not take it.
    virtual bool print(const PrintJob &job) = 0;
    // The print system's own words for why it would not take the last job; empty when it gave
    // none.
    virtual QString lastRefusal() const { return {}; }
    // Asks for the printer and the pages of a document of pageCount pages in the system's print
    // dialog (opened through runModal as "dlgPrint"); false when the user cancelled.
    virtual bool choosePrinter(QPrinter &printer, int pageCount, QWidget *parent);
};

// Lays the job's lines out on the printer's pages, one text line each, a new page when one is
// full, and ends the document; false when the printer cannot be painted on.
bool PaintLines(QPrinter &printer, const PrintJob &job);

// Takes ownership; nullptr restores the system's printers. Either way the current printer and
// font start afresh.
void setPrinterSystem(std::unique_ptr<PrinterSystem> system);
PrinterSystem &printerSystem();

// The printer and font receipts print with; they stay chosen from one receipt to the next. At
// first the default printer in its default font.
QString CurrentPrinter();
QString CurrentPrinterFont();

// A name that is blank keeps the current printer. Otherwise the first installed printer whose
// name, trimmed and upper-cased, contains the trimmed, upper-cased name becomes current (in its
// default font); false, with the current printer kept, when none does.
bool SelectPrinter(const QString &name);

// The first of the current printer's fonts named so, ignoring case, becomes current; failing
// that, unless exactOnly, the first whose name begins so. False when the font stays.
bool SetPrinterFont(const QString &fontName, bool exactOnly);

// Prints the receipt lines on the named system printer: a font named exactly Courier, else one
// beginning with Line, else one beginning with Courier; 8 points for company 3027, otherwise
// 10; form feeds left out, nothing else converted. A printer that is not there prints nothing
// (the receipt must not land on someone else's printer); it and a job the printer or the print
// system would not take (with the system's reason) fill failure and give false.
bool PrintLinesOnPrinter(const QStringList &lines, const QString &printer, PrintFailure &failure);
