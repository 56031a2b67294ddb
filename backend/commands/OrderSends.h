#pragma once

#include "store/RecordStore.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace brxserver {

struct CommandContext;
struct Table;

// The send identity of an order. Order entry sends an order as several record saves: the order,
// its lines, then the hand-over to its shop. An answer lost on the way makes the client send
// again, so the new-order save carries the parameters "SENDID¹<identity>", an identity the
// client made when the order window opened, and the server stores one order per identity.

// Whether a record save is a new order with parameters: only that save reads them, every other
// save ignores them.
bool carriesSendId(const Table &table, qint64 key, const QString &parameters);

// The identity in the parameters: "SENDID¹" and 1 to 64 letters A-Z, a-z, digits or "-";
// nothing for any other text.
std::optional<QString> sendIdFrom(QStringView parameters);

// Saves the new order (the record's assignments) in one transaction, as the identity's state
// says, and answers its key as the one row, as a new order's save always does, with the pairs
// SENDID and SENDSTATE:
// - NEW: the identity was not known; the order is stored and the identity kept with it.
// - OPEN: the order was stored before but neither handed over to a shop nor closed (status 0,
//   not cancelled, on no invoice): its fields are saved again from this record and its lines
//   deleted, as the client sends them all again.
// - DONE: the order is with its shop, or closed; nothing changes.
// Malformed parameters are refused and nothing is stored.
void saveOrderSend(CommandContext &c, const Table &orders, const QList<Assignment> &assigned);

} // namespace brxserver
