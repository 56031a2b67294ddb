#pragma once

#include "core/RecordValues.h"
#include "server/ServerRequest.h"

#include <QString>

#include <span>

// One row of a server table in memory, with its fetch and save (see RecordValues for the values
// and the record text they travel in).
class Record : public RecordValues
{
public:
    // How a record fetch ended. Only NotFound says that the row does not exist.
    enum class Fetch {
        Fetched,  // the row is in the object
        NotFound, // the server answered without the row: the object reads NUMKEY 0
        Failed,   // no answer (the exchange failed, or was refused while another ran): the
                  // object is as it was, and nothing is known about the row
    };

    // Fetches the row with this key into the object; fields the answer lacks read 0 or empty, so
    // a key that does not exist reads NUMKEY 0. Changed flags stay as they were.
    [[nodiscard]] Fetch GetRecord(double key);
    // Saves the assigned fields; a new row (NUMKEY 0) learns its key. Once the server answered
    // the changed flags are cleared, whatever the answer said; without an answer they stay, and
    // nothing is known about whether the row was saved.
    Exchange Update();
    // The same save with parameters beside the record, for a server that reads them (an order's
    // send identity); a server that does not simply saves the record.
    Exchange Update(const QString &parameters);
    // Nothing to free: the object owns only its values.
    void Cleanup() {}

    QString tableName() const { return QString::fromLatin1(m_table); }

protected:
    Record(const char *table, std::span<const Field> fields);

private:
    const char *m_table;
};

// Declares a record class from its table name and a field list macro FIELDS(N, T) that names
// each field with N(name) for a number or T(name) for a text. Every field becomes a pair of
// overloads named as the field: NAME() reads, NAME(value) assigns.
#define BRX_RECORD_INDEX(name) i_##name,
#define BRX_RECORD_NUMBER_DEF(name) {#name, Record::Type::Number},
#define BRX_RECORD_TEXT_DEF(name) {#name, Record::Type::Text},
#define BRX_RECORD_NUMBER_ACCESS(name)                                                             \
    double name() const                                                                            \
    {                                                                                              \
        return number(i_##name);                                                                   \
    }                                                                                              \
    void name(double value)                                                                        \
    {                                                                                              \
        setNumber(i_##name, value);                                                                \
    }
#define BRX_RECORD_TEXT_ACCESS(name)                                                               \
    QString name() const                                                                           \
    {                                                                                              \
        return text(i_##name);                                                                     \
    }                                                                                              \
    void name(const QString &value)                                                                \
    {                                                                                              \
        setText(i_##name, value);                                                                  \
    }

#define BRX_RECORD_CLASS(Class, table, FIELDS)                                                     \
    class Class : public Record                                                                    \
    {                                                                                              \
    public:                                                                                        \
        enum Index : int { FIELDS(BRX_RECORD_INDEX, BRX_RECORD_INDEX) FieldCount };                \
        Class()                                                                                    \
            : Record(table, kFields)                                                               \
        {}                                                                                         \
        FIELDS(BRX_RECORD_NUMBER_ACCESS, BRX_RECORD_TEXT_ACCESS)                                   \
    private:                                                                                       \
        static constexpr Field kFields[] = {FIELDS(BRX_RECORD_NUMBER_DEF, BRX_RECORD_TEXT_DEF)};   \
    };
