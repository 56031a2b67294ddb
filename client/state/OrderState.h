#pragma once

#include "core/OrderValue.h"

#include <QString>
#include <QStringList>

#include <optional>

// Values the order-taking windows and the pickers hand to each other: the opener writes them
// just before opening a window and reads them after it closes.

// Why the customer search was opened: 3001 take an order, 3002 customer account statement;
// 0 when it is not open.
inline int SearchPurpose = 0;
// Department key last left by a department or street picker.
inline double SelDepaKey = 0;
// The merchandise group to edit in the group window (0 = new), also the group the merchandise
// picker starts in; and the group last saved or picked.
inline double DlgMercGroupKey = 0;
inline double DlgMGroupKey = 0;

// The order window. The customer of the order (copied from SelectedCustKey when the window
// loads) and the settings read at its first activation. The order itself, its price class and
// its totals are the window's order value (core/OrderValue.h), not process-wide.
inline double OrderCustKey = 0;
inline bool OrderInitDone = false;
inline bool RememberRef = false;
inline bool NoCardNumOK = false;
inline bool DefaultPickup = false;
inline double MinOrdAmt = 0;
inline double CustType = 0;

// The server answered an order save without echoing its send identity: it does not read
// identities, so a send that stopped halfway cannot safely be repeated. Learned once a session.
inline bool ServerIgnoresSendID = false;

// An order a killed program left unsent, taken up again: set just before the order window opens
// and cleared when it has closed. The window's load takes it as its order, as it was.
inline std::optional<OrderValue> RecoveredOrder;

// The new-address window's hand-over: the order window puts the order's alternative delivery
// address here before opening it and takes the result back after. The flags say whether the
// address and whether the remarks replace the customer's own.
struct AltDelAdrValues
{
    bool NewDelAdr = false;
    bool NewDelRemarks = false;
    QString DelName;
    QString DelStreet;
    QString DelHouseNo;
    QString DelEntrance;
    QString DelFloor;
    QString DelMapRef;
    QString DelPostCode;
    QString DelCity;
    QString DelRemark1;
    QString DelRemark2;
    // The department of DelStreet as the street register gave it; 0 when the street was not
    // looked up there.
    double DelDepaKey = 0;
};
inline AltDelAdrValues AltDelAdr;

// The order lines: a cell edit is open, the last key pressed in the grid, and the merchandise
// groups as "MGROUP" lists them (key padded to 10 characters, then the text), loaded on first
// need; MGroupCount is -1 until then.
inline bool GridEditOpen = false;
inline short LastGridKey = 0;
inline QStringList MGroupCache;
inline short MGroupCount = -1;

// The size and choice dialogs of an order line: the merchandise they ask about, the size chosen
// (0 cancelled, 1 large, 2 medium), which choice list (1 or 2) and the choice text chosen (empty
// when cancelled).
inline QString DlgMercName;
inline short DlgSize = 0;
inline short DlgChoiceList = 1;
inline QString DlgChosenText;

// The earlier order whose lines the previous-orders window asks to copy; 0 for none.
inline double CopyOrderKey = 0;
