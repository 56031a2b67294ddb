#pragma once

#include <QList>

#include <functional>

class NumberBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class Record;

// The table that ties an edit window's controls to its record's fields: one list of bindings
// shows a fetched record in the window and saves the window into the record, instead of copying
// every field by hand both ways. A text field is shown as stored and saved through its
// transform; numbers, flags ("T" ticks a box or picks the first item of a "Ja"/"Nei" list) and
// keys (the item data of a list) go both ways unchanged.
class FieldBindings
{
public:
    // What a text box's text becomes in its text field on saving.
    enum class Text {
        AsTyped,   // as typed
        Trimmed,   // leading and trailing blanks removed
        Upper,     // trimmed and in capitals
        Backslash, // trimmed, every "\" stored as "£"; shown with the backslashes back
    };

    // Each binds the control to the field and returns the control.
    QLineEdit *text(QLineEdit *box, int field, Text save);
    NumberBox *number(NumberBox *box, int field);
    QCheckBox *flag(QCheckBox *box, int field);
    // A "Ja"/"Nei" list: its first item stands for "T", anything else for "F".
    QComboBox *yesNo(QComboBox *box, int field);
    // A list whose item data are keys: the chosen item's key, 0 when none is chosen. A key the
    // list does not hold chooses nothing.
    QComboBox *key(QComboBox *box, int field);

    // Fills every bound control from the record.
    void load(const Record &record) const;
    // Assigns every bound field from its control, in the order they were bound.
    void save(Record &record) const;

private:
    void bind(std::function<void(const Record &)> load, std::function<void(Record &)> save);

    struct Binding
    {
        std::function<void(const Record &)> load;
        std::function<void(Record &)> save;
    };
    QList<Binding> m_bindings;
};
