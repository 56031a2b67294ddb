/*
 * Tests PrintDocument, which lays out text and tables on pages measured in twips, keeps them for a
 * text dump and CSV export, and paints them for preview. Output is only taken between StartDoc and
 * EndDoc. For a table, StartTable and AddTable fix the columns from a format string, setTableCell
 * fills the rows, and EndTable places the table, splitting it over pages and emitting
 * newPageStarted for each new page. The helpers below build a table row by row, pull row numbers
 * out of the dump, render a page at 10 twips per pixel and look for dark pixels in an area.
 * Painted output is checked by sampling such areas, not by comparing whole images.
 */
#include "controls/PrintDocument.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The print document: measures, tables with their cell settings and borders, pagination with the
// new-page hook, overlays, limits against absurd input, CSV and what the pages look like.
class tst_PrintDocument : public QObject
{
    Q_OBJECT
private slots:
    void measures_data();
    void measures();
    void columnsFromFormat_data();
    void columnsFromFormat();
    void tableDump();
    void cellsBeyondColumnsAreDropped();
    void headerRepeatsOnEveryPageAndHookMovesTheStart();
    void headerOnlyOnFirstPageWithoutRepeat();
    void paragraphWrapsAndPaginates();
    void outputBeforeStartDocIsDropped();
    void overlayDrawsOnFinishedPage();
    void textWidthFollowsTheFont();
    void newPagesAreCapped();
    void absurdFontsAndMargins();
    void rowsAreCapped();
    void csv();
    void borderStylesAreDrawn_data();
    void borderStylesAreDrawn();
    void landscape();
    void pagingKeys();
};

namespace {

// A table as the report renderer builds one: format, header, then row by row.
void addTable(PrintDocument &vp,
              const QString &format,
              const QString &header,
              const QList<QStringList> &rows,
              int border = PrintDocument::tbBoxColumns)
{
    vp.StartTable();
    // Only the format and header matter here; the remaining arguments are passed as empty, unset,
    // zero and false.
    vp.AddTable(format, header, {}, std::nullopt, 0, false);
    // Every table built this way repeats its header on each page.
    vp.setTableCell(PrintDocument::tcRepeatHeader, 1);
    for (int r = 1; r <= rows.size(); ++r) {
        // The row count is raised to r before row r is written, because writes past the current
        // count are dropped.
        vp.setTableCell(PrintDocument::tcRows, r, 1, r);
        for (int c = 1; c <= rows[r - 1].size(); ++c)
            vp.setTableCell(PrintDocument::tcText, r, c, rows[r - 1][c - 1]);
    }
    // The default tbBoxColumns shows up in the dump as border=2.
    vp.setTableBorder(border);
    vp.EndTable();
}

QList<QStringList> numberedRows(int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString::number(i), u"Navn %1"_s.arg(i)});
    return rows;
}

// The row numbers the dump shows, in order, for all pages.
QList<int> dumpedRows(const QString &dump)
{
    QList<int> rows;
    for (const QString &line : dump.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(u"row "_s))
            rows.append(t.mid(4, t.indexOf(u':') - 4).section(u' ', 0, 0).toInt());
    }
    return rows;
}

