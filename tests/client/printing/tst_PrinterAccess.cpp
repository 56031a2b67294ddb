/*
 * Tests the printer-access layer against a scripted printer system. It checks that a printer is
 * selected by a trimmed, case-insensitive part of its name, that a font is chosen by an exact or
 * leading match, which font and point size a printed job gets, and which failure reason comes back
 * when a printer is missing or refuses a job. Each test installs ScriptedPrinters, fills in its
 * printer list and default name, calls the function under test, and then inspects the recorded
 * jobs and the failure. The last two tests use the real printer system and a PDF QPrinter instead.
 */
#include "printing/PrinterAccess.h"

#include "ScriptedPrinters.h"

#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// System printers: choosing the printer by part of its name, the font by name, and what a
// receipt printed on one looks like to the spooler.
class tst_PrinterAccess : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void selectPrinter_data();
    void selectPrinter();
    void setPrinterFont_data();
    void setPrinterFont();
    void fontPreference_data();
    void fontPreference();
    void printJob_data();
    void printJob();
    void failures_data();
    void failures();
    void systemPrinterThatIsNotThere();
    void longReceiptGoesOnNewPages();
};

void tst_PrinterAccess::init()
{
    // Runs before every row, so a printer, font or gCompanyID set by one row does not carry into
    // the next.
    ResetState();
}

void tst_PrinterAccess::selectPrinter_data()
{
    QTest::addColumn<QString>("before"); // selected first, when not empty
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("current");

    // Matching ignores case, and the first printer in list order that contains the text wins:
    // "kasse" is in both "KASSE-1 Epson" and "Kasse-2", and the earlier one is chosen.
    QTest::newRow("lower case finds the first containing it")
        << QString() << u"kasse"_s << true << u"KASSE-1 Epson"_s;
    QTest::newRow("blanks around are trimmed")
        << QString() << u" kasse-2 "_s << true << u"Kasse-2"_s;
    QTest::newRow("any part of the name")
        << QString() << u"1 EPSON"_s << true << u"KASSE-1 Epson"_s;
    // A name that is blank after trimming still returns true but changes nothing, so the current
    // printer stays the default.
    QTest::newRow("blank keeps the default") << QString() << u"   "_s << true << u"Kontor HP"_s;
    QTest::newRow("blank keeps the one chosen")
        << u"Kasse-2"_s << QString() << true << u"Kasse-2"_s;
    // A failed search returns false and leaves the current selection exactly as it was.
    QTest::newRow("not found keeps the default")
        << QString() << u"Brother"_s << false << u"Kontor HP"_s;
    QTest::newRow("not found keeps the one chosen")
        << u"Kasse-2"_s << u"Brother"_s << false << u"Kasse-2"_s;
}

void tst_PrinterAccess::selectPrinter()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, current);
    // The returned pointer is how the test configures the scripted printers and later reads the
    // jobs they recorded.
    auto printers = ScriptedPrinters::install();
    printers->printers = {u"Kontor HP"_s, u"KASSE-1 Epson"_s, u"Kasse-2"_s};
    printers->defaultName = u"Kontor HP"_s;
    // The preselection is verified on its own, so a failing precondition is not mistaken for the
    // row's result.
    if (!before.isEmpty())
        QVERIFY(SelectPrinter(before));

    QCOMPARE(SelectPrinter(name), found);
    QCOMPARE(CurrentPrinter(), current);
}

void tst_PrinterAccess::setPrinterFont_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("exactOnly");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("font");

    // The order is deliberate: "Courier New" comes before "courier", and "Line Printer" before
    // "LinePrinter2", so the rows can show which match wins over list position.
    const QStringList fonts{
        u"Arial"_s, u"Courier New"_s, u"courier"_s, u"Line Printer"_s, u"LinePrinter2"_s};
    // An exact match ignores case, and the current font takes the installed spelling, "courier",
    // not the one asked for.
    QTest::newRow("exact, ignoring case") << fonts << u"COURIER"_s << true << true << u"courier"_s;
    // When nothing changes, CurrentPrinterFont still reports the scripted startFont.
    QTest::newRow("exact only finds no beginning")
        << fonts << u"Courier N"_s << true << false << u"Start Mono"_s;
    QTest::newRow("a beginning when not exact only")
        << fonts << u"Courier N"_s << false << true << u"Courier New"_s;
    // "Courier New" begins with "Courier" and comes earlier in the list, yet the exact "courier"
    // is chosen.
    QTest::newRow("an exact name before an earlier beginning")
        << fonts << u"Courier"_s << false << true << u"courier"_s;
    QTest::newRow("the first beginning")
        << fonts << u"line"_s << false << true << u"Line Printer"_s;
    QTest::newRow("nothing fits: the font stays")
        << fonts << u"Times"_s << false << false << u"Start Mono"_s;
}

