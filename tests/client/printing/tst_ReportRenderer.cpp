/*
 * Feeds report mark-up through StartReport, ReportLine and FinishReport into a frmQP window and
 * checks what comes out. Golden folders compare a text picture of the finished window; data rows
 * check ReportNumber and CountLineBreaks; absurd mark-up must keep the page count within
 * PrintDocument::MaxPages; and RequestReport runs against a scripted server. StartReport binds a
 * window, ReportLine feeds it, and FinishReport shows it through the modal seam. Each test
 * installs a seam handler that closes the preview so control returns. init fixes the clock, and
 * initTestCase fixes the locale, so the print time in the dump stays the same on every run.
 */
#include "controls/PrintDocument.h"
#include "core/ReportLines.h"
#include "printing/ReportRenderer.h"
#include "printing/RequestReport.h"
#include "printing/frmQP.h"
#include "server/TransportSettings.h"

#include "ScriptedSeams.h"
#include "TestServer.h"

#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The renderer of report mark-up: each folder under golden/ holds the mark-up of one report
// (markup.txt) and the document it must give (expected.txt: the page list, the messages shown
// and the print document's plain dump with positions). Run with BRX_UPDATE_GOLDEN=1 to write the
// expected files afresh, then read the differences before keeping them.
class tst_ReportRenderer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void golden_data();
    void golden();
    void reportNumber_data();
    void reportNumber();
    void countLineBreaks_data();
    void countLineBreaks();
    void absurdInputStaysWithinTheDocumentsLimits_data();
    void absurdInputStaysWithinTheDocumentsLimits();
    void pageTopPositionKeptUntilFirstTable();
    void linesAfterTheWindowIsGone();
    void requestReportShowsTheAnswer();
    void requestReportShowsNothingWithoutAnAnswer_data();
    void requestReportShowsNothingWithoutAnAnswer();

private:
    // Made fresh in init and dropped in cleanup, so scripted handlers never outlive a test.
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

// What a finished report looks like to the user: the page list, the messages and the pages.
QString picture(const frmQP &window, const QStringList &messages)
{
    QString out = u"page list:"_s;
    for (int i = 0; i < window.cmbSide->count(); ++i) {
        out += u' ' + window.cmbSide->itemText(i);
        // The page's data is shown in parentheses only when it differs from the visible text, so
        // plain entries stay short.
        if (window.cmbSide->itemData(i).toString() != window.cmbSide->itemText(i))
            out += u'(' + window.cmbSide->itemData(i).toString() + u')';
    }
    out += u"\nselected: "_s + QString::number(window.cmbSide->currentIndex()) + u'\n';
    out += u"messages:\n"_s;
    for (const QString &message : messages)
        out += u"  "_s + message + u'\n';
    out += u"document:\n"_s + window.VP->dump(true);
    // Ensures the picture always ends in a line break, which keeps the line-by-line comparison and
    // the rewritten expected files consistent.
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out;
}