QImage render(const PrintDocument &vp, int page)
{
    // 1 pixel = 10 twips.
    QImage image(int(vp.PageWidth() / 10), int(vp.PageHeight() / 10), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaling the painter to tenths lets paintPage draw in twips onto the smaller image.
    painter.scale(0.1, 0.1);
    vp.paintPage(painter, page);
    painter.end();
    return image;
}

bool hasInk(const QImage &image, const QRect &area)
{
    for (int y = std::max(0, area.top()); y <= area.bottom() && y < image.height(); ++y)
        for (int x = std::max(0, area.left()); x <= area.right() && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

} // namespace

void tst_PrintDocument::measures_data()
{
    QTest::addColumn<QString>("measure");
    QTest::addColumn<double>("twips");
    QTest::newRow("twips") << u"1500"_s << 1500.0;
    QTest::newRow("blanks") << u"  250  "_s << 250.0;
    // At 1440 twips per inch, 2 cm is 2 / 2.54 inches, about 1133.86 twips.
    QTest::newRow("cm mixed case") << u"2Cm"_s << 2 / 2.54 * 1440;
    QTest::newRow("mm") << u"25.4mm"_s << 1440.0;
    QTest::newRow("inch decimal") << u"1.5in"_s << 2160.0;
    // A point is 20 twips, so 10 pt gives 200; a space before the unit is accepted.
    QTest::newRow("points") << u"10 pt"_s << 200.0;
    QTest::newRow("tw") << u"77TW"_s << 77.0;
    QTest::newRow("decimal without integer") << u".5in"_s << 720.0;
    // Unreadable: the position stays where it was (123).
    QTest::newRow("unknown unit") << u"3ft"_s << 123.0;
    QTest::newRow("no number") << u"abc"_s << 123.0;
    // A comma is not read as a decimal point, so "1,5cm" is refused and the position stays at 123.
    QTest::newRow("decimal comma") << u"1,5cm"_s << 123.0;
    QTest::newRow("empty") << QString() << 123.0;
}

void tst_PrintDocument::measures()
{
    QFETCH(QString, measure);
    QFETCH(double, twips);
    PrintDocument vp;
    // The numeric overload sets a known position first, so a measure that cannot be read shows up
    // as 123, unchanged.
    vp.setCurrentY(123.0);
    vp.setCurrentY(measure);
    // The tolerance of 0.01 twips allows for rounding in the cm and mm conversions.
    QVERIFY2(qAbs(vp.CurrentY() - twips) < 0.01, qPrintable(QString::number(vp.CurrentY())));
}

void tst_PrintDocument::columnsFromFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("leftEdges"); // twips from the left margin, per column
    // Left edges are running sums of the widths: 0, then 1500, then 1500 + 2000 = 3500. The
    // alignment mark before each width is not part of the width.
    QTest::newRow("three aligned") << u"<1500|>2000|^800"_s << 3 << QList<int>{0, 1500, 3500};
    // 1 in is 1440 twips, so the second column starts at 1440.
    QTest::newRow("units") << u"<1in|>2.54cm"_s << 2 << QList<int>{0, 1440};
    QTest::newRow("unreadable width is an inch") << u"abc|1000"_s << 2 << QList<int>{0, 1440};
    QTest::newRow("empty: one column") << QString() << 1 << QList<int>{0};
    // Seventy widths of 100 are cut to 64 columns. The empty edge list means no cell is filled and
    // no ink is checked.
    QTest::newRow("no more than 64") << QStringList(70, u"100"_s).join(u'|') << 64 << QList<int>{};
}

void tst_PrintDocument::columnsFromFormat()
{
    QFETCH(QString, format);
    QFETCH(int, columns);
    QFETCH(QList<int>, leftEdges);
    PrintDocument vp;
    // The 400-twip left margin is added to every expected edge when converting to pixels.
    vp.setMarginLeft(400.0);
    vp.StartDoc();
    vp.StartTable();
    vp.AddTable(format, {}, {}, std::nullopt, 0, false);
    QCOMPARE(vp.TableCell(PrintDocument::tcCols).toInt(), columns);
    vp.setTableCell(PrintDocument::tcRows, 1, 1, 1);
    // Each cell's text is drawn right of its column's left edge (left-aligned cells).
    for (int c = 1; c <= leftEdges.size(); ++c)
        vp.setTableCell(PrintDocument::tcText, 1, c, u"W"_s);
    vp.setTableBorder(0);
    vp.EndTable();
    vp.EndDoc();
    const QImage page = render(vp, 1);
    for (qsizetype c = 0; c < leftEdges.size(); ++c) {
        // Left-aligned: ink within the first 500 twips of the column.
        if (c > 0 && format.section(u'|', int(c), int(c)).startsWith(u'>'))
            continue;
        // For column 3 of "three aligned", (400 + 3500) / 10 = 390 pixels; the area checked is 50
        // pixels (500 twips) wide and 200 pixels high.
        const int left = (400 + leftEdges[c]) / 10;
        QVERIFY2(hasInk(page, QRect(left, 0, 50, 200)), qPrintable(QString::number(c)));
    }
}

void tst_PrintDocument::tableDump()
{
    PrintDocument vp;
    vp.StartDoc();
    vp.StartTable();
    // There are three columns but only two header names, so the third header cell stays empty.
    vp.AddTable(u"<1500|>2000|^800"_s, u"Nr|Navn"_s, {}, std::nullopt, 0, false);
    vp.setTableCell(PrintDocument::tcRepeatHeader, 1);
    QCOMPARE(vp.TableCell(PrintDocument::tcCols).toInt(), 3);
    vp.setTableCell(PrintDocument::tcRows, 1, 1, 1);
    // Row 1 spans all three columns, yet its other two cells still appear, empty, in the dump.
    vp.setTableCell(PrintDocument::tcColSpan, 1, 1, 3);
    vp.setTableCell(PrintDocument::tcText, 1, 1, u"Gruppe"_s);
    vp.setTableCell(PrintDocument::tcRows, 2, 1, 2);
    vp.setTableCell(PrintDocument::tcText, 2, 1, u"1"_s);
    vp.setTableCell(PrintDocument::tcText, 2, 2, u"12,50"_s);
    // The range form sets bold from row 2, column 1 to row 2, column 3. Row 0 is the header, which
    // is made bold further down.
    vp.setTableCell(PrintDocument::tcFontBold, 2, 1, 2, 3, true);
    vp.setTableCell(PrintDocument::tcRows, 3, 1, 3);
    vp.setTableCell(PrintDocument::tcText, 3, 1, u"Sum"_s);
    vp.setTableCell(PrintDocument::tcRowRule, 3, 1, 1);
    vp.setTableCell(PrintDocument::tcFontBold, 0, 1, 0, 3, true);
    QCOMPARE(vp.TableCell(PrintDocument::tcRows).toInt(), 3);
    QCOMPARE(vp.TableCell(PrintDocument::tcText, 2, 2).toString(), u"12,50"_s);
    QCOMPARE(vp.TableCell(PrintDocument::tcFontBold, 2, 3).toBool(), true);
    QCOMPARE(vp.TableCell(PrintDocument::tcFontBold, 3, 1).toBool(), false);
    QCOMPARE(vp.TableCell(PrintDocument::tcColSpan, 1, 1).toInt(), 3);
    QCOMPARE(vp.TableCell(PrintDocument::tcRowRule, 3, 1).toInt(), 1);
    vp.setTableBorder(10);
    vp.EndTable();
    vp.EndDoc();

    // In the dump a bold cell is wrapped in asterisks, so an empty bold cell reads "**". A span
    // shows as {span 3}, and a row rule as "rule" after the row number.
    QCOMPARE(vp.dump(),
             u"document pages=1 orientation=0\n"
             "page 1\n"
             "  table 1 border=10 format=\"<1500|>2000|^800\" font=[Arial 10]\n"
             "    header: *Nr* | *Navn* | **\n"
             "    row 1: {span 3}Gruppe |  | \n"
             "    row 2: *1* | *12,50* | **\n"
             "    row 3 rule: Sum |  | \n"_s);
}

void tst_PrintDocument::cellsBeyondColumnsAreDropped()
{
    PrintDocument vp;
    vp.StartDoc();
    vp.StartTable();
    // The format gives two columns, so the third header name and the third and fourth cells have
    // nowhere to go.
    vp.AddTable(u"1000|1000"_s, u"A|B|C"_s, {}, std::nullopt, 0, false);
    vp.setTableCell(PrintDocument::tcRows, 1, 1, 1);
    for (int c = 1; c <= 4; ++c)
        vp.setTableCell(PrintDocument::tcText, 1, c, u"x%1"_s.arg(c));
    // Writing a row past the count changes nothing.
    vp.setTableCell(PrintDocument::tcText, 5, 1, u"lost"_s);
    // Reading a cell past the last column gives a null value, not an empty string.
    QVERIFY(vp.TableCell(PrintDocument::tcText, 1, 3).isNull());
    vp.EndTable();
    vp.EndDoc();
    QVERIFY(vp.dump().contains(u"    header: A | B\n    row 1: x1 | x2\n"_s));
    QVERIFY(!vp.dump().contains(u"lost"_s));
}

void tst_PrintDocument::headerRepeatsOnEveryPageAndHookMovesTheStart()
{
    PrintDocument vp;
    QList<int> started;
    // The hook records each new page number and moves the start position down to 3000 on that
    // page.
    connect(&vp, &PrintDocument::newPageStarted, this, [&](int page) {
        started.append(page);
        vp.setCurrentY(3000.0);
    });
    vp.StartDoc();
    vp.setCurrentY(1200.0);
    // 300 rows cannot fit on one page, so the table is split over several.
    addTable(vp, u"1000|3000"_s, u"Nr|Navn"_s, numberedRows(300));
    vp.EndDoc();

    QVERIFY(vp.PageCount() >= 3);
    // No signal comes for page 1, so the hook runs once for each later page, numbered 2 up to the
    // page count.
    QCOMPARE(started.size(), vp.PageCount() - 1);
    QCOMPARE(started.first(), 2);
    QCOMPARE(started.last(), vp.PageCount());
    // dump(true) adds each piece's position as @x,y.
    const QString dump = vp.dump(true);
    // Every row once, in order, across the pages.
    QList<int> expected;
    for (int i = 1; i <= 300; ++i)
        expected.append(i);
    QCOMPARE(dumpedRows(dump), expected);
    // Because the header repeats, each page's piece has exactly one header line.
    QCOMPARE(dump.count(u"    header: Nr | Navn"_s), vp.PageCount());
    // The first piece starts where the position was, every later one where the hook put it.
    QVERIFY(
        dump.contains(u"  table 1 border=2 format=\"1000|3000\" font=[Arial 10] @1440,1200\n"_s));
    QCOMPARE(dump.count(u"continued border=2 format=\"1000|3000\" font=[Arial 10] @1440,3000\n"_s),
             vp.PageCount() - 1);
}

void tst_PrintDocument::headerOnlyOnFirstPageWithoutRepeat()
{
    PrintDocument vp;
    vp.StartDoc();
    vp.StartTable();
    vp.AddTable(u"2000"_s, u"Nr"_s, {}, std::nullopt, 0, false);
    for (int r = 1; r <= 200; ++r) {
        vp.setTableCell(PrintDocument::tcRows, r, 1, r);
        vp.setTableCell(PrintDocument::tcText, r, 1, QString::number(r));
    }
    vp.EndTable();
    vp.EndDoc();
    QVERIFY(vp.PageCount() >= 2);
    // Without tcRepeatHeader, the header appears only once, even though the rows run over two or
    // more pages.
    QCOMPARE(vp.dump().count(u"header: Nr"_s), 1);
}

void tst_PrintDocument::paragraphWrapsAndPaginates()
{
    PrintDocument vp;
    vp.StartDoc();
    vp.setFontSize(12);
    const QString longText = QStringList(200, u"ordet"_s).join(u' ');
    vp.Paragraph(longText);
    const double afterLong = vp.CurrentY();
    // After a paragraph the position returns to the left margin.
    QCOMPARE(vp.CurrentX(), vp.MarginLeft());
    vp.Paragraph(u"kort"_s);
    // The short paragraph takes one line, so the Y difference it leaves is one line height. 12
    // points is 240 twips, inside the 200 to 400 window.
    const double line = vp.CurrentY() - afterLong;
    QVERIFY(line > 200 && line < 400); // about one 12-point line
    // The long text took several lines.
    QVERIFY(afterLong - 1440 > 3 * line);

    // Lines past the bottom margin go on new pages.
    for (int i = 0; i < 200; ++i)
        vp.Paragraph(u"linje %1"_s.arg(i));
    vp.EndDoc();
    QVERIFY(vp.PageCount() >= 3);
    QVERIFY(vp.dump().contains(u"  text [Arial 12] \"linje 199\"\n"_s));
    // Nothing below the bottom margin.
    const QImage last = render(vp, 1);
    QVERIFY(!hasInk(
        last, QRect(0, int(vp.PageHeight() - vp.MarginBottom()) / 10 + 2, last.width(), 140)));
}

void tst_PrintDocument::outputBeforeStartDocIsDropped()
{
    PrintDocument vp;
    // Before StartDoc, both the paragraph and the table are dropped, and no page exists.
    vp.Paragraph(u"for tidlig"_s);
    addTable(vp, u"1000"_s, u"A"_s, {{u"x"_s}});
    QCOMPARE(vp.PageCount(), 0);
    vp.StartDoc();
    vp.Paragraph(u"med"_s);
    vp.EndDoc();
    // Output after EndDoc is dropped as well.
    vp.Paragraph(u"for sent"_s);
    QCOMPARE(vp.dump(), u"document pages=1 orientation=0\npage 1\n  text [Arial 10] \"med\"\n"_s);
    // With no table in the document, the CSV holds only the same three leading bytes that the csv
    // test expects at its head.
    QCOMPARE(vp.toCsv(), QByteArray("\xEF\xBB\xBF"));
}

void tst_PrintDocument::overlayDrawsOnFinishedPage()
{
    PrintDocument vp;
    vp.StartDoc();
    vp.Paragraph(u"side en"_s);
    vp.NewPage();
    vp.Paragraph(u"side to"_s);
    vp.EndDoc();
    QCOMPARE(vp.PageCount(), 2);

    // An overlay reopens a finished page to draw on it. The page count stays 2, and the overlay
    // text follows that page's own text in the dump.
    vp.StartOverlay(2);
    vp.setCurrentX(400.0);
    vp.setCurrentY(900.0);
    vp.setFontName(u"Arial"_s);
    vp.setFontSize(8);
    vp.setFontBold(true);
    vp.Paragraph(u"Side 2/2"_s);
    vp.EndOverlay();
    // An overlay on a page that does not exist adds no page and no line to the dump.
    vp.StartOverlay(7); // no such page: nowhere
    vp.Paragraph(u"borte"_s);
    vp.EndOverlay();

    QCOMPARE(vp.PageCount(), 2);
    QCOMPARE(vp.dump(true),
             u"document pages=2 orientation=0\n"
             "page 1\n"
             "  text [Arial 10] @1440,1440 \"side en\"\n"
             "page 2\n"
             "  text [Arial 10] @1440,1440 \"side to\"\n"
             "  text [Arial 8 bold] @400,900 \"Side 2/2\"\n"_s);
    // The overlay position 400,900 twips is pixel 40,90; page 2 must have ink there and page 1
    // must not.
    QVERIFY(hasInk(render(vp, 2), QRect(40, 90, 60, 15)));
    QVERIFY(!hasInk(render(vp, 1), QRect(40, 90, 60, 15)));
}

void tst_PrintDocument::textWidthFollowsTheFont()
{
    PrintDocument vp;
    vp.setFontSize(10);
    const double ten = vp.TextWidth(u"Skrevet ut"_s);
    vp.setFontSize(20);
    const double twenty = vp.TextWidth(u"Skrevet ut"_s);
    // 10-point text of this length must measure between 500 and 2000 twips.
    QVERIFY(ten > 500 && ten < 2000);
    // Doubling the font size roughly doubles the width, within 10 percent.
    QVERIFY(qAbs(twenty - 2 * ten) < ten * 0.1);
    vp.setFontBold(true);
    QVERIFY(vp.TextWidth(u"Skrevet ut"_s) > twenty);
    QCOMPARE(vp.TextWidth(QString()), 0.0);
    // A size of 0 is kept as given and measured at one point.
    vp.setFontSize(0);
    QCOMPARE(vp.FontSize(), 0.0);
    QVERIFY(vp.TextWidth(u"Skrevet ut"_s) > 0);
}

void tst_PrintDocument::newPagesAreCapped()
{
    PrintDocument vp;
    int started = 0;
    connect(&vp, &PrintDocument::newPageStarted, this, [&] { ++started; });
    vp.StartDoc();
    // Of the 100000 requests, only enough to reach MaxPages pages take effect.
    for (int i = 0; i < 100000; ++i)
        vp.NewPage();
    // Text written after the cap is dropped; it is not placed on a page past the cap.
    vp.Paragraph(u"etter grensen"_s);
    vp.EndDoc();
    QCOMPARE(vp.PageCount(), PrintDocument::MaxPages);
    QCOMPARE(started, PrintDocument::MaxPages - 1);
    QVERIFY(!vp.dump().contains(u"etter grensen"_s));
}

void tst_PrintDocument::absurdFontsAndMargins()
{
    PrintDocument vp;
    // A left margin of 1e9 twips, a right margin of 99999 cm and a negative bottom margin are all
    // impossible on a real page.
    vp.setMarginLeft(1e9);
    vp.setMarginRight(u"99999cm"_s);
    vp.setMarginBottom(-50.0);
    vp.StartDoc();
    vp.setFontSize(1e7);
    // Even at 1e7 points, a W must measure narrower than the page.
    QVERIFY(vp.TextWidth(u"W"_s) < vp.PageWidth());
    vp.Paragraph(QString(100000, u'x'));
    vp.setFontSize(8);
    addTable(vp, u"30cm|99999cm"_s, u"A|B"_s, {{u"a"_s, u"b"_s}});
    // A Y of 1e12 twips must not make the document run to 100 pages or more.
    vp.setCurrentY(1e12);
    vp.Paragraph(u"langt nede"_s);
    vp.EndDoc();
    QVERIFY(vp.PageCount() >= 1);
    QVERIFY(vp.PageCount() < 100);
    // The table is still drawn somewhere on the paper.
    bool found = false;
    for (int p = 1; p <= vp.PageCount(); ++p)
        found = found || vp.dump().contains(u"row 1: a | b"_s);
    QVERIFY(found);
    // Rendering the last page only has to finish; the image itself is not inspected.
    QImage image = render(vp, vp.PageCount());
    Q_UNUSED(image);
}

void tst_PrintDocument::rowsAreCapped()
{
    PrintDocument vp;
    vp.StartDoc();
    vp.StartTable();
    vp.AddTable(u"1000"_s, {}, {}, std::nullopt, 0, false);
    // A count of two billion is cut to MaxRows, and the negative count that follows becomes 0.
    vp.setTableCell(PrintDocument::tcRows, 0, 1, 2'000'000'000);
    QCOMPARE(vp.TableCell(PrintDocument::tcRows).toInt(), PrintDocument::MaxRows);
    vp.setTableCell(PrintDocument::tcRows, 0, 1, -5);
    QCOMPARE(vp.TableCell(PrintDocument::tcRows).toInt(), 0);
    // A cell keeps no more than MaxTextLength characters.
    vp.setTableCell(PrintDocument::tcRows, 0, 1, 1);
    vp.setTableCell(PrintDocument::tcText, 1, 1, QString(100000, u'x'));
    QCOMPARE(vp.TableCell(PrintDocument::tcText, 1, 1).toString().size(),
             PrintDocument::MaxTextLength);
    vp.EndTable();
}

void tst_PrintDocument::csv()
{
    PrintDocument vp;
    vp.StartDoc();
    addTable(vp,
             u"<1000|>1000|1000"_s,
             u"Navn|Beløp"_s,
             {{u"Ås; Øst"_s, u"12,50"_s, u"sa \"hei\""_s}, {u"to\nlinjer"_s, u"-3,00"_s}});
    vp.Paragraph(u"ikke en tabell"_s);
    // This second table has no header and one column. Only tables go into the CSV; the paragraph
    // between them does not.
    addTable(vp, u"30Cm"_s, {}, {{u"Sum"_s}});
    vp.EndDoc();
    // Fields are separated by ';' and rows end in "\r\n". A field containing ';', a quote or a
    // newline is quoted with inner quotes doubled; a comma alone does not trigger quoting. Short
    // rows end with an empty field, and an empty line separates the two tables.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Navn;Bel\xC3\xB8p;\r\n"
                                "\"\xC3\x85s; \xC3\x98st\";12,50;\"sa \"\"hei\"\"\"\r\n"
                                "\"to\nlinjer\";-3,00;\r\n"
                                "\r\n"
                                "Sum\r\n";
    QCOMPARE(vp.toCsv(), expected);
}

void tst_PrintDocument::borderStylesAreDrawn_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("sides");
    QTest::newRow("0 none") << 0 << false << false;
    // 2 is tbBoxColumns, the default that addTable passes.
    QTest::newRow("2 box and columns") << 2 << true << true;
    QTest::newRow("10 without top") << 10 << false << true;
}

void tst_PrintDocument::borderStylesAreDrawn()
{
    QFETCH(int, border);
    QFETCH(bool, top);
    QFETCH(bool, sides);
    PrintDocument vp;
    vp.setMarginLeft(400.0);
    vp.StartDoc();
    // The table starts at Y 3000, so its top edge falls on pixel row 300.
    vp.setCurrentY(3000.0);
    // Empty cells, so that only lines can put ink on the page.
    addTable(vp, u"2000|2000"_s, {}, {{QString(), QString()}, {QString(), QString()}}, border);
    vp.EndDoc();
    const QImage page = render(vp, 1);
    // Top edge: y 3000 between the columns' left edges; sides: x 400, 2400, 4400 half-way down.
    QCOMPARE(hasInk(page, QRect(60, 299, 100, 3)), top);
    // Sides are sampled at pixel rows 310 to 314 (3100 to 3149 twips), inside the rows. The x
    // ranges 39 to 41, 239 to 241 and 439 to 441 straddle 400, 2400 and 4400 twips.
    QCOMPARE(hasInk(page, QRect(39, 310, 3, 5)), sides);
    QCOMPARE(hasInk(page, QRect(239, 310, 3, 5)), sides);
    QCOMPARE(hasInk(page, QRect(439, 310, 3, 5)), sides);
    // Nothing may be drawn to the right of the last column line, from pixel 460 on, for any border
    // style.
    QVERIFY(!hasInk(page, QRect(460, 290, 100, 100)));
}

void tst_PrintDocument::landscape()
{
    PrintDocument vp;
    // Setting orientation 1 before StartDoc makes the page wider than it is high.
    vp.setOrientation(1);
    QVERIFY(vp.PageWidth() > vp.PageHeight());
    vp.StartDoc();
    vp.setOrientation(0); // too late for this document
    QVERIFY(vp.PageWidth() > vp.PageHeight());
    vp.Paragraph(u"x"_s);
    vp.EndDoc();
    QVERIFY(vp.dump().startsWith(u"document pages=1 orientation=1\n"_s));
}

void tst_PrintDocument::pagingKeys()
{
    PrintDocument vp;
    // The document is also a widget that previews one page at a time. It must be shown and exposed
    // before keys reach it.
    vp.resize(600, 400);
    vp.StartDoc();
    vp.NewPage();
    vp.NewPage();
    vp.EndDoc();
    vp.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vp));
    QCOMPARE(vp.previewPage(), 1);
    QSignalSpy changed(&vp, &PrintDocument::previewPageChanged);
    QTest::keyClick(&vp, Qt::Key_PageDown);
    QTest::keyClick(&vp, Qt::Key_PageDown);
    // Two PageDowns reach page 3, and the third finds no page 4, so it neither moves nor signals.
    // The three signals therefore carry 2, 3 and, after Home, 1.
    QTest::keyClick(&vp, Qt::Key_PageDown); // no page 4
    QCOMPARE(vp.previewPage(), 3);
    QTest::keyClick(&vp, Qt::Key_Home);
    QCOMPARE(vp.previewPage(), 1);
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);
    QCOMPARE(changed.at(2).at(0).toInt(), 1);
}

QTEST_MAIN(tst_PrintDocument)
#include "tst_PrintDocument.moc"
