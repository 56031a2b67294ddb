#pragma once

#include <QString>

#include <optional>

namespace brxserver {

enum class Dialect { SQLite, PostgreSQL };

// Where a PostgreSQL server is reached; the companies live in one schema each.
struct PgConnection
{
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password;
    QString options; // further libpq keywords, "key=value;key=value"
};

struct StoreConfig
{
    Dialect dialect = Dialect::SQLite;
    QString dataDir; // SQLite: one database file per company in this folder
    PgConnection pg; // PostgreSQL
    // SQLite's synchronous level: FULL syncs the log at every commit, so that a saved order
    // survives a power cut; NORMAL syncs only at checkpoints, so that a saved order survives a
    // crash of the server but the last ones may be lost with the power.
    bool sqliteSyncFull = true;
};

// Reads a PostgreSQL connection given either as a URL
//   postgresql://user:password@host:port/database?key=value&...
// or as libpq keywords
//   host=127.0.0.1 port=5432 dbname=brx user=brx password='secret word'
// Returns nothing and sets error when the text is neither.
std::optional<PgConnection> parsePgConnection(const QString &text, QString *error);

} // namespace brxserver
