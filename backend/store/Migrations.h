#pragma once

#include <QString>

namespace brxserver {

class Database;

// The newest schema version this server knows.
int latestSchemaVersion();

// Brings one company's database to the newest schema, one numbered step at a time, each step
// in its own transaction. Runs at start-up before any request is served. Throws DbError, also
// when the database was made by a newer server.
void migrate(Database &db);

// Compares the columns of the ten tables with the field lists the server reads and writes by
// position; returns what differs first, or an empty text.
QString verifySchema(Database &db);

} // namespace brxserver
