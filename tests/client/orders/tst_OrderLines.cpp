/*
 * Tests the order grid's rules that need no server: the column layout from SetupGrid, which cells
 * may be edited, where NormalizeCell moves the cursor, how InsertGridRow opens a line and pushes
 * the lines below it down, how Enter moves the cursor, and which lines count as refused. Each test
 * builds its own Grid, mostly through fill(). The global gCompanyID changes the rules: company
 * 3018 also opens the price column.
 */
#include "controls/Grid.h"
#include "orders/OrderLines.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QHeaderView>
#include <QTest>

using namespace Qt::StringLiterals;

// The rules of the order lines that need no server: which cells may be edited, where the cursor
// may rest, and how a line is opened in the middle of the order.
class tst_OrderLines : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void shape();
    void canEditCell_data();
    void canEditCell();
    void normalizeCell_data();
    void normalizeCell();
    void normalizeScrollsNearTheBottom();
    void insertMovesTheLinesBelowDown();
    void enterNavigation_data();
    void enterNavigation();
    void refusedLine_data();
    void refusedLine();
};

namespace {

// A grid with a merchandise line, a choice line, a free-text line, a line whose typed number was
// refused, and the entry line.
void fill(Grid &grid)
{
    // SetupGrid gives two rows; six rows make header row 0, the four filled lines in rows 1 to 4
    // and an empty entry line at row 5.
    SetupGrid(grid);
    grid.setRows(6);
    // Columns are filled from column 1 on; the refused line sets only its number, so all its other
    // cells stay empty.
    const QStringList lines[] = {
        {u"12"_s, u"S"_s, u"Margherita"_s, u"159"_s, u"0"_s, u"1"_s, u"159"_s, u"F"_s, u"T"_s,
         u"1"_s, u"7"_s, u"159"_s, u"129"_s, u"179"_s, u"149"_s, u"139"_s},
        {u"$1"_s, {}, u"Ekstra ost"_s, u"0"_s, u"0"_s, u"0"_s, {}, u"F"_s, u"F"_s, u"-1"_s,
         u"-1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
        {u"*"_s, {}, u"Ring på"_s, u"0"_s, u"0"_s, u"0"_s, {}, u"F"_s, u"F"_s, u"-1"_s, u"-1"_s,
         u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
        {u"XYZ"_s},
    };
    // Shifted by one in both directions, because row 0 is the header and column 0 is hidden.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < lines[r].size(); ++c)
            grid.setTextMatrix(r + 1, c + 1, lines[r][c]);
    }
}

} // namespace

void tst_OrderLines::init()
{
    ResetState();
    // The default company; rows that test company 3018 set it themselves.
    gCompanyID = u"1000"_s;
}

void tst_OrderLines::shape()
{
    Grid grid;
    SetupGrid(grid);
    // Seventeen columns: hidden column 0, the seven visible columns 1 to 7, and hidden columns 8
    // to 16.
    QCOMPARE(grid.cols(), 17);
    QCOMPARE(grid.rows(), 2);
    const QStringList headers{u"Varenr"_s, u"Str"_s, u"Navn"_s, u"Pris"_s,
                              u"R%"_s,     u"Ant"_s, u"Sum"_s};
    for (int c = 1; c <= 7; ++c) {
        QCOMPARE(grid.textMatrix(0, c), headers[c - 1]);
        QVERIFY(!grid.colHidden(c));
    }
    for (int c : {0, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        QVERIFY2(grid.colHidden(c), qPrintable(QString::number(c)));
    QCOMPARE(grid.colEditMask(1), u"&&&&&"_s);
    QCOMPARE(grid.colEditMask(3), QString(30, u'&'));
    QCOMPARE(grid.colEditMask(4), u"###"_s);
    QCOMPARE(grid.colEditMask(5), u"###"_s);
    QCOMPARE(grid.colEditMask(6), QString());
    QCOMPARE(grid.colAlignment(6), Qt::AlignRight | Qt::AlignVCenter);
    // The name column's width is within 30 twips of 4000.
    QVERIFY(qAbs(grid.colWidthTwips(3) - 4000) < 30);
    QVERIFY(grid.horizontalHeader()->stretchLastSection());
}

void tst_OrderLines::canEditCell_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("editable");
    // For company 1000 a merchandise line opens the number, discount and quantity columns; company
    // 3018 adds price column 4 on every kind of line, even a choice line.
    QTest::newRow("merchandise line") << u"1000"_s << 1 << QList<int>{1, 5, 6};
    QTest::newRow("choice line") << u"1000"_s << 2 << QList<int>{};
    QTest::newRow("free text") << u"1000"_s << 3 << QList<int>{3};
    QTest::newRow("entry line") << u"1000"_s << 5 << QList<int>{1, 5, 6};
    QTest::newRow("3018 merchandise line") << u"3018"_s << 1 << QList<int>{1, 4, 5, 6};
    QTest::newRow("3018 choice line") << u"3018"_s << 2 << QList<int>{4};
    QTest::newRow("3018 free text") << u"3018"_s << 3 << QList<int>{3, 4};
}

void tst_OrderLines::canEditCell()
{
    QFETCH(QString, company);
    QFETCH(int, row);
    QFETCH(QList<int>, editable);
    gCompanyID = company;
    Grid grid;
    fill(grid);
    QList<int> found;
    // Only the visible columns 1 to 7 are asked about.
    for (int c = 1; c <= 7; ++c) {
        if (CanEditCell(grid, row, c))
            found << c;
    }
    QCOMPARE(found, editable);
}

void tst_OrderLines::normalizeCell_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("expectedCol");
    // On choice and free-text lines every column lands on the name column 3; on the entry line
    // every column lands on column 1.
    for (int c = 1; c <= 7; ++c) {
        QTest::addRow("choice line, column %d", c) << u"1000"_s << 2 << c << 3;
        QTest::addRow("free text, column %d", c) << u"1000"_s << 3 << c << 3;
        QTest::addRow("entry line, column %d", c) << u"1000"_s << 5 << c << 1;
    }
    // On a merchandise line columns 1 to 5 land on discount column 5, and columns 6 and 7 land on
    // quantity column 6.
    const int merchandise[][2] = {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 6}, {7, 6}};
    for (const auto &[from, to] : merchandise)
        QTest::addRow("merchandise line, column %d", from) << u"1000"_s << 1 << from << to;
    QTest::newRow("3018 price stays") << u"3018"_s << 1 << 4 << 4;
    // The refused line keeps the cursor where it is, so the number can be corrected.
    QTest::newRow("refused number stays for correction") << u"1000"_s << 4 << 1 << 1;
    QTest::newRow("refused number, other column") << u"1000"_s << 4 << 6 << 6;
}

