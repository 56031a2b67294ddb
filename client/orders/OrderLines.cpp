/*
 * Drives the order window's line grid. SetupGrid lays out the visible columns and hides the price,
 * flag and key columns. The navigation functions keep the cursor on the cells a line allows, and
 * AfterCellEdit turns each finished cell into grid changes, including the merchandise lookup with
 * its size and choice windows. Lines are plain text cells, and LineFromGrid and ShowLine convert
 * between a row and an OrderValueLine. TrackGridLines mirrors model changes into
 * window.order.Lines unless the window is showing an order. Row 0 is the header, and the last row
 * is kept as the empty entry line.
 */
#include "OrderLines.h"

#include "MercLookup.h"
#include "Orders.h"
#include "frmOrders.h"
#include "frmXSelMercCh.h"
#include "frmXSelSize.h"

#include "common/Messages.h"
#include "controls/Grid.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/OrderPrices.h"
#include "core/OrderValue.h"
#include "core/TextConversions.h"
#include "dialogs/RegisterDialog.h"
#include "records/C_MERC.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;
using namespace OrderCol;

namespace {

// Only for this one company ID can the Price cell be typed into and kept; CanEditCell,
// NormalizeCell and AfterCellEdit all ask this.
bool pricesByHand()
{
    return gCompanyID == u"3018";
}

// The number column tells what a row is: empty, a marker (*, $1, $2), or a merchandise number.
QString kind(const Grid &grid, int row)
{
    return grid.textMatrix(row, MercNo).trimmed();
}

// The last grid row. Right after SetupGrid's setRows(2) that is row 1, the first entry line.
int lastRow(const Grid &grid)
{
    return grid.rows() - 1;
}

// Used after modal windows and row changes, so pending events are handled before the next grid
// step reads the grid.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// The prices of one size of a merchandise into the hidden columns; the price in use is chosen by
// the next totals run.
void writePrices(
    Grid &grid, int row, double day, double promo, double night, double morning, double takeout)
{
    grid.setTextMatrix(row, Price, u"0"_s);
    // Each price is written by GridAmountText, the same form LineFromGrid parses back with
    // ParseDecimal.
    grid.setTextMatrix(row, DayPrice, GridAmountText(day));
    grid.setTextMatrix(row, PromoPrice, GridAmountText(promo));
    grid.setTextMatrix(row, NightPrice, GridAmountText(night));
    grid.setTextMatrix(row, MorningPrice, GridAmountText(morning));
    grid.setTextMatrix(row, TakeoutPrice, GridAmountText(takeout));
}

// Asks for one of the merchandise's choice lists; the chosen text, empty when cancelled.
QString askChoice(const C_MERC &merc, short list)
{
    // The picker reads its inputs and writes its answer through these shared Dlg globals.
    // DlgChosenText is cleared first so that a cancelled picker leaves it empty instead of
    // returning an earlier choice.
    DlgChoiceList = list;
    DlgMercKey = merc.NUMKEY();
    DlgMercName = merc.NAME();
    DlgChosenText.clear();
    openModally<frmXSelMercCh>();
    letEventsRun();
    return DlgChosenText;
}

// The choice line goes directly below the merchandise line; the cursor comes back to its
// quantity.
void addChoiceLine(Grid &grid, int row, const QString &text)
{
    // Moving to row + 1 first makes InsertGridRow, which inserts at the current row, put the new
    // line directly below the merchandise.
    grid.setCurrentCell(row + 1, grid.col());
    letEventsRun();
    InsertGridRow(grid);
    letEventsRun();
    // The inserted blank row is then overwritten as a marker line holding the choice text in Name.
    MakeMarkerLine(grid, row + 1, u"$1"_s, text);
    grid.setCurrentCell(row, Qty);
    letEventsRun();
}

void enterMercNumber(frmOrders &window, int r)
{
    Grid &grid = *window.fgMerc;
    const QString t = ToParamText(grid.textMatrix(r, MercNo).trimmed().toUpper().trimmed());
    // An empty cell leaves the row as it is.
    if (t.isEmpty())
        return;
    if (IsChoiceMarker(t)) {
        // Markers are the program's own; they cannot be typed.
        grid.setTextMatrix(r, MercNo, QString());
        return;
    }
    // A typed * becomes a free-text line. The cursor moves to Name, and a new entry row is added
    // when this was the last row.
    if (t == u"*") {
        MakeMarkerLine(grid, r, u"*"_s, QString());
        if (r == lastRow(grid))
            grid.addRow();
        grid.setCol(Name);
        return;
    }

    // Failed and None are handled apart because only None means the merchandise is unknown; after
    // Failed the typed number stays in the cell.
    const MercKeyLookup found = FindMercKey(t);
    if (found.outcome == MercKeyLookup::Failed)
        return; // the operator has been told; nothing is known about the number
    if (found.outcome == MercKeyLookup::None) {
        ShowError(u"Ugyldig varenr"_s);
        return;
    }
    const double key = found.key;

    C_MERC merc;
    // The error is shown only when the last exchange was answered. In either case the row is left
    // as typed.
    if (merc.GetRecord(key) != Record::Fetch::Fetched) {
        if (lastExchange() == Exchange::Answered)
            ShowError(u"Ugyldig varenr"_s);
        return;
    }

    // Size.
    if (merc.PRICESMALL() == 0) {
        // A merchandise with a small price of 0 has one size: its normal prices are used, and Size
        // is not written.
        writePrices(grid,
                    r,
                    merc.PRICE(),
                    merc.PROMOPRICE(),
                    merc.NIGHTPRICE(),
                    merc.MORNINGPRICE(),
                    merc.TOPRICE());
    } else {
        DlgMercName = merc.NAME();
        DlgSize = 0;
        openModally<frmXSelSize>();
        letEventsRun();
        // 0 is the value set just before the window opened, so it means the window closed without
        // a size; the typed number is cleared.
        if (DlgSize == 0) {
            grid.setTextMatrix(r, MercNo, QString());
            return;
        }
        if (DlgSize == 1) {
            grid.setTextMatrix(r, Size, u"S"_s);
            writePrices(grid,
                        r,
                        merc.PRICE(),
                        merc.PROMOPRICE(),
                        merc.NIGHTPRICE(),
                        merc.MORNINGPRICE(),
                        merc.TOPRICE());
        } else {
            grid.setTextMatrix(r, Size, u"M"_s);
            writePrices(grid,
                        r,
                        merc.PRICESMALL(),
                        merc.PROMOPRICESMALL(),
                        merc.NIGHTPRICESMALL(),
                        merc.MORNINGPRICESMALL(),
                        merc.TOPRICESMALL());
        }
    }

    // Choices; a cancelled one undoes the line.
    QString choice1, choice2;
    // undo empties the number cell, so kind() sees an empty row and NormalizeCell sends the cursor
    // back to the number column.
    const auto undo = [&] {
        grid.setTextMatrix(r, MercNo, QString());
        grid.setTextMatrix(r, Size, QString());
        grid.setTextMatrix(r, Price, QString());
    };
    // The flags are compared with "T"; any other value means the merchandise has no such list.
    if (merc.HASMERCCH1() == u"T") {
        choice1 = askChoice(merc, 1);
        if (choice1.isEmpty())
            return undo();
    }
    if (merc.HASMERCCH2() == u"T") {
        choice2 = askChoice(merc, 2);
        if (choice2.isEmpty())
            return undo();
    }

    // The row is filled in only after both choices are settled: quantity 1, discount 0, the tax
    // and discount flags as stored on the merchandise, and both keys. A non-zero MercKey keeps
    // IsRefusedLine from counting the row as refused.
    grid.setTextMatrix(r, MercNo, merc.ID());
    grid.setTextMatrix(r, Name, merc.NAME());
    grid.setTextMatrix(r, LineDisc, u"0"_s);
    grid.setTextMatrix(r, Qty, u"1"_s);
    grid.setTextMatrix(r, HalfTax, merc.HALFTAX());
    grid.setTextMatrix(r, Discountable, merc.DISCOUNT());
    grid.setTextMatrix(r, MGroupKey, GeneralNumberText(merc.MGROUPKEY()));
    grid.setTextMatrix(r, MercKey, GeneralNumberText(merc.NUMKEY()));
    RecalcTotals(window);

    if (r == lastRow(grid))
        grid.addRow();
    grid.setCurrentCell(r, Qty);
    // Each choice line goes right below the merchandise: choice 1 ends up first.
    if (!choice2.isEmpty())
        addChoiceLine(grid, r, choice2);
    // With r = 3, choice 2 is inserted at row 4 first; choice 1 is then inserted at row 4 and
    // pushes choice 2 to row 5.
    if (!choice1.isEmpty())
        addChoiceLine(grid, r, choice1);
}

// The number at the start of a typed cell; none gives 0.
double typedNumber(const QString &text)
{
    return LeadingNumber(text);
}

} // namespace

