/*
 * Keeps one replaceable printer system, by default one built on Qt's print support, and a
 * remembered printer and font, and prints receipt lines through them. PrintLinesOnPrinter picks
 * the printer by name and then a font, builds a PrintJob and hands it to the system's print. The
 * selection is filled from the system's default printer and font on its first read, and it is
 * cleared whenever setPrinterSystem installs another system. PaintLines lays the lines onto a
 * QPrinter; the Qt system uses it on every platform, and outside Windows it paints into a PDF.
 */
#include "PrinterAccess.h"

#include "common/Modal.h"
#include "state/GlobalState.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <cups/cups.h>
#endif

using namespace Qt::StringLiterals;

namespace {

class QtPrinterSystem final : public PrinterSystem
{
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }
    // Qt lays the text out itself and sends the printer pages, so the printer prints every font
    // the machine has.
    QStringList fontNames(const QString &) const override { return QFontDatabase::families(); }
    QString defaultFont(const QString &) const override
    {
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    // Clears the last refusal first, so lastRefusal speaks only of this job; an unknown printer
    // name fails with no refusal text.
    bool print(const PrintJob &job) override
    {
        m_refusal.clear();
        const QPrinterInfo info = QPrinterInfo::printerInfo(job.printer);
        if (info.isNull())
            return false;
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(u"BRX"_s);
#ifdef Q_OS_WIN
        return PaintLines(printer, job);
#else
        return printThroughCups(printer, job);
#endif
    }
    QString lastRefusal() const override
    {
        return m_refusal;
    }

private:
#ifndef Q_OS_WIN
    // Qt would hand the pages to CUPS itself, but it does not look at CUPS's answer: a queue that
    // refuses the job would pass for printed. So the pages are laid out as PDF, in the printer's
    // own page layout, and sent here, where the job's number or CUPS's reason comes back.
    bool printThroughCups(QPrinter &printer, const PrintJob &job)
    {
        QTemporaryDir folder;
        if (!folder.isValid())
            return false;
        // The layout is read before the switch to PDF output and set again after it, so the PDF
        // keeps the chosen printer's page size and margins.
        const QPageLayout layout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(u"receipt.pdf"_s));
        printer.setPageLayout(layout);
        if (!PaintLines(printer, job))
            return false;
        // An instance ("queue/instance") prints on its queue.
        const QByteArray queue = job.printer.section(u'/', 0, 0).toLocal8Bit();
        const int jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT,
                                         queue.constData(),
                                         QFile::encodeName(printer.outputFileName()).constData(),
                                         "BRX",
                                         0,
                                         nullptr);
        // A job number above 0 means CUPS took the job; otherwise CUPS's last error text becomes
        // the refusal.
        if (jobId > 0)
            return true;
        m_refusal = QString::fromUtf8(cupsLastErrorString());
        return false;
    }
#endif

    QString m_refusal;
};

std::unique_ptr<PrinterSystem> &current()
{
    static std::unique_ptr<PrinterSystem> s = std::make_unique<QtPrinterSystem>();
    return s;
}

// The printer and font chosen last; filled from the system's default on first use.
struct Selection
{
    bool known = false;
    QString printer;
    QString font;
};

Selection &storedSelection()
{
    static Selection s;
    return s;
}

// Fills the selection on its first read only, and with no default printer the font is left empty
// as well. Because setPrinterSystem clears it, the next read asks the new system again.
Selection &selection()
{
    Selection &s = storedSelection();
    if (!s.known) {
        s.known = true;
        s.printer = printerSystem().defaultPrinter();
        s.font = s.printer.isEmpty() ? QString() : printerSystem().defaultFont(s.printer);
    }
    return s;
}

} // namespace

bool PrinterSystem::choosePrinter(QPrinter &printer, int pageCount, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"dlgPrint"_s);
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setFromTo(1, qMax(1, pageCount));
    return runModal(dialog) == QDialog::Accepted;
}

bool PaintLines(QPrinter &printer, const PrintJob &job)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(job.font, job.pointSize);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    int y = 0;
    for (const QString &line : job.lines) {
        // For example, with a font height of 30, a line spacing of 32 and a page 100 high, lines
        // go at y 0, 32 and 64. The next line, at 96, would end at 126, past 100, so it starts a
        // new page at 0. The y > 0 test lets a line taller than the page print instead of
        // producing empty pages.
        if (y > 0 && y + metrics.height() > printer.height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
    return painter.end();
}

void setPrinterSystem(std::unique_ptr<PrinterSystem> system)
{
    current() = system ? std::move(system) : std::make_unique<QtPrinterSystem>();
    storedSelection() = {};
}

PrinterSystem &printerSystem()
{
    return *current();
}

QString CurrentPrinter()
{
    return selection().printer;
}

QString CurrentPrinterFont()
{
    return selection().font;
}

bool SelectPrinter(const QString &name)
{
    // A blank name returns at once and leaves the selection untouched. Otherwise "kasse" matches a
    // printer listed as "Kasse-2 bak", taking the first such printer in the system's order.
    const QString wanted = name.trimmed().toUpper();
    if (wanted.isEmpty())
        return true;
    const QStringList printers = printerSystem().printerNames();
    for (const QString &printer : printers) {
        if (printer.trimmed().toUpper().contains(wanted)) {
            Selection &s = selection();
            // The font goes back to the printer's default only when the printer changes; choosing
            // the current printer again keeps a font set earlier.
            if (s.printer != printer) {
                s.printer = printer;
                s.font = printerSystem().defaultFont(printer);
            }
            return true;
        }
    }
    return false;
}

bool SetPrinterFont(const QString &fontName, bool exactOnly)
{
    Selection &s = selection();
    // The exact pass covers every font before the prefix pass starts, so "Courier" chooses a font
    // named exactly Courier over "Courier New" even when that one is listed first.
    const QStringList fonts = printerSystem().fontNames(s.printer);
    for (const QString &font : fonts) {
        if (font.compare(fontName, Qt::CaseInsensitive) == 0) {
            s.font = font;
            return true;
        }
    }
    if (exactOnly)
        return false;
    for (const QString &font : fonts) {
        if (font.startsWith(fontName, Qt::CaseInsensitive)) {
            s.font = font;
            return true;
        }
    }
    return false;
}

bool PrintLinesOnPrinter(const QStringList &lines, const QString &printer, PrintFailure &failure)
{
    // SelectPrinter gives true for a blank name, so the empty check is what stops printing when no
    // default printer exists.
    if (!SelectPrinter(printer) || CurrentPrinter().isEmpty()) {
        failure.reason = u"Finner ingen skriver med dette navnet."_s;
        return false;
    }
    SetPrinterFont(u"Courier"_s, true);
    // Each fallback runs only when the previous step left a font outside the wanted family; when
    // nothing matches, the current font is kept.
    if (CurrentPrinterFont().toUpper() != u"COURIER") {
        SetPrinterFont(u"Line"_s, false);
        if (CurrentPrinterFont().left(4).toUpper() != u"LINE")
            SetPrinterFont(u"Courier"_s, false);
    }
    PrintJob job;
    job.printer = CurrentPrinter();
    job.font = CurrentPrinterFont();
    job.pointSize = gCompanyID == u"3027" ? 8 : 10;
    for (const QString &line : lines)
        job.lines << QString(line).remove(u'\f');
    if (!printerSystem().print(job)) {
        // The refusal may be empty, as for an unknown printer in the Qt system, and PrinterRefusal
        // then gives the bare sentence.
        failure.reason = PrinterRefusal(printerSystem().lastRefusal());
        return false;
    }
    return true;
}
