#pragma once

#include <QString>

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
