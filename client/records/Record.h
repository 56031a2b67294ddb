#pragma once

#include "server/ServerRequest.h"

#include <QList>
#include <QString>

#include <span>

// One row of a server table in memory: a value and a changed flag per field, in the table's
// field order. Rows travel as record texts: the values in field order, each followed by "¹".
// Fetched texts carry every field, NUMKEY first; saved texts carry every field but NUMKEY, with
// nothing for a field the caller did not assign (the server keeps its value) and "³" for an
// assigned empty text or 0 (the server stores the empty text or 0).
class Record
{
public:
    enum class Type { Number, Text };
    // How a record fetch ended. Only NotFound says that the row does not exist.
    enum class Fetch {
        Fetched,  // the row is in the object
        NotFound, // the server answered without the row: the object reads NUMKEY 0
        Failed,   // no answer (the exchange failed, or was refused while another ran): the
                  // object is as it was, and nothing is known about the row
    };
    struct Field
    {
        const char *name;
        Type type;
    };

    // Every number to 0, every text to empty, no field changed.
    void ClearRecord();
    // Fetches the row with this key into the object; fields the answer lacks read 0 or empty, so
    // a key that does not exist reads NUMKEY 0. Changed flags stay as they were.
    [[nodiscard]] Fetch GetRecord(double key);
    // Saves the assigned fields; a new row (NUMKEY 0) learns its key. Once the server answered
    // the changed flags are cleared, whatever the answer said; without an answer they stay, and
    // nothing is known about whether the row was saved.
    Exchange Update();
    // Nothing to free: the object owns only its values.
    void Cleanup() {}

    QString tableName() const { return QString::fromLatin1(m_table); }
    std::span<const Field> fields() const { return m_fields; }
    double number(int field) const { return m_values[field].number; }
    QString text(int field) const { return m_values[field].text; }
    bool isChanged(int field) const { return m_values[field].changed; }
    void setNumber(int field, double value);
    void setText(int field, const QString &value);

    // The record text a save sends.
    QString recordTextToSend() const;
    // Takes the values of a fetched record text.
    void loadRecordText(const QString &recordText);

    // A number as a save writes it: general form, "." as decimal point, 15 significant digits.
    static QString formatNumber(double value);
    // A number as a fetched record holds it: blanks ignored, "." as decimal point, 0 when the
    // piece does not start with a number.
    static double readNumber(const QString &piece);

protected:
    Record(const char *table, std::span<const Field> fields);

private:
    struct Value
    {
        double number = 0;
        QString text;
        bool changed = false;
    };
    void clearChanged();

    const char *m_table;
    std::span<const Field> m_fields;
    QList<Value> m_values;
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