void SetupGrid(Grid &grid)
{
    struct Column
    {
        QString header;
        int twips;
        Qt::Alignment alignment;
        QString mask;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Indexed by column number. Entry 0 stands for column 0, and columns after Sum need no entry
    // because the loop hides them before reading the array.
    const Column columns[] = {
        {},
        {u"Varenr"_s, 800, left, QString(5, u'&')},
        {u"Str"_s, 400, left, {}},
        {u"Navn"_s, 4000, left, QString(30, u'&')},
        {u"Pris"_s, 1000, right, u"###"_s},
        {u"R%"_s, 700, right, u"###"_s},
        {u"Ant"_s, 700, right, {}},
        {u"Sum"_s, 1000, right, {}},
    };
    grid.setCols(Count);
    // The header plus one empty entry line.
    grid.setRows(2);
    grid.setEditable(true);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < Count; ++c) {
        // Column 0 and every column after Sum are hidden; the columns after Sum hold the prices,
        // flags and keys that only code reads.
        if (c == 0 || c > Sum) {
            grid.setColHidden(c, true);
            continue;
        }
        const Column &column = columns[c];
        grid.setTextMatrix(0, c, column.header);
        grid.setColWidthTwips(c, column.twips);
        grid.setColAlignment(c, column.alignment);
        grid.setColEditMask(c, column.mask);
    }
    // The cursor starts on the first line's number cell.
    grid.setCurrentCell(1, MercNo);
}