QString readUtf8(const QString &fileName)
{
    QFile file(fileName);
    // A missing file reads as empty; golden treats an empty expected.txt as missing.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The mark-up lines of a file: one per line, a last line break does not make an empty line.
QStringList markupLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // "a\nb\n" gives two lines, while "a\n\n" keeps one empty line, because only the final empty
    // piece is removed.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void tst_ReportRenderer::initTestCase()
{
    // The print time is written in the workstation's short date format.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}

void tst_ReportRenderer::init()
{
    // Clears globals before this test sets its own user and company.
    ResetState();
    gUserName = u"Kari Nordmann"_s;
    gCompanyID = u"1000"_s;
    m_seams = std::make_unique<TestSeams>();
    m_seams->clock->current = QDateTime(QDate(2026, 12, 7), QTime(10, 30, 15));
}

void tst_ReportRenderer::cleanup()
{
    m_seams.reset();
}

void tst_ReportRenderer::golden_data()
{
    QTest::addColumn<QString>("folder");
    const QString root = QFINDTESTDATA("golden");
    QVERIFY(!root.isEmpty());
    // Sorted by name, so the rows come in the same order on every run.
    const QStringList cases = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY(!cases.isEmpty());
    for (const QString &name : cases)
        QTest::newRow(qPrintable(name)) << root + u'/' + name;
}

void tst_ReportRenderer::golden()
{
    QFETCH(QString, folder);
    const QString company = readUtf8(folder + u"/company.txt"_s).trimmed();
    // company.txt is optional; without it the company stays the one set in init.
    if (!company.isEmpty())
        gCompanyID = company;

    frmQP window;
    int shown = 0;
    m_seams->modal->on(u"frmQP"_s, [&shown](QDialog &dialog) {
        ++shown;
        // The handler counts the showing and closes it; checking shown == 1 proves FinishReport
        // showed the preview exactly once.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdExit"_s), Qt::LeftButton);
    });
    StartReport(window);
    for (const QString &line : markupLines(readUtf8(folder + u"/markup.txt"_s)))
        ReportLine(line);
    FinishReport();
    QCOMPARE(shown, 1);

    const QString actual = picture(window, m_seams->messages->take());
    const QString expectedFile = folder + u"/expected.txt"_s;
    // In update mode the file is rewritten before it is read back, so the comparison that follows
    // passes.
    if (qEnvironmentVariableIsSet("BRX_UPDATE_GOLDEN")) {
        QFile file(expectedFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
    }
    const QString expected = readUtf8(expectedFile);
    QVERIFY2(!expected.isEmpty(), qPrintable(u"missing "_s + expectedFile));
    if (actual != expected) {
        // Line by line, so that the first difference is the one reported.
        const QStringList a = actual.split(u'\n');
        const QStringList e = expected.split(u'\n');
        for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
            QCOMPARE(a.at(i), e.at(i));
        // Run after the shared lines match, so that extra or missing lines at the end still fail.
        QCOMPARE(a.size(), e.size());
    }
}

void tst_ReportRenderer::reportNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("whole") << u"3"_s << 3;
    QTest::newRow("leading blanks, trailing text") << u"  12 pt"_s << 12;
    // Values are rounded half to even: 2.5 gives 2, 3.5 gives 4, and -1.5 gives -2.
    QTest::newRow("half to even, down") << u"2.5"_s << 2;
    QTest::newRow("half to even, up") << u"3.5"_s << 4;
    QTest::newRow("above a half") << u"7.51"_s << 8;
    QTest::newRow("negative half") << u"-1.5"_s << -2;
    // Parsing stops at the first character that cannot continue a number, so "9,7" gives 9 and "
    // 12 pt" gives 12.
    QTest::newRow("comma is no decimal point") << u"9,7"_s << 9;
    QTest::newRow("not a number") << u"abc"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    // Results are clamped to the 16-bit range, while a value too large for a double gives 0 rather
    // than the limit.
    QTest::newRow("above the 16-bit range") << u"99999"_s << 32767;
    QTest::newRow("below the 16-bit range") << u"-99999"_s << -32768;
    QTest::newRow("exponent") << u"1e3"_s << 1000;
    QTest::newRow("too large for a double") << u"1e999"_s << 0;
}

void tst_ReportRenderer::reportNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(int(ReportNumber(text)), number);
}

void tst_ReportRenderer::countLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("none") << u"Periode%desember"_s << 0;
    // Counts '$' characters: "a%1$b%2$c" has two, and '%' does not count.
    QTest::newRow("two") << u"a%1$b%2$c"_s << 2;
    QTest::newRow("only breaks") << u"$$$"_s << 3;
    // The count saturates at 32767 instead of wrapping.
    QTest::newRow("more than 16 bits hold") << QString(40000, u'$') << 32767;
}

void tst_ReportRenderer::countLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(int(CountLineBreaks(text)), count);
}

void tst_ReportRenderer::absurdInputStaysWithinTheDocumentsLimits_data()
{
    QTest::addColumn<QStringList>("markup");
    QTest::addColumn<int>("pages"); // 0: wherever the document's limits put them
    const QStringList table{u"F <1500|>1500"_s, u"Z STARTTABLE"_s, u"D a·b"_s, u"Z ENDTABLE"_s};
    // 100,000 page breaks must stop at exactly MaxPages.
    QTest::newRow("100,000 new pages")
        << table + QStringList(100000, u"Z NEWPAGE"_s) << int(PrintDocument::MaxPages);
    QTest::newRow("title of 100,000 characters")
        << QStringList{u"T "_s + QString(100000, u'W')} + table << 1;
    // The block moves the table far below the bottom of the page.
    QTest::newRow("information block of 100,000 lines")
        << QStringList{u"I "_s + QString(100000, u'$')} + table << 0;
    QTest::newRow("information line of 100,000 parts")
        << QStringList{u"I "_s + QString(100000, u'%')} + table << 1;
    QTest::newRow("row of 100,000 cells") << QStringList{u"F <1500|>1500"_s,
                                                         u"Z STARTTABLE"_s,
                                                         u"D "_s + QString(100000, u'·'),
                                                         u"Z ENDTABLE"_s}
                                          << 1;
    QTest::newRow("huge font, margin and position")
        << QStringList{u"S 99999"_s, u"A 99999"_s, u"E "_s + QString(1000, u'x')} + table
               + QStringList{u"Y 99999999"_s, u"X tekst"_s}
        << 0;
}

void tst_ReportRenderer::absurdInputStaysWithinTheDocumentsLimits()
{
    QFETCH(QStringList, markup);
    QFETCH(int, pages);
    frmQP window;
    // Rejecting closes the preview at once, so only the document's limits are under test.
    m_seams->modal->on(u"frmQP"_s, [](QDialog &dialog) { dialog.reject(); });
    StartReport(window);
    for (const QString &line : std::as_const(markup))
        ReportLine(line);
    FinishReport();
    if (pages > 0)
        QCOMPARE(window.VP->PageCount(), pages);
    QVERIFY(window.VP->PageCount() >= 1);
    QVERIFY(window.VP->PageCount() <= PrintDocument::MaxPages);
    // The page list holds one entry per page, even when pages are capped.
    QCOMPARE(window.cmbSide->count(), window.VP->PageCount());
}

