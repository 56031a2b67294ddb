#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace brxserver {

class Database;
struct Field;
struct Table;

// A value to store in one field, by the field's position in the table.
struct Assignment
{
    qsizetype field;
    QVariant value; // double, qint64 or QString as the field's type says
};

// Reads and writes rows of the ten tables by key. Names in the statements come only from the
// catalog, values only through bound parameters.

// All fields of the row, NUMKEY first; nothing when there is no such row.
std::optional<QVariantList> fetchRow(Database &db, const Table &table, qint64 key);
std::optional<QVariant>
fetchField(Database &db, const Table &table, const Field &field, qint64 key);
// Fields not assigned get 0 or the empty text. Returns the new key.
qint64 insertRow(Database &db, const Table &table, const QList<Assignment> &values);
// Returns false when there is no such row.
bool updateRow(Database &db, const Table &table, qint64 key, const QList<Assignment> &values);
bool deleteRow(Database &db, const Table &table, qint64 key);

// The department's name, trimmed; nothing when there is no department with that key.
std::optional<QString> departmentName(Database &db, qint64 key);

} // namespace brxserver
