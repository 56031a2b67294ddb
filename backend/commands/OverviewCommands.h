#pragma once

#include "commands/Command.h"

#include <QString>

#include <span>

namespace brxserver {

class Database;

// The call centre's order overview: the orders of a period narrowed by a filter ("ORDLIST")
// and the change of an order's driver ("C_OVEDITSAVE").
std::span<const Command> overviewCommands();

// Whether a save may give the stored order `order` this CANCELED value: a cancelled order stays
// cancelled, and an order settled with its driver (status 3 and above) is no longer cancelled.
// A message when not; empty when it may, and when there is no such order. Runs inside the
// save's transaction, so that of two cancellations at once the second sees the first.
QString checkCancellation(Database &db, qint64 order, const QString &canceled);

// Keeps who changed what on an order and when, by the server's clock: kind is "CANCEL",
// "XDISC" or "DRIVER". Runs inside the transaction of the change.
void logOrderEvent(Database &db,
                   qint64 order,
                   const QString &kind,
                   const Session &session,
                   const QString &oldValue,
                   const QString &newValue);

} // namespace brxserver