void tst_ReportRenderer::pageTopPositionKeptUntilFirstTable()
{
    {
        frmQP first;
        StartReport(first);
        ReportLine(u"I a%1$b%2"_s);
        ReportLine(u"Z STARTTABLE"_s);
        // An information block before the table does not move the top position from 1500.
        QCOMPARE(first.pageTopPosition(), 1500);
        ReportLine(u"Z ENDTABLE"_s);
    }
    frmQP second;
    StartReport(second);
    // A new report starts at 1500 again, whatever the window before it did.
    QCOMPARE(second.pageTopPosition(), 1500);
    ReportLine(u"Z VERSION_3"_s);
    ReportLine(u"Z STARTTABLE"_s);
    // After Z VERSION_3, the table start moves the top position to 350.
    QCOMPARE(second.pageTopPosition(), 350);
}

void tst_ReportRenderer::linesAfterTheWindowIsGone()
{
    {
        frmQP window;
        StartReport(window);
        // The window is destroyed at the end of this block while its table is still open.
        ReportLine(u"Z STARTTABLE"_s);
    }
    // The window was closed and destroyed: the lines change nothing and nothing is shown.
    ReportLine(u"D a·b"_s);
    ReportLine(u"Z ENDTABLE"_s);
    ReportLine(u"X tekst"_s);
    ReportLine(u"Z NEWPAGE"_s);
    FinishReport();
    QVERIFY(m_seams->modal->opened.isEmpty());
}

void tst_ReportRenderer::requestReportShowsTheAnswer()
{
    TestServer server;
    gServerHost = server.address();
    m_seams->modal->letRun(u"frmSock"_s);
    server.setReply(TestServer::answer(
        TestServer::page("<7>T Kunder</7><7>F <1500|>2000</7><7>H Nr|Navn</7><7>Z STARTTABLE</7>"
                         "<7>D 1\xB7Ola</7><7>D 2\xB7Kari</7><7>Z ENDTABLE</7>")));
    QString seen;
    m_seams->modal->on(u"frmQP"_s, [&seen](QDialog &dialog) {
        auto &window = static_cast<frmQP &>(dialog);
        seen = window.VP->dump();
        QCOMPARE(window.cmbSide->count(), 1);
        QTest::mouseClick(window.cmdExit, Qt::LeftButton);
    });

    QCOMPARE(RequestReport(u"R_CUST"_s, u"0"_s), Exchange::Answered);
    // Report requests carry 8 in <c>, the report name in <d> and its argument in <e>.
    QVERIFY(server.received().value(0).startsWith("GET /brx001.php?p=<a><c>8</c><d>R_CUST</d>"
                                                  "<e>0</e>"));
    QVERIFY2(seen.contains(u"Kari"_s), qPrintable(seen));
    QVERIFY2(seen.contains(u"Kunder"_s), qPrintable(seen));
    QVERIFY2(seen.contains(u"Side 1/1"_s), qPrintable(seen));
    // The renderer is no longer fed once the report is over.
    QVERIFY(!reportLineSink());
}

void tst_ReportRenderer::requestReportShowsNothingWithoutAnAnswer_data()
{
    QTest::addColumn<bool>("errorPage"); // else no connection, the user gives up
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("error page") << true
                                << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s};
    QTest::newRow("no connection") << false << QStringList();
}

void tst_ReportRenderer::requestReportShowsNothingWithoutAnAnswer()
{
    QFETCH(bool, errorPage);
    QFETCH(QStringList, messages);
    TestServer server;
    gServerHost = server.address();
    m_seams->modal->letRun(u"frmSock"_s);
    // Shortens the retry wait so the refused connection fails quickly; the default timings are
    // restored at the end.
    transportTimings().retryShortMs = 1;
    // Report lines before the error page must not become a report either.
    server.setReply(TestServer::answer(
        errorPage ? QByteArray("<7>Z STARTTABLE</7><7>X tekst</7><TITLE>Error</TITLE>")
                  : TestServer::page("<7>X tekst</7>")));
    // With the connection refused, the exchange fails before any reply is read.
    if (!errorPage)
        server.refuse();
    m_seams->modal->on(u"frmNoConnect"_s, [](QDialog &dialog) {
        auto *end = dialog.findChild<QPushButton *>(u"cmdEnd"_s);
        // The end button is pressed only when it is shown, so the handler leaves other states of
        // the dialog alone.
        if (end && !end->isHidden())
            QTest::mouseClick(end, Qt::LeftButton);
    });

    QCOMPARE(RequestReport(u"R_CUST"_s, u"0"_s), Exchange::Failed);
    // Neither failure path may show a preview, even for report lines received before the error
    // page.
    QVERIFY(!m_seams->modal->opened.contains(u"frmQP"_s));
    QVERIFY(!reportLineSink());
    QCOMPARE(m_seams->messages->take(), messages);
    transportTimings() = TransportTimings();
}

QTEST_MAIN(tst_ReportRenderer)
#include "tst_ReportRenderer.moc"
