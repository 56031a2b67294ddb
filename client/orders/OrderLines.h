#pragma once

#include <QString>

class Grid;
struct OrderValueLine;
class frmOrders;

// The order lines in the order window's grid: row 0 is the header, the lines are rows 1 to
// rows() - 1, and the last row is always the empty entry line. Column 1 tells the kind of line:
// a merchandise number, "*" a free-text line, "$1" (or "$2") a choice line belonging to the
// merchandise above it, empty the entry line. Hidden columns carry the merchandise's flags, keys
// and alternative prices, from which the totals pick the price that applies.
namespace OrderCol {
inline constexpr int MercNo = 1;
inline constexpr int Size = 2;
inline constexpr int Name = 3;
inline constexpr int Price = 4;
inline constexpr int LineDisc = 5;
inline constexpr int Qty = 6;
inline constexpr int Sum = 7;
inline constexpr int HalfTax = 8;
inline constexpr int Discountable = 9;
inline constexpr int MGroupKey = 10;
inline constexpr int MercKey = 11;
inline constexpr int DayPrice = 12;
inline constexpr int PromoPrice = 13;
inline constexpr int NightPrice = 14;
inline constexpr int MorningPrice = 15;
inline constexpr int TakeoutPrice = 16;
inline constexpr int Count = 17;
} // namespace OrderCol

// Shapes the grid: 17 columns with their headers, widths, alignments and edit masks, the hidden
// ones, and one empty entry line.
void SetupGrid(Grid &grid);

// "$1" and "$2" mark choice lines, "*" a free-text line.
bool IsChoiceMarker(const QString &mercNo);
bool IsLineMarker(const QString &mercNo);

// A line whose typed number the register did not know: text in column 1 but no merchandise was
// ever filled in. It stays for the operator to correct and is never sent.
bool IsRefusedLine(const Grid &grid, int row);

// Which cells of a line may be edited; company "3018" types prices by hand.
bool CanEditCell(const Grid &grid, int row, int col);

// Keeps the cursor on the cells that may be worked on: the text of a marker line, the discount
// and quantity (and for "3018" the price) of a merchandise line, column 1 of the entry line.
// Scrolls the view one line when the cursor comes near its bottom.
void NormalizeCell(Grid &grid);

// The grid got the focus: the cursor comes back onto the lines.
void GridGotFocus(Grid &grid);

// Opens an empty line at the current row; the lines below move down.
void InsertGridRow(Grid &grid);

// Makes the row a choice line ("$1") or a free-text line ("*") with the text.
void MakeMarkerLine(Grid &grid, int row, const QString &marker, const QString &text);

// Enter on a cell that is not being edited: from the discount to the quantity, from the quantity
// to the entry line.
void EnterNavigation(Grid &grid);

// The last key pressed in the grid is kept as the key codes the order rules speak of: Enter 13,
// Insert 45, Delete 46; other keys by their character code, 0 for keys without one.
inline constexpr short kGridKeyEnter = 13;
short GridKeyCode(int qtKey);

// The grid handlers that need the window: the committed cell, Delete.
void AfterCellEdit(frmOrders &window);
void DeleteGridRow(frmOrders &window);

// A grid line as the order value holds it, and back: numbers are read from the cells as typed
// (no number reads as 0) and shown in the grid's general number form.
OrderValueLine LineFromGrid(const Grid &grid, int row);
void ShowLine(Grid &grid, int row, const OrderValueLine &line);

// Keeps the window's order value in step with its grid: every cell written and every line opened
// or taken out, by the operator or by the program, goes into the value's lines. Writes the window
// makes to show the value (the window's showingOrder set) are not read back.
void TrackGridLines(frmOrders &window);
