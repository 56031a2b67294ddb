#pragma once

#include <QString>

class frmOrders;
struct OrderValue;

// The order-entry module: everything the order window does, reached through one dispatch
// operation with the window's action codes.
namespace OrderCode {
inline constexpr int Load = 2002;
inline constexpr int Activate = 2003;
inline constexpr int Send = 2001;
inline constexpr int Recalc = 3;
inline constexpr int EditCustomer = 4;
inline constexpr int NewAddress = 5;
inline constexpr int PreviousOrders = 6;
inline constexpr int CustomerHistory = 15;
inline constexpr int CellEdited = 7;
inline constexpr int InsertLine = 8;
inline constexpr int DeleteLine = 9;
inline constexpr int CellChanged = 10;
inline constexpr int EnterKey = 11;
} // namespace OrderCode

void OrderAction(frmOrders &window, int code);

// Prices every line of the window's order value and shows the prices and totals.
void RecalcTotals(frmOrders &window);

// The checks before sending; false after telling the operator what to fix, with the focus there.
bool ValidateOrder(frmOrders &window);

// What became of a send.
enum class SendResult {
    Sent,       // the order is with its shop (perhaps with a message about its printed copy)
    Incomplete, // the order exists but a line or its department is missing: the operator was told
    NotSaved,   // the send stopped without an answer: the operator was told; the order stays
    Fatal,      // the server gave no order key: the program ends
};

// Sends the order: the customer's remembered values, the order with its send identity, its
// lines, and the hand-over to its shop. A server that reads identities makes a repeated send
// harmless, so any exchange that fails leaves the order to be sent again (NotSaved); the key it
// got is in the value's SentOrderKey.
SendResult SendOrder(OrderValue &order);

// Shows the customer's order history in the twelve history labels.
void ShowCustHistory(frmOrders &window);

// Appends the lines of an earlier order after the order's lines.
void CopyOrderLines(frmOrders &window, double orderKey);

// The delivery street line: street, house number, entrance and floor as the labels show them.
QString DeliveryStreetLine(const QString &street,
                           const QString &houseNo,
                           const QString &entrance,
                           const QString &floor);
