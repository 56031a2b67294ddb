#pragma once

#include <QString>

#include <optional>

namespace brxserver {

class Database;
class Rows;
struct Request;

// One row of the audit log: who did what and from which address; the time is the server's.
struct AuditEntry
{
    QString userId;
    QString address;
    QString action;
    QString detail;
};

// Adds the row. Called inside the write transaction of what it records.
void writeAudit(Database &db, const AuditEntry &entry);

// What the audit log keeps of a request, or nothing when the request is not one it keeps:
// changes of sent orders, register deletions, invoicing, settings, user changes and logouts.
// The detail is the command's parameters, or the table and key of a record save; never a
// record's text, which may hold a password or a card number.
std::optional<AuditEntry> auditedRequest(const Request &request);

// The rows whose date ("yyyymmdd", empty for an open end) lies in the period, oldest first.
// Columns: at, user ID, address, action, detail.
Rows auditRows(Database &db, const QString &from, const QString &to);

} // namespace brxserver