// Return and Enter both give kGridKeyEnter, and Insert and Delete get fixed codes. Any other key
// below 0x10000 passes through as its Qt value. Keys at or above 0x10000, which include Qt's
// special keys, give 0.
short GridKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kGridKeyEnter;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return qtKey < 0x10000 ? static_cast<short>(qtKey) : 0;
    }
}

// Only the exact marker texts count, as MakeMarkerLine writes them into the number column.
bool IsChoiceMarker(const QString &mercNo)
{
    return mercNo == u"$1" || mercNo == u"$2";
}

bool IsLineMarker(const QString &mercNo)
{
    return IsChoiceMarker(mercNo) || mercNo == u"*";
}

// A row with a number but a merchandise key of 0 is refused, as happens when enterMercNumber
// stopped before filling in the key.
bool IsRefusedLine(const Grid &grid, int row)
{
    const QString m = kind(grid, row);
    return !m.isEmpty() && !IsLineMarker(m)
           && ParseDecimal(grid.textMatrix(row, MercKey), kAllDecimals) == 0;
}

bool CanEditCell(const Grid &grid, int row, int col)
{
    // The hand-price rule is checked first, so for that company even marker lines have an editable
    // Price.
    if (col == Price && pricesByHand())
        return true;
    const QString m = kind(grid, row);
    if (m == u"*")
        return col == Name;
    if (IsChoiceMarker(m))
        return false;
    // On a normal or empty row, only the number, discount and quantity can be typed into.
    return col == MercNo || col == LineDisc || col == Qty;
}

void NormalizeCell(Grid &grid)
{
    const int row = grid.row();
    if (row < 1)
        return; // parked on the header while another control has the focus
    // When the row is 8 or more below topRow, the view scrolls down one row. For example, topRow 1
    // and row 9 make topRow 2.
    if (row >= grid.topRow() + 8)
        grid.setTopRow(grid.topRow() + 1);
    const QString m = kind(grid, row);
    const int c = grid.col();
    // Marker lines only ever have Name as their cell.
    if (IsLineMarker(m)) {
        if (c != Name)
            grid.setCol(Name);
        return;
    }
    // A refused number stays reachable in column 1 so that it can be corrected.
    if (IsRefusedLine(grid, row) && c == MercNo)
        return;
    // The remaining rules, in order: an empty row goes to the number. A filled number moves on to
    // the discount. Size, Name and (without hand prices) Price skip to the discount. Sum goes back
    // to the quantity.
    if (c != MercNo && m.isEmpty())
        grid.setCol(MercNo);
    else if (c == MercNo && !m.isEmpty())
        grid.setCol(LineDisc);
    else if (c == Size || c == Name)
        grid.setCol(LineDisc);
    else if (c == Price && !pricesByHand())
        grid.setCol(LineDisc);
    else if (c == Sum)
        grid.setCol(Qty);
}

