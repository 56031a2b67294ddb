/*
 * Drives the frmQP preview dialog through its widgets and keys, and checks what reaches the
 * printer and the saved files. The printer dialog and the save-file dialog are replaced by
 * scripted objects. These are installed through setPrinterSystem and setSaveFileChooser; each test
 * sets them up before pressing a key or button and reads their logs afterwards. TestSeams answers
 * modal dialogs and expected messages. Reports are built either directly on the window's
 * PrintDocument or through StartReport, ReportLine and FinishReport. PDFs are checked as text with
 * the pdftotext and pdfinfo tools, and CSV files byte for byte.
 */
#include "printing/frmQP.h"

#include "ScriptedSeams.h"
#include "WidgetHelpers.h"

#include "controls/PrintDocument.h"
#include "printing/PrinterAccess.h"
#include "printing/ReportRenderer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The preview window: the page list and the page shown, printing through the printer dialog,
// saving as PDF (read back as text) and as CSV, closing.
class tst_frmQP : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controls();
    void pageListAndPreviewFollowEachOther();
    void emptyPageListSelectsNothing();
    void newPagesStartBelowTheHeaderArea_data();
    void newPagesStartBelowTheHeaderArea();
    void printsThroughThePrinterDialog_data();
    void printsThroughThePrinterDialog();
    void savesPdfWithTheReportsText();
    void everyRowIsPrintedOnceAcrossPages();
    void aTableWiderThanThePageKeepsEveryColumn();
    void pdfPageSizeFollowsOrientation_data();
    void pdfPageSizeFollowsOrientation();
    void savesCsv();
    void savedReportStandsOnItsOwn();
    void suggestedFileName_data();
    void suggestedFileName();
    void saveCancelledWritesNothing();
    void unwritableFileIsReported();
    void closes_data();
    void closes();

private:
    // Fresh seams for each test function: created in init and destroyed in cleanup, so modal
    // handlers and expected messages never carry over from one test to the next.
    std::unique_ptr<TestSeams> m_seams;
    // One temporary folder shared by all test functions of this object; a test that reuses a file
    // name removes the old file first, so a stale PDF cannot pass its checks.
    QTemporaryDir m_dir;
};

