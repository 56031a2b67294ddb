#pragma once

#include "core/OrderValue.h"

#include <QString>

// The recovery file of the order on screen, for the order window, in the program folder under
// the logged-in company and user. A file that cannot be written does not stop the order.

// After every change of the order: writes its file, holding the order's lock from the first
// write on. False when the file could not be written.
bool KeepOrder(const OrderValue &value);
// Once the order is sent or cancelled on purpose: removes its file and lock.
void ForgetOrder(const QString &sendId);
// When the order window has closed: lets go of the locks and keeps the files, so that an order
// neither sent nor cancelled is offered again. The registration of frmOrders calls it.
void ReleaseOrders();

// When order taking opens: each order of this company and user that a program left unsent and
// that no running instance has on screen is offered, oldest first. Ja opens the order window
// with it; Nei asks whether to delete it, and keeps it for next time unless told. A file that
// cannot be used is reported once and set aside as "<file>.bad". Orders of another company or
// user are left for them.
void OfferUnsentOrders();
// Opens the order window with the value as it was, send identity and all: the window reads it
// from RecoveredOrder once, as it loads.
void OpenOrderWindowWith(const OrderValue &value);

// The question for an unsent order: the customer by name, else ID, else telephone, and the count
// of merchandise lines (those of a register merchandise; choice, free-text and entry lines are
// not counted).
QString UnsentOrderQuestion(const OrderValue &value);
inline constexpr auto kDeleteUnsentOrderQuestion
    = u"Bestillingen blir slettet og kan ikke hentes fram igjen. Vil du slette den ?";
inline constexpr auto kUnsentOrderUnreadable = u"Bestillingen som ikke ble sendt kunne ikke leses.";