void GridGotFocus(Grid &grid)
{
    // Row 0 is the header and column 0 is hidden, so focus arriving there moves to at least row 1,
    // column 1.
    const int row = std::max(grid.row(), 1);
    const int col = std::max(grid.col(), 1);
    if (row != grid.row() || col != grid.col())
        grid.setCurrentCell(row, col);
}

void InsertGridRow(Grid &grid)
{
    // Inserts at the current row. The grid grows by one row at the end, each row from the old last
    // down to r + 1 takes its upper neighbour's cells, and row r is reset to a blank line. Sum is
    // skipped in both loops.
    const int r = grid.row();
    if (r < 1)
        return;
    const int n = lastRow(grid);
    grid.addRow();
    // With last row 3 and r = 2, an empty row 4 is added, row 3 takes row 2's cells, and row 2 is
    // blanked. The old last row is overwritten rather than moved, so this relies on it being the
    // empty entry line.
    for (int i = n; i >= r + 1; --i) {
        for (int c = MercNo; c < Count; ++c) {
            if (c != Sum)
                grid.setTextMatrix(i, c, grid.textMatrix(i - 1, c));
        }
    }
    for (int c = MercNo; c < Count; ++c) {
        QString value;
        // Blank values: 0 for Price, LineDisc and Qty, F for both flags, 0 for every column from
        // MGroupKey on, and empty text for number, size and name.
        if (c >= Price && c <= Qty)
            value = u"0"_s;
        else if (c == HalfTax || c == Discountable)
            value = u"F"_s;
        else if (c >= MGroupKey)
            value = u"0"_s;
        if (c != Sum)
            grid.setTextMatrix(r, c, value);
    }
}

// Every amount becomes 0, both flags F and both keys -1; Name holds the marker's text.
void MakeMarkerLine(Grid &grid, int row, const QString &marker, const QString &text)
{
    grid.setTextMatrix(row, MercNo, marker);
    grid.setTextMatrix(row, Size, QString());
    grid.setTextMatrix(row, Name, text);
    for (int c :
         {Price, LineDisc, Qty, DayPrice, PromoPrice, NightPrice, MorningPrice, TakeoutPrice})
        grid.setTextMatrix(row, c, u"0"_s);
    grid.setTextMatrix(row, HalfTax, u"F"_s);
    grid.setTextMatrix(row, Discountable, u"F"_s);
    grid.setTextMatrix(row, MGroupKey, u"-1"_s);
    grid.setTextMatrix(row, MercKey, u"-1"_s);
}

void EnterNavigation(Grid &grid)
{
    // Enter on the discount moves to the quantity; Enter on the quantity jumps to the last row,
    // the empty entry line.
    if (grid.col() == LineDisc)
        grid.setCol(Qty);
    else if (grid.col() == Qty)
        grid.setRow(lastRow(grid));
}

void AfterCellEdit(frmOrders &window)
{
    Grid &grid = *window.fgMerc;
    const int r = grid.row();
    switch (grid.col()) {
    case MercNo:
        enterMercNumber(window, r);
        break;
    // After a free-text line's name, the cursor goes to the next row's number.
    case Name:
        grid.setCurrentCell(r + 1, MercNo);
        break;
    case Price: {
        // A price typed by hand holds whatever price class applies.
        const QString typed = GridAmountText(typedNumber(grid.textMatrix(r, Price)));
        for (int c : {TakeoutPrice, NightPrice, MorningPrice, PromoPrice, DayPrice})
            grid.setTextMatrix(r, c, typed);
        RecalcTotals(window);
        grid.setCol(Qty);
        break;
    }
    case LineDisc:
        // The typed discount is rewritten in grid form before the totals use it.
        grid.setTextMatrix(r, LineDisc, GridAmountText(typedNumber(grid.textMatrix(r, LineDisc))));
        RecalcTotals(window);
        grid.setCol(Qty);
        break;
    case Qty: {
        const double qty = typedNumber(grid.textMatrix(r, Qty));
        grid.setTextMatrix(r, Qty, GridAmountText(qty));
        RecalcTotals(window);
        // A quantity of 0 keeps the cursor on the row; any other quantity moves to the next line's
        // number.
        if (qty != 0)
            grid.setCurrentCell(r + 1, MercNo);
        break;
    }
    default:
        break;
    }
}

void DeleteGridRow(frmOrders &window)
{
    Grid &grid = *window.fgMerc;
    const int r = grid.row();
    // The header and the last (entry) row are never removed.
    if (r < 1 || r >= lastRow(grid))
        return;
    grid.removeRow(r);
    RecalcTotals(window);
}

