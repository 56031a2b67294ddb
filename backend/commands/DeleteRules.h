#pragma once

#include <QString>

namespace brxserver {

class Database;
struct Session;
struct Table;

// Deletes one row by key, unless that would leave other rows pointing at nothing: drivers,
// departments, customers and users that orders refer to, merchandise and groups that order
// lines refer to, and groups that still have merchandise are kept, and so is the caller's own
// user. Orders, and the lines of orders, that the database clean-up would keep are kept too,
// and so are the lines of a settled or invoiced order. Returns the refusal; empty when the row
// was deleted or there was none. What goes with a deleted row goes in the same transaction: a
// choice leaves the choice lists (and merchandise may lose its choice flags), an order takes
// its lines and the settlements it was the only order of, a department leaves the customers
// that had it as their usual department and the streets it served, a user's logins end.
QString deleteWithRules(Database &db, const Table &table, qint64 key, const Session &session);

} // namespace brxserver