namespace {

// The printer dialog answered by the test: the document goes to a PDF file, or the dialog is
// cancelled.
class DialogPrinters final : public PrinterSystem
{
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinter() const override { return {}; }
    QStringList fontNames(const QString &) const override { return {}; }
    QString defaultFont(const QString &) const override { return {}; }
    bool print(const PrintJob &) override { return false; }
    // Logs the offered page count, then acts as the user. An empty outputFile means cancel and
    // returns false. Otherwise the job goes to a PDF file, and a positive fromPage limits it to
    // fromPage..toPage, so 2 and 3 print only the last two of three pages.
    bool choosePrinter(QPrinter &printer, int pageCount, QWidget *) override
    {
        askedPageCounts.append(pageCount);
        if (outputFile.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return true;
    }

    QString outputFile; // empty: the user cancels
    int fromPage = 0;
    int toPage = 0;
    // One entry per opening of the dialog, in call order, cancelled openings included.
    QList<int> askedPageCounts;
};

class ScriptedChooser final : public SaveFileChooser
{
public:
    QString saveFileName(QWidget *,
                         const QString &caption,
                         const QString &suggestedName,
                         const QString &filter) override
    {
        // Each request is logged as caption|suggested name|filter, so a test compares the whole
        // request in one string; the answer comes back unchanged, and an empty answer stands for
        // cancel.
        asked.append(caption + u'|' + suggestedName + u'|' + filter);
        return answer;
    }
    QString answer;
    QStringList asked;
};

// Hands a fresh DialogPrinters to the printer system and returns a raw pointer, so the test can
// set answers and read the log after ownership has moved; cleanup installs nullptr after each
// test.
DialogPrinters *installPrinters()
{
    auto owned = std::make_unique<DialogPrinters>();
    DialogPrinters *raw = owned.get();
    setPrinterSystem(std::move(owned));
    return raw;
}

// Calling this again within one test replaces the earlier chooser, as unwritableFileIsReported
// does between its CSV and PDF saves.
ScriptedChooser *installChooser(const QString &answer)
{
    auto owned = std::make_unique<ScriptedChooser>();
    owned->answer = answer;
    ScriptedChooser *raw = owned.get();
    setSaveFileChooser(std::move(owned));
    return raw;
}

// A report of `pages` pages: a heading and a table on page 1, one text line on each later page;
// the page list filled as the renderer does.
void writeReport(frmQP &window, int pages, bool fillPageList = true)
{
    PrintDocument &vp = *window.VP;
    vp.StartDoc();
    vp.Paragraph(u"Omsetning per avdeling"_s);
    vp.StartTable();
    vp.AddTable(u"<3000|>2000"_s, u"Avdeling|Beløp"_s, {}, std::nullopt, 0, false);
    // The second department holds a semicolon, which the CSV export must quote; each row is
    // declared with tcRows before its two cells are filled.
    const QList<QStringList> rows{{u"Ås sentrum"_s, u"1 234,50"_s}, {u"Bøler; øst"_s, u"-7,00"_s}};
    for (int r = 1; r <= rows.size(); ++r) {
        vp.setTableCell(PrintDocument::tcRows, r, 1, r);
        vp.setTableCell(PrintDocument::tcText, r, 1, rows[r - 1][0]);
        vp.setTableCell(PrintDocument::tcText, r, 2, rows[r - 1][1]);
    }
    vp.EndTable();
    // Every page from 2 on starts with NewPage and carries its own "Side nummer N" line, so a PDF
    // page's text tells which report page it came from.
    for (int p = 2; p <= pages; ++p) {
        vp.NewPage();
        vp.Paragraph(u"Side nummer %1"_s.arg(p));
    }
    vp.EndDoc();
    // Each entry's text and data are both the page number; passing false leaves the list empty for
    // the test of a window whose list was never filled.
    if (fillPageList) {
        for (int p = 1; p <= vp.PageCount(); ++p)
            window.cmbSide->addItem(QString::number(p), p);
    }
}

void showActive(frmQP &window)
{
    // Focus checks and key clicks need the window active, so the helper waits for activation
    // before returning.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The PDF's text, pages separated by form feeds.
QString pdfText(const QString &file)
{
    // Returns an empty string when the tool is missing or does not finish within 30 seconds, so
    // the page checks then fail. "-layout" keeps a table row's cells on one line, which the row
    // pattern in everyRowIsPrintedOnceAcrossPages relies on; "-" sends the text to standard
    // output.
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (tool.isEmpty()) {
        qWarning("pdftotext (poppler-utils) is missing; scripts/setup installs it");
        return {};
    }
    QProcess process;
    process.start(tool, {u"-layout"_s, file, u"-"_s});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void tst_frmQP::init()
{
    m_seams = std::make_unique<TestSeams>();
}

void tst_frmQP::cleanup()
{
    m_seams.reset();
    // Dropping both replacements after each test leaves no scripted printer or chooser, whose raw
    // pointers the tests hold, for the next test to meet.
    setPrinterSystem(nullptr);
    setSaveFileChooser(nullptr);
}

void tst_frmQP::controls()
{
    frmQP window;
    QCOMPARE(window.objectName(), u"frmQP"_s);
    QCOMPARE(window.windowTitle(), u"Forhåndsvisning"_s);
    QCOMPARE(child<QLabel>(window, "lblSide")->text(), u"Side"_s);
    QCOMPARE(child<QPushButton>(window, "cmdPrint")->text(), u"Utskrift (F2)"_s);
    QCOMPARE(child<QPushButton>(window, "cmdPdf")->text(), u"Lagre PDF"_s);
    QCOMPARE(child<QPushButton>(window, "cmdCsv")->text(), u"Eksporter CSV"_s);
    QCOMPARE(child<QPushButton>(window, "cmdExit")->text(), u"Avslutt"_s);
    QVERIFY(child<PrintDocument>(window, "VP"));
    QVERIFY(child<QComboBox>(window, "cmbSide"));
    QCOMPARE(window.VP->zoom(), 100);

    // Tab goes between the page list and the page, never to the buttons.
    writeReport(window, 2);
    showActive(window);
    QVERIFY(window.VP->hasFocus());
    // Four Tab presses on a two-page report pass the page list and the page more than once; any
    // press that lands on a button fails with that widget's name.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(!qobject_cast<QPushButton *>(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
    }
}

void tst_frmQP::pageListAndPreviewFollowEachOther()
{
    frmQP window;
    writeReport(window, 3);
    QCOMPARE(window.cmbSide->count(), 3);
    // Clearing the selection before showing makes the first activation do the choosing: it has to
    // select entry 0 itself.
    window.cmbSide->setCurrentIndex(-1);
    showActive(window);
    // First activation: the first entry, its page shown, the focus on the page.
    QCOMPARE(window.cmbSide->currentIndex(), 0);
    QCOMPARE(window.VP->previewPage(), 1);
    QVERIFY(window.VP->hasFocus());

    // Choosing an entry in the list shows its page and hands the focus back to the page.
    window.cmbSide->setFocus();
    QTest::keyClick(window.cmbSide, Qt::Key_Down);
    QCOMPARE(window.cmbSide->currentIndex(), 1);
    QCOMPARE(window.VP->previewPage(), 2);
    QVERIFY(window.VP->hasFocus());

    // Paging in the page moves the list along.
    QTest::keyClick(window.VP, Qt::Key_PageDown);
    QCOMPARE(window.VP->previewPage(), 3);
    QCOMPARE(window.cmbSide->currentIndex(), 2);
    // Both the entry text and its data are checked, since writeReport stores the page number in
    // each.
    QCOMPARE(window.cmbSide->currentText(), u"3"_s);
    QCOMPARE(window.cmbSide->currentData().toInt(), 3);
    QTest::keyClick(window.VP, Qt::Key_PageUp);
    QCOMPARE(window.cmbSide->currentIndex(), 1);
}

void tst_frmQP::emptyPageListSelectsNothing()
{
    frmQP window;
    writeReport(window, 2, false);
    showActive(window);
    QCOMPARE(window.cmbSide->count(), 0);
    // With no entries the list stays at -1, while the page still shows page 1 and takes the focus.
    QCOMPARE(window.cmbSide->currentIndex(), -1);
    QCOMPARE(window.VP->previewPage(), 1);
    QVERIFY(window.VP->hasFocus());
}

void tst_frmQP::newPagesStartBelowTheHeaderArea_data()
{
    QTest::addColumn<int>("pageTop");
    QTest::addColumn<double>("y");
    // With a header area at 1500 a new page starts at that y; with 0 it falls back to the top
    // margin, which is 1440 here.
    QTest::newRow("header area") << 1500 << 1500.0;
    QTest::newRow("none: top margin") << 0 << 1440.0;
}

void tst_frmQP::newPagesStartBelowTheHeaderArea()
{
    QFETCH(int, pageTop);
    QFETCH(double, y);
    frmQP window;
    window.setPageTopPosition(pageTop);
    window.VP->StartDoc();
    // Moving far down the page first proves that the y after NewPage comes from the new page's
    // start, not from where StartDoc left it.
    window.VP->setCurrentY(9000.0);
    window.VP->NewPage();
    QCOMPARE(window.VP->CurrentY(), y);
}

void tst_frmQP::printsThroughThePrinterDialog_data()
{
    QTest::addColumn<bool>("useKey");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<QStringList>("pageTexts"); // a text of each printed page
    // With no range, all three pages come out in order, page 1 known by its heading; with range
    // 2-3, only the two later pages are printed.
    QTest::newRow("F2, all pages")
        << true << 0 << 0 << QStringList{u"Omsetning"_s, u"Side nummer 2"_s, u"Side nummer 3"_s};
    QTest::newRow("button, pages 2-3")
        << false << 2 << 3 << QStringList{u"Side nummer 2"_s, u"Side nummer 3"_s};
}

void tst_frmQP::printsThroughThePrinterDialog()
{
    QFETCH(bool, useKey);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(QStringList, pageTexts);
    DialogPrinters *printers = installPrinters();
    printers->outputFile = m_dir.filePath(u"printed.pdf"_s);
    printers->fromPage = fromPage;
    printers->toPage = toPage;
    QFile::remove(printers->outputFile);
    frmQP window;
    writeReport(window, 3);
    showActive(window);
    if (useKey)
        QTest::keyClick(&window, Qt::Key_F2);
    else
        QVERIFY(press(window, "cmdPrint"));
    // The dialog is offered the full page count of 3, even when the chosen range later narrows the
    // printout.
    QCOMPARE(printers->askedPageCounts, QList<int>{3});
    // pdftotext ends each page with a form feed; skipping empty parts drops the piece after the
    // last one, leaving one entry per page.
    const QStringList pages = pdfText(printers->outputFile).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), pageTexts.size());
    for (qsizetype p = 0; p < pages.size(); ++p)
        QVERIFY2(pages[p].contains(pageTexts[p]), qPrintable(pages[p]));

