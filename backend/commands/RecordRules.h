#pragma once

#include "store/RecordStore.h"

#include <QList>
#include <QString>

namespace brxserver {

class Database;
struct Session;
struct Table;

// What the server does beside storing the fields a client saves: the fields it fills itself
// and the rules a table's values must keep. Runs inside the save's transaction.

// A message when an assigned value breaks a rule of its table; empty when all is well.
QString checkAssignments(const Table &table, const QList<Assignment> &assigned);

// Orders get their number, date, time, status, VAT percentages and net amounts; merchandise
// its two choice flags; a user whose password changed loses the other logins that used the
// old one.
void afterSave(Database &db,
               const Table &table,
               qint64 key,
               bool created,
               const QList<Assignment> &assigned,
               const Session &session);

// Changes a save makes beside its row, before the row changes: a department's streets follow
// its new number. Runs inside the save's transaction.
void beforeSave(Database &db, const Table &table, qint64 key, const QList<Assignment> &assigned);

// Streets know their department by its number. Gives the streets of that department the number
// (0: no department), unless another department has their number too and goes on serving them.
void moveDepartmentStreets(Database &db, qint64 department, double number);

// A message when a save would break a rule that depends on the stored rows: the last
// administrator keeps the level; a cancelled order stays cancelled, and an order settled with
// its driver is not cancelled; a settled or invoiced order and its lines change only where
// OrderLocks.h leaves them open. Runs inside the save's transaction, before the save.
QString
checkAgainstStored(Database &db, const Table &table, qint64 key, const QList<Assignment> &assigned);

// A record save with all of the above, inside the caller's write transaction: key 0 inserts the
// row, any other key changes the assigned fields of that row. Returns the refusal (nothing is
// then written), or empty with *savedKey the row's key.
QString saveWithRules(Database &db,
                      const Table &table,
                      qint64 key,
                      const QList<Assignment> &assigned,
                      const Session &session,
                      qint64 *savedKey);

} // namespace brxserver
