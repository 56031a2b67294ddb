#pragma once

#include <QList>
#include <QString>

#include <span>

// The values of one row of a server table: a value and a changed flag per field, in the table's
// field order. Rows travel as record texts: the values in field order, each followed by "¹".
// Fetched texts carry every field, NUMKEY first; saved texts carry every field but NUMKEY, with
// nothing for a field the caller did not assign (the server keeps its value) and "³" for an
// assigned empty text or 0 (the server stores the empty text or 0).
class RecordValues
{
public:
    enum class Type { Number, Text };
    struct Field
    {
        const char *name;
        Type type;
    };

    // Every number to 0, every text to empty, no field changed.
    void ClearRecord();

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
    explicit RecordValues(std::span<const Field> fields);

    // The key the server gave a saved row, without marking it changed.
    void setKey(double key) { m_values[0].number = key; }
    void clearChanged();

private:
    struct Value
    {
        double number = 0;
        QString text;
        bool changed = false;
    };

    std::span<const Field> m_fields;
    QList<Value> m_values;
};