    // Cancelling the dialog prints nothing.
    QFile::remove(printers->outputFile);
    // With outputFile empty, choosePrinter returns false, which is the scripted cancel.
    printers->outputFile.clear();
    // F2 sent to the page widget still opens the dialog, so the log grows to {3, 3} even though
    // nothing is printed.
    QTest::keyClick(window.VP, Qt::Key_F2);
    QCOMPARE(printers->askedPageCounts, (QList<int>{3, 3}));
    // The path is rebuilt from m_dir because outputFile has just been emptied.
    QVERIFY(!QFile::exists(m_dir.filePath(u"printed.pdf"_s)));
}

void tst_frmQP::savesPdfWithTheReportsText()
{
    // The name without its extension gets ".pdf".
    ScriptedChooser *chooser = installChooser(m_dir.filePath(u"rapport"_s));
    frmQP window;
    writeReport(window, 2);
    showActive(window);
    QVERIFY(press(window, "cmdPdf"));
    // No title was set on this report, so the suggested name falls back to rapport.pdf.
    QCOMPARE(chooser->asked, QStringList{u"Lagre PDF|rapport.pdf|PDF-filer (*.pdf)"_s});
    const QString text = pdfText(m_dir.filePath(u"rapport.pdf"_s));
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (const QString &expected : {u"Omsetning per avdeling"_s,
                                    u"Avdeling"_s,
                                    u"Beløp"_s,
                                    u"Ås sentrum"_s,
                                    u"1 234,50"_s,
                                    u"Bøler; øst"_s})
        QVERIFY2(pages[0].contains(expected), qPrintable(expected + u" in "_s + pages[0]));
    // Page 2's line must appear on page 2 and not on page 1, so the page break came where NewPage
    // put it.
    QVERIFY(pages[1].contains(u"Side nummer 2"_s));
    QVERIFY(!pages[0].contains(u"Side nummer 2"_s));
}

void tst_frmQP::everyRowIsPrintedOnceAcrossPages()
{
    installChooser(m_dir.filePath(u"rader.pdf"_s));
    frmQP window;
    PrintDocument &vp = *window.VP;
    vp.StartDoc();
    vp.StartTable();
    vp.AddTable(u"2000|2000"_s, u"Nummer|Tekst"_s, {}, std::nullopt, 0, false);
    // Header repeat is on, so each page the table spans starts with the column headings; the count
    // of "Nummer" below checks this.
    vp.setTableCell(PrintDocument::tcRepeatHeader, 1);
    // 150 rows are enough to run past one page, which the PageCount check confirms before saving.
    const int rows = 150;
    for (int r = 1; r <= rows; ++r) {
        vp.setTableCell(PrintDocument::tcRows, r, 1, r);
        vp.setTableCell(PrintDocument::tcText, r, 1, u"rad%1"_s.arg(r));
        vp.setTableCell(PrintDocument::tcText, r, 2, u"tekst%1."_s.arg(r));
    }
    vp.EndTable();
    vp.EndDoc();
    QVERIFY(vp.PageCount() >= 2);
    showActive(window);
    QVERIFY(press(window, "cmdPdf"));
    const QString text = pdfText(m_dir.filePath(u"rader.pdf"_s));
    for (int r = 1; r <= rows; ++r) {
        // The pattern is exact. Whitespace must follow the escaped row name, and a literal dot
        // must follow tekst%1. So row 1's pattern cannot match "rad10 tekst10.", because a digit
        // follows "rad1". A count of exactly 1 means the row was neither lost at a page break nor
        // printed twice.
        const QString row = QRegularExpression::escape(u"rad%1"_s.arg(r));
        QVERIFY2(text.count(QRegularExpression(row + u"\\s+tekst%1\\."_s.arg(r))) == 1,
                 qPrintable(u"row %1"_s.arg(r)));
    }
    // The header on every page, in bold or not, once each.
    QCOMPARE(text.count(u"Nummer"_s), vp.PageCount());
}

// Six columns of 11,200 twips on a portrait page of about 11,100 between the margins: the
// columns are narrowed together, so the last one still holds its amounts on one line.
void tst_frmQP::aTableWiderThanThePageKeepsEveryColumn()
{
    installChooser(m_dir.filePath(u"bred.pdf"_s));
    frmQP window;
    PrintDocument &vp = *window.VP;
    vp.StartDoc();
    vp.StartTable();
    vp.AddTable(u"<1000|<2200|<3800|>1400|>1400|>1400"_s,
                u"Nr|Betaling|Levert til|Bestilt|Ekstrarabatt|Betalt"_s,
                {},
                std::nullopt,
                0,
                false);
    vp.setTableCell(PrintDocument::tcRows, 1, 1, 1);
    const QStringList cells{
        u"1"_s, u"Kontant"_s, u"STORGATA 12"_s, u"872,00"_s, u"0,00"_s, u"872,00"_s};
    for (int c = 0; c < cells.size(); ++c)
        vp.setTableCell(PrintDocument::tcText, 1, c + 1, cells[c]);
    vp.EndTable();
    vp.EndDoc();
    showActive(window);
    QVERIFY(press(window, "cmdPdf"));
    const QString text = pdfText(m_dir.filePath(u"bred.pdf"_s));
    QVERIFY2(text.contains(u"Betalt"_s), qPrintable(text));
    // 872,00 is in the fourth and sixth cells; a count of 2 shows that neither column was dropped
    // or wrapped onto a second line.
    QCOMPARE(text.count(u"872,00"_s), 2);
}

void tst_frmQP::pdfPageSizeFollowsOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("pageSize");
    // pdfinfo reports points: portrait A4 is 595 wide by 842 high, and landscape swaps them; 0 and
    // 1 are the values passed to setOrientation.
    QTest::newRow("portrait") << 0 << u"595 x 842 pts (A4)"_s;
    QTest::newRow("landscape") << 1 << u"842 x 595 pts (A4)"_s;
}

