#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>

#include <span>

namespace brxserver {

// Access levels of the users, lowest first.
enum AccessLevel : int { OrderTaker = 0, Extended = 1, Administrator = 2 };

enum class FieldType { Number, Text };

enum FieldFlag : unsigned {
    NoFlags = 0,
    Whole = 1,     // a number that is always whole (keys): stored as an integer
    ServerSet = 2, // filled by the server; a record save leaves it alone
    Secret = 4,    // the login password: stored hashed, never sent back
    OpenRead = 8,  // readable by every level through the field calls
    Capitals = 16, // stored in capitals (user IDs are compared without regard to case)
    // Read only at the level that saves the table's rows, its register window's: a record
    // fetch below it carries the field empty, a field read is refused.
    Private = 32,
};

struct Field
{
    QLatin1StringView name;
    FieldType type;
    unsigned flags = NoFlags;

    bool has(FieldFlag flag) const { return (flags & flag) != 0; }
    bool isNumber() const { return type == FieldType::Number; }
};

// One of the ten tables the client reads and writes field by field. The fields stand in wire
// order, NUMKEY first; the database columns carry the same names in the same order.
struct Table
{
    QLatin1StringView name;
    std::span<const Field> fields;
    int fetchLevel;  // record fetch, and field reads of fields that are not OpenRead
    int saveLevel;   // record save
    int deleteLevel; // DELETERECORD

    const Field *field(QAnyStringView name) const;
    qsizetype fieldIndex(QAnyStringView name) const; // -1 when there is none
    int fieldReadLevel(const Field &field) const;
};

std::span<const Table> allTables();
const Table *findTable(QAnyStringView name);

} // namespace brxserver