void tst_PrinterAccess::setPrinterFont()
{
    QFETCH(QStringList, fonts);
    QFETCH(QString, wanted);
    QFETCH(bool, exactOnly);
    QFETCH(bool, changed);
    QFETCH(QString, font);
    auto printers = ScriptedPrinters::install();
    printers->printers = {u"Kasse"_s};
    printers->defaultName = u"Kasse"_s;
    // This is the list SetPrinterFont searches in these rows.
    printers->commonFonts = fonts;
    printers->startFont = u"Start Mono"_s;

    QCOMPARE(SetPrinterFont(wanted, exactOnly), changed);
    QCOMPARE(CurrentPrinterFont(), font);
}

void tst_PrinterAccess::fontPreference_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QString>("font");

    // The preference order is: "Courier" exactly in any case, then a name beginning with "Line",
    // then one beginning with "Courier". Here "COURIER" is last in the list, yet it wins over both
    // earlier candidates.
    QTest::newRow("Courier exactly, first")
        << QStringList{u"Courier New"_s, u"Line Printer"_s, u"COURIER"_s} << u"COURIER"_s;
    QTest::newRow("then a name beginning with Line")
        << QStringList{u"Courier New"_s, u"LinePrinter"_s, u"Line Draw"_s} << u"LinePrinter"_s;
    QTest::newRow("then a name beginning with Courier")
        << QStringList{u"Arial"_s, u"Courier 10 Pitch"_s, u"Courier New"_s}
        << u"Courier 10 Pitch"_s;
    // The fallback is not taken from the list, since the expected name does not appear in it.
    QTest::newRow("none of them: the printer's own fixed-pitch font")
        << QStringList{u"Arial"_s, u"Nimbus Mono PS"_s} << u"DejaVu Sans Mono"_s;
}

void tst_PrinterAccess::fontPreference()
{
    QFETCH(QStringList, fonts);
    QFETCH(QString, font);
    auto printers = ScriptedPrinters::install();
    printers->printers = {u"Kontor"_s, u"Kasse"_s};
    printers->defaultName = u"Kontor"_s;
    // The fonts are keyed by printer name, so only "Kasse" gets this list. The job must land on
    // Kasse for its font to show the preference.
    printers->fonts.insert(u"Kasse"_s, fonts);

    PrintFailure failure;
    // The lower-case "kasse" reaches "Kasse" by the same part-of-name match that SelectPrinter
    // uses.
    QVERIFY(PrintLinesOnPrinter({u"A"_s}, u"kasse"_s, failure));
    QCOMPARE(printers->jobs.size(), 1);
    QCOMPARE(printers->jobs[0].printer, u"Kasse"_s);
    QCOMPARE(printers->jobs[0].font, font);
}

void tst_PrinterAccess::printJob_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("pointSize");

    // The point size depends on gCompanyID: 3027 gets 8 points, and any other company or none gets
    // 10.
    QTest::newRow("company 3027 in 8 points") << u"3027"_s << u"kasse"_s << u"Kasse"_s << 8;
    QTest::newRow("others in 10 points") << u"3014"_s << u"kasse"_s << u"Kasse"_s << 10;
    QTest::newRow("no company") << QString() << u"kasse"_s << u"Kasse"_s << 10;
    // A name that is blank after trimming selects nothing, so the job goes to the default
    // "Kontor".
    QTest::newRow("a blank name prints on the default printer")
        << u"3014"_s << u" "_s << u"Kontor"_s << 10;
}

void tst_PrinterAccess::printJob()
{
    QFETCH(QString, company);
    QFETCH(QString, name);
    QFETCH(QString, printer);
    QFETCH(int, pointSize);
    // Set before the print call so that the job's point size follows this row's company.
    gCompanyID = company;
    auto printers = ScriptedPrinters::install();
    printers->printers = {u"Kontor"_s, u"Kasse"_s};
    printers->defaultName = u"Kontor"_s;

    PrintFailure failure;
    // Form feeds go, the letters stay as they are: this route sends no printer bytes.
    QVERIFY(PrintLinesOnPrinter(
        {u"Kjøretillegg\f"_s, u"\f"_s, u"A\fB\fC"_s, QString()}, name, failure));
    QCOMPARE(failure.reason, QString());
    QCOMPARE(printers->jobs.size(), 1);
    const PrintJob job = printers->jobs[0];
    QCOMPARE(job.printer, printer);
    // No per-printer font list is configured here, and the job then names Courier.
    QCOMPARE(job.font, u"Courier"_s);
    QCOMPARE(job.pointSize, pointSize);
    // Each \f is removed inside its line, and a line holding only \f becomes empty. The trailing
    // empty line is kept, so all four lines remain.
    QCOMPARE(job.lines, (QStringList{u"Kjøretillegg"_s, QString(), u"ABC"_s, QString()}));
}