void tst_frmQP::pdfPageSizeFollowsOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QString, pageSize);
    const QString file = m_dir.filePath(u"side%1.pdf"_s.arg(orientation));
    installChooser(file);
    frmQP window;
    window.VP->setOrientation(orientation);
    writeReport(window, 1);
    showActive(window);
    QVERIFY(press(window, "cmdPdf"));
    QProcess info;
    info.start(u"pdfinfo"_s, {file});
    QVERIFY(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // The text after the "Page size:" label must begin with the expected size; pdfinfo is started
    // by name, and a missing tool fails the wait.
    QVERIFY2(text.contains(u"Page size:"_s)
                 && text.section(u"Page size:"_s, 1).trimmed().startsWith(pageSize),
             qPrintable(text));
}

void tst_frmQP::savesCsv()
{
    ScriptedChooser *chooser = installChooser(m_dir.filePath(u"tall.csv"_s));
    frmQP window;
    writeReport(window, 1);
    showActive(window);
    QVERIFY(press(window, "cmdCsv"));
    // The CSV request has its own caption and filter, and with no title it suggests rapport.csv.
    QCOMPARE(chooser->asked, QStringList{u"Eksporter CSV|rapport.csv|CSV-filer (*.csv)"_s});
    QFile file(m_dir.filePath(u"tall.csv"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: a three-byte prefix, then the table's heading row and data rows
    // joined by semicolons with CRLF line ends. The heading paragraph above the table is not
    // exported. The cell holding a semicolon is wrapped in double quotes, so it stays one field.
    QCOMPARE(file.readAll(),
             QByteArray("\xEF\xBB\xBF"
                        "Avdeling;Bel\xC3\xB8p\r\n"
                        "\xC3\x85s sentrum;1 234,50\r\n"
                        "\"B\xC3\xB8ler; \xC3\xB8st\";-7,00\r\n"));
}

// A report saved as CSV from its preview: its title and information lines come first; the
// departments that head their blocks in the preview make a column, the blocks one table.
void tst_frmQP::savedReportStandsOnItsOwn()
{
    // Answered without an extension, so the export adds .csv and the file is read back as
    // salg.csv.
    ScriptedChooser *chooser = installChooser(m_dir.filePath(u"salg"_s));
    const QStringList markup = {
        u"T Salg pr. avdeling"_s,
        u"I Periode: %10.05.2024 - 16.05.2024$Avdeling: %Alle"_s,
        u"F <1300|>800"_s,
        u"H MAJORSTUEN|Ordrer"_s,
        u"G Avdeling%MAJORSTUEN%Dato"_s,
        u"Z STARTTABLE"_s,
        u"D 10.05.2024·3"_s,
        u"D Sum·3"_s,
        u"Z ENDTABLE"_s,
        u"H TØYEN|Ordrer"_s,
        u"G Avdeling%TØYEN%Dato"_s,
        u"Z STARTTABLE"_s,
        u"D 11.05.2024·2"_s,
        u"Z ENDTABLE"_s,
        u"G "_s,
        u"X Alle avdelinger"_s,
        u"H Avdeling|Ordrer"_s,
        u"Z STARTTABLE"_s,
        u"D MAJORSTUEN·3"_s,
        u"Z ENDTABLE"_s,
    };
    frmQP window;
    // The preview opens as a modal dialog while the report is built, so the test acts through a
    // handler registered for frmQP. The handler saves CSV and then closes, which lets FinishReport
    // return.
    m_seams->modal->on(u"frmQP"_s, [](QDialog &dialog) {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(press(dialog, "cmdCsv"));
        QVERIFY(press(dialog, "cmdExit"));
    });
    StartReport(window);
    for (const QString &line : markup)
        ReportLine(line);
    FinishReport();
    // The suggested name joins the title line with the period value taken from the information
    // line.
    QCOMPARE(chooser->asked,
             QStringList{u"Eksporter CSV|Salg pr. avdeling 10.05.2024 - 16.05.2024.csv|"
                         u"CSV-filer (*.csv)"_s});
    QFile file(m_dir.filePath(u"salg.csv"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // After the prefix comes the title, then each "$"-separated information part as label;value,
    // then a blank line. Next, the two department blocks merge into one table whose first column
    // is the department. A blank line and the line marked X follow, then the summary table with
    // its own heading row.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             u"Salg pr. avdeling\r\n"
             u"Periode;10.05.2024 - 16.05.2024\r\n"
             u"Avdeling;Alle\r\n"
             u"\r\n"
             u"Avdeling;Dato;Ordrer\r\n"
             u"MAJORSTUEN;10.05.2024;3\r\n"
             u"MAJORSTUEN;Sum;3\r\n"
             u"TØYEN;11.05.2024;2\r\n"
             u"\r\n"
             u"Alle avdelinger\r\n"
             u"\r\n"
             u"Avdeling;Ordrer\r\n"
             u"MAJORSTUEN;3\r\n"_s);
}

void tst_frmQP::suggestedFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("information");
    QTest::addColumn<QString>("name");
    // The period is found in whichever "$"-separated part holds it; a single date is used the same
    // way; with no period only the title is used, and with no title the name falls back to
    // rapport.
    QTest::newRow("title and period")
        << u"Salg pr. vare"_s << u"Periode: %19.04.2024 - 17.05.2024$Avdeling: %Alle"_s
        << u"Salg pr. vare 19.04.2024 - 17.05.2024.pdf"_s;
    QTest::newRow("period not first")
        << u"Kilometer liste"_s << u"Sjåfør: %11 PER$Periode: %10.05.2024 - 16.05.2024"_s
        << u"Kilometer liste 10.05.2024 - 16.05.2024.pdf"_s;
    QTest::newRow("one date") << u"Purreliste"_s << u"Forfallsdato t. o. m.: %31.05.2024"_s
                              << u"Purreliste 31.05.2024.pdf"_s;
    QTest::newRow("no period") << u"Kunder"_s << u"Utvalg: %Alle"_s << u"Kunder.pdf"_s;
    // Each character a file name cannot hold becomes "-" and spaces are kept: "Ut/inn: \"a\"*?<>|"
    // turns into "Ut-inn- -a------", with six dashes for the quote and the five symbols after "a".
    QTest::newRow("characters a file name cannot hold")
        << u"Ut/inn: \"a\"*?<>|"_s << QString() << u"Ut-inn- -a------.pdf"_s;
    QTest::newRow("no title") << QString() << QString() << u"rapport.pdf"_s;
}

void tst_frmQP::suggestedFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, information);
    QFETCH(QString, name);
    // An empty answer cancels the save, so only the suggested name inside the request is checked.
    ScriptedChooser *chooser = installChooser(QString());
    frmQP window;
    m_seams->modal->on(u"frmQP"_s, [](QDialog &dialog) {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(press(dialog, "cmdPdf"));
        QVERIFY(press(dialog, "cmdExit"));
    });
    StartReport(window);
    ReportLine(u"T "_s + title);
    ReportLine(u"I "_s + information);
    ReportLine(u"Z STARTTABLE"_s);
    ReportLine(u"D tekst"_s);
    ReportLine(u"Z ENDTABLE"_s);
    FinishReport();
    QCOMPARE(chooser->asked, QStringList{u"Lagre PDF|"_s + name + u"|PDF-filer (*.pdf)"_s});
}

