#pragma once

#include "store/RecordStore.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

namespace brxserver {

class Database;
struct Table;

// What a record save may still change of an order once its money is accounted for. The shop's
// own commands (drive out, drive back, the settlements, the extra discount, the change of
// driver, the invoice run) move an order through its states with rules of their own and write
// the rows directly; every record save of ORDERS and ORDELIN, whatever fields it carries, is
// held to the table in OrderLocks.cpp.

// The stages of an order that decide which fields stay open.
enum class OrderStage {
    Open,     // ORD_STATUS 0 to 2 and on no invoice
    Settled,  // ORD_STATUS 3 or 4: settled with its driver, or with its shop too
    Invoiced, // INVOKEY above 0, whatever the status
};

// Whether a record save may change that field of ORDERS in that stage. A name the table does
// not know is closed once the order is settled.
bool orderFieldOpen(QLatin1StringView field, OrderStage stage);

// A save of ORDERS with this key (0: a new order) that assigns a field its order's stage closes
// is refused whole: the refusal, or empty when the save may go on. Runs inside the save's
// transaction.
QString
checkOrderSave(Database &db, const Table &orders, qint64 key, const QList<Assignment> &assigned);

// An order line is the order's money: a save that gives a line to a settled or invoiced order,
// changes one of its lines or moves one away from it is refused, and so is the deletion of
// such a line. Key 0 is a new line. Run inside the save's or deletion's transaction.
QString
checkOrderLineSave(Database &db, const Table &lines, qint64 key, const QList<Assignment> &assigned);
QString checkOrderLineDelete(Database &db, qint64 line);

// The order a stored line belongs to; 0 when there is no such line.
qint64 orderOfLine(Database &db, qint64 line);

} // namespace brxserver