void tst_PrinterAccess::failures_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<QString>("refusal"); // the print system's words for a job it refuses
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("reason");

    const QStringList installed{u"Kontor"_s, u"Kasse"_s};
    // Not on the current printer instead: the receipt belongs to the printer it was meant for.
    QTest::newRow("named printer not there")
        << installed << u"Kontor"_s << u"Bar"_s << true << QString() << 0
        << u"Finner ingen skriver med dette navnet."_s;
    // With no printers and no default, a blank name gives the same not-found reason and no job.
    QTest::newRow("blank name, no printer at all")
        << QStringList() << QString() << u" "_s << true << QString() << 0
        << u"Finner ingen skriver med dette navnet."_s;
    // Even when the printer does not accept the job, one job is recorded, so the refusal comes
    // after the hand-over. With no refusal text, only the fixed sentence is returned.
    QTest::newRow("the printer refuses the job")
        << installed << u"Kontor"_s << u"kasse"_s << false << QString() << 1
        << u"Skriveren tok ikke imot utskriften."_s;
    // The print system's words are appended after "Utskriftssystemet svarte:" and a space.
    QTest::newRow("the print system refuses it, and says why")
        << installed << u"Kontor"_s << u"kasse"_s << false
        << u"Destination \"Kasse\" is not accepting jobs."_s << 1
        << u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: Destination \"Kasse\" "
           u"is not accepting jobs."_s;
    // A full stop is added only when the words lack one; the previous row's words already end in
    // one and get none added.
    QTest::newRow("words without a full stop get one")
        << installed << u"Kontor"_s << u"kasse"_s << false << u"server-error-busy"_s << 1
        << u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: "
           u"server-error-busy."_s;
}

void tst_PrinterAccess::failures()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, defaultName);
    QFETCH(QString, name);
    QFETCH(bool, accepts);
    QFETCH(QString, refusal);
    QFETCH(int, jobs);
    QFETCH(QString, reason);
    auto printers = ScriptedPrinters::install();
    printers->printers = installed;
    printers->defaultName = defaultName;
    printers->accepts = accepts;
    printers->refusal = refusal;

    PrintFailure failure;
    // Every row must fail.
    QVERIFY(!PrintLinesOnPrinter({u"A"_s}, name, failure));
    QCOMPARE(failure.reason, reason);
    QCOMPARE(printers->jobs.size(), jobs);
}

void tst_PrinterAccess::systemPrinterThatIsNotThere()
{
    // The real printers: a printer nobody installed is not found, and a job for it is refused
    // rather than sent anywhere else.
    setPrinterSystem(nullptr);
    // The name is chosen so that no machine running the test is likely to have it installed.
    const QString name = u"BRX test printer that is not installed"_s;
    PrintFailure failure;
    QVERIFY(!PrintLinesOnPrinter({u"A"_s}, name, failure));
    QCOMPARE(failure.reason, u"Finner ingen skriver med dette navnet."_s);
    // Built by hand and passed straight to print, so the real system's own refusal is checked
    // apart from the name lookup in PrintLinesOnPrinter.
    PrintJob job;
    job.printer = name;
    job.font = u"Courier"_s;
    job.lines = {u"A"_s};
    QVERIFY(!printerSystem().print(job));
}

void tst_PrinterAccess::longReceiptGoesOnNewPages()
{
    // The real layout, on a PDF printer: a line that does not fit on the page starts the next.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Paints lineCount copies of one receipt line into a PDF and returns its page count, or -1
    // when painting or reading the file fails.
    const auto pages = [&](int lineCount) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Every call writes the same file name, so each count reads only that call's output.
        printer.setOutputFileName(folder.filePath(u"receipt.pdf"_s));
        PrintJob job;
        job.font = u"Courier"_s;
        job.lines = QStringList(lineCount, u"12 Kjøtt og ost (M)   178,00"_s);
        if (!PaintLines(printer, job))
            return -1;
        QFile pdf(printer.outputFileName());
        if (!pdf.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = pdf.readAll();
        // "/Type /Page" also matches the page tree's "/Type /Pages", so those are subtracted to
        // count only page objects. For example, one page gives 2 minus 1, which is 1.
        return int(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
    };
    QCOMPARE(pages(1), 1);
    QCOMPARE(pages(40), 1);
    // The message shows the actual count when the check fails, which costs a second 400-line
    // print.
    QVERIFY2(pages(400) > 1, QByteArray::number(pages(400)).constData());
}

QTEST_MAIN(tst_PrinterAccess)
#include "tst_PrinterAccess.moc"