void tst_frmQP::saveCancelledWritesNothing()
{
    ScriptedChooser *chooser = installChooser(QString());
    // A cancelled name must not turn into ".csv" in the working folder.
    const QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // A temporary working folder catches any file written under a relative name; the scope guard
    // restores the old working folder even when a check fails.
    QDir::setCurrent(dir.path());
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
    frmQP window;
    writeReport(window, 1);
    showActive(window);
    QVERIFY(press(window, "cmdCsv"));
    QVERIFY(press(window, "cmdPdf"));
    // Both buttons still asked for a name, and after both cancels the folder holds no file at all.
    QCOMPARE(chooser->asked.size(), 2);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

void tst_frmQP::unwritableFileIsReported()
{
    // The folder finnes-ikke is never created, so writing into it fails.
    installChooser(m_dir.filePath(u"finnes-ikke/ut.csv"_s));
    frmQP window;
    writeReport(window, 1);
    showActive(window);
    // The expected message is registered before the press that raises it; for the PDF save, the
    // chooser is first swapped for a path ending in .pdf.
    m_seams->messages->expect(
        u"Kunne ikke lagre filen %1."_s.arg(m_dir.filePath(u"finnes-ikke/ut.csv"_s)));
    QVERIFY(press(window, "cmdCsv"));
    m_seams->messages->expect(
        u"Kunne ikke lagre filen %1."_s.arg(m_dir.filePath(u"finnes-ikke/ut.pdf"_s)));
    installChooser(m_dir.filePath(u"finnes-ikke/ut.pdf"_s));
    QVERIFY(press(window, "cmdPdf"));
    // A failed save leaves the preview open.
    QVERIFY(window.isVisible());
}

void tst_frmQP::closes_data()
{
    QTest::addColumn<bool>("useEsc");
    QTest::newRow("Avslutt") << false;
    QTest::newRow("Esc") << true;
}

void tst_frmQP::closes()
{
    QFETCH(bool, useEsc);
    frmQP window;
    writeReport(window, 1);
    showActive(window);
    if (useEsc)
        QTest::keyClick(window.VP, Qt::Key_Escape);
    else
        QVERIFY(press(window, "cmdExit"));
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_frmQP)
#include "tst_frmQP.moc"