void tst_OrderLines::normalizeCell()
{
    QFETCH(QString, company);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, expectedCol);
    gCompanyID = company;
    Grid grid;
    fill(grid);
    grid.setCurrentCell(row, col);
    NormalizeCell(grid);
    QCOMPARE(grid.row(), row);
    QCOMPARE(grid.col(), expectedCol);
}

void tst_OrderLines::normalizeScrollsNearTheBottom()
{
    Grid grid;
    SetupGrid(grid);
    grid.setRows(30);
    // A 120-pixel-high grid of 30 rows, so that row 9 is near the bottom of the view and
    // NormalizeCell scrolls the top row from 1 to 2.
    grid.resize(400, 120);
    grid.setTopRow(1);
    grid.setCurrentCell(9, 1);
    NormalizeCell(grid);
    QCOMPARE(grid.topRow(), 2);
    // On the header row (cursor parked) nothing moves.
    grid.setCurrentCell(9, 6);
    // Only the row is moved to the header, so column 6 set above must survive NormalizeCell.
    grid.setRow(0);
    NormalizeCell(grid);
    QCOMPARE(grid.row(), 0);
    QCOMPARE(grid.col(), 6);
}

void tst_OrderLines::insertMovesTheLinesBelowDown()
{
    Grid grid;
    fill(grid);
    // Marks row 2's sum: afterwards the new blank row 2 shows "old sum" while the moved line, now
    // row 3, has an empty sum.
    grid.setTextMatrix(2, 7, u"old sum"_s);
    grid.setCurrentCell(2, 3);
    InsertGridRow(grid);
    // One row more: 6 becomes 7.
    QCOMPARE(grid.rows(), 7);
    QStringList blank;
    // Joins columns 1 to 16 of the new row: empty number, size and name, zeros in the numeric
    // columns and F in both flag columns.
    for (int c = 1; c < 17; ++c)
        blank << grid.textMatrix(2, c);
    QCOMPARE(blank.join(u'|'), u"|||0|0|0|old sum|F|F|0|0|0|0|0|0|0"_s);
    QCOMPARE(grid.textMatrix(3, 1), u"$1"_s);
    QCOMPARE(grid.textMatrix(3, 3), u"Ekstra ost"_s);
    QCOMPARE(grid.textMatrix(3, 7), QString()); // the sum is rewritten by the next totals run
    QCOMPARE(grid.textMatrix(4, 1), u"*"_s);
    QCOMPARE(grid.textMatrix(5, 1), u"XYZ"_s);
    QCOMPARE(grid.textMatrix(6, 1), QString());
    // The line above the insertion point is untouched.
    QCOMPARE(grid.textMatrix(1, 1), u"12"_s);
}

void tst_OrderLines::enterNavigation_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("expectedCol");
    QTest::newRow("discount to quantity") << 5 << 1 << 6;
    QTest::newRow("quantity to the entry line") << 6 << 5 << 1;
    QTest::newRow("3018 price stays") << 4 << 1 << 4;
}

void tst_OrderLines::enterNavigation()
{
    QFETCH(int, col);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedCol);
    // Every row runs with company 3018, which lets the cursor stay on the price column.
    gCompanyID = u"3018"_s;
    Grid grid;
    fill(grid);
    grid.setCurrentCell(1, col);
    EnterNavigation(grid);
    NormalizeCell(grid);
    QCOMPARE(grid.row(), expectedRow);
    QCOMPARE(grid.col(), expectedCol);
}

void tst_OrderLines::refusedLine_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("refused");
    QTest::newRow("merchandise") << 1 << false;
    QTest::newRow("choice") << 2 << false;
    QTest::newRow("free text") << 3 << false;
    QTest::newRow("typed and refused") << 4 << true;
    QTest::newRow("entry line") << 5 << false;
}

void tst_OrderLines::refusedLine()
{
    QFETCH(int, row);
    QFETCH(bool, refused);
    Grid grid;
    fill(grid);
    // Only row 4, whose number "XYZ" was refused, counts as refused.
    QCOMPARE(IsRefusedLine(grid, row), refused);
    // A refused number typed on a line opened with Insert (keys 0) is refused as well.
    grid.setCurrentCell(1, 1);
    // Inserting at row 1 pushes the merchandise line down; the blank row 1 then gets the number
    // "QQ".
    InsertGridRow(grid);
    grid.setTextMatrix(1, 1, u"QQ"_s);
    QVERIFY(IsRefusedLine(grid, 1));
}

QTEST_MAIN(tst_OrderLines)
#include "tst_OrderLines.moc"
