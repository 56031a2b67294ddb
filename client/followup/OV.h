#pragma once

#include <QString>

#include <optional>

class frmOV;

// The order-overview module: what the overview window does, reached through one handler with the
// window's action codes, with the list refresh and the cancellation.
namespace OVCode {
inline constexpr int Load = 2002;
inline constexpr int Activate = 2003;
inline constexpr int Show = 101;
inline constexpr int Print = 102;
inline constexpr int Cancel = 103;
inline constexpr int Filter = 104;
inline constexpr int Edit = 2;
} // namespace OVCode

void OVAction(frmOV &window, int code);

// Fills the list from the server by the filter, selects the order last acted on again, and shows
// the filter and the number of orders in the labels.
void RefreshOV(frmOV &window);

// Cancels the selected order after the checks and the question; refreshes unless the order was
// not there to cancel.
void CancelOrder(frmOV &window);

// The day an overview shows by default for the server's date ("yyyymmdd") and time ("hh:mm:ss"):
// that date, or the day before when the time is before 06:00, since a shop's evening runs past
// midnight. Empty when the date is not a date text.
QString BusinessDayOf(const QString &serverDate, const QString &serverTime);

// The business day by the server's clock; nothing when the server did not tell its date and time.
std::optional<QString> BusinessDay();

// The parameters of "ORDLIST" from the filter in the global state.
QString OrdListParameters();