OrderValueLine LineFromGrid(const Grid &grid, int row)
{
    // Every number column is parsed with all decimals; each flag is true only for T.
    const auto number = [&](int col) {
        return ParseDecimal(grid.textMatrix(row, col), kAllDecimals);
    };
    OrderValueLine line;
    line.MercNo = grid.textMatrix(row, MercNo);
    line.Size = grid.textMatrix(row, Size);
    line.Name = grid.textMatrix(row, Name);
    line.Price = number(Price);
    line.LineDisc = number(LineDisc);
    line.Qty = number(Qty);
    line.Sum = number(Sum);
    line.HalfTax = grid.textMatrix(row, HalfTax) == u"T";
    line.Discountable = grid.textMatrix(row, Discountable) == u"T";
    line.MGroupKey = number(MGroupKey);
    line.MercKey = number(MercKey);
    line.DayPrice = number(DayPrice);
    line.PromoPrice = number(PromoPrice);
    line.NightPrice = number(NightPrice);
    line.MorningPrice = number(MorningPrice);
    line.TakeoutPrice = number(TakeoutPrice);
    return line;
}

// The reverse of LineFromGrid: amounts are written with GridAmountText and keys with
// GeneralNumberText, and Sum is not written.
void ShowLine(Grid &grid, int row, const OrderValueLine &line)
{
    const auto flag = [](bool set) {
        return set ? u"T"_s : u"F"_s;
    };
    grid.setTextMatrix(row, MercNo, line.MercNo);
    grid.setTextMatrix(row, Size, line.Size);
    grid.setTextMatrix(row, Name, line.Name);
    grid.setTextMatrix(row, Price, GridAmountText(line.Price));
    grid.setTextMatrix(row, LineDisc, GridAmountText(line.LineDisc));
    grid.setTextMatrix(row, Qty, GridAmountText(line.Qty));
    grid.setTextMatrix(row, HalfTax, flag(line.HalfTax));
    grid.setTextMatrix(row, Discountable, flag(line.Discountable));
    grid.setTextMatrix(row, MGroupKey, GeneralNumberText(line.MGroupKey));
    grid.setTextMatrix(row, MercKey, GeneralNumberText(line.MercKey));
    grid.setTextMatrix(row, DayPrice, GridAmountText(line.DayPrice));
    grid.setTextMatrix(row, PromoPrice, GridAmountText(line.PromoPrice));
    grid.setTextMatrix(row, NightPrice, GridAmountText(line.NightPrice));
    grid.setTextMatrix(row, MorningPrice, GridAmountText(line.MorningPrice));
    grid.setTextMatrix(row, TakeoutPrice, GridAmountText(line.TakeoutPrice));
}

void TrackGridLines(frmOrders &window)
{
    // The model counts lines from 0 without the header: model row i is grid row i + 1 and the
    // value's line i.
    QAbstractItemModel *model = window.fgMerc->model();
    // showingOrder stops the echo while an order is being shown into the grid. Otherwise each
    // changed model row i replaces line i, rows beyond the list are ignored, and orderChanged is
    // called.
    QObject::connect(model,
                     &QAbstractItemModel::dataChanged,
                     &window,
                     [&window](const QModelIndex &from, const QModelIndex &to) {
                         if (window.showingOrder)
                             return;
                         QList<OrderValueLine> &lines = window.order.Lines;
                         for (int i = from.row(); i <= to.row() && i < lines.size(); ++i)
                             lines[i] = LineFromGrid(*window.fgMerc, i + 1);
                         window.orderChanged();
                     });
    QObject::connect(model,
                     &QAbstractItemModel::rowsInserted,
                     &window,
                     [&window](const QModelIndex &, int first, int last) {
                         if (window.showingOrder)
                             return;
                         QList<OrderValueLine> &lines = window.order.Lines;
                         for (int i = first; i <= last; ++i)
                             lines.insert(qMin<qsizetype>(i, lines.size()),
                                          LineFromGrid(*window.fgMerc, i + 1));
                         window.orderChanged();
                     });
    QObject::connect(model,
                     &QAbstractItemModel::rowsRemoved,
                     &window,
                     [&window](const QModelIndex &, int first, int last) {
                         if (window.showingOrder)
                             return;
                         QList<OrderValueLine> &lines = window.order.Lines;
                         if (first < lines.size())
                             lines.remove(first, qMin<qsizetype>(last + 1, lines.size()) - first);
                         window.orderChanged();
                     });
}
