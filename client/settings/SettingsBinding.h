#pragma once

#include <QList>
#include <QString>

#include <functional>

class NumberBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The table that ties a settings window's controls to the server's named settings: each control
// is bound to its setting in the order the settings are written, and one call reads them all
// into the window or writes them all from it. Texts go as typed; printer names are kept on the
// server with "£" for every "\", since a backslash would not reach it; numbers, check boxes
// (0 or 1) and hour lists (the hour is the entry's index, -1 when none is chosen) as numbers.
class SettingsBinding
{
public:
    QLineEdit *text(QLineEdit *box, const QString &setting);
    QLineEdit *printer(QLineEdit *box, const QString &setting);
    NumberBox *number(NumberBox *box, const QString &setting);
    QCheckBox *flag(QCheckBox *box, const QString &setting);
    // An hour that is not a whole number from 0 to 23 (-1 among them) chooses no entry.
    QComboBox *hour(QComboBox *box, const QString &setting);

    // Reads the settings into their controls, one exchange each. Stops at the first exchange
    // that was not answered or that the server refused (the user has been told), and returns
    // false: the controls then hold nothing that may be written back.
    [[nodiscard]] bool load() const;
    // Writes every setting from its control, in the order they were bound; stops at the first
    // exchange that was not answered or that the server refused, and returns false.
    [[nodiscard]] bool save() const;

private:
    struct Binding
    {
        std::function<void()> load;
        std::function<void()> save;
    };
    void bind(std::function<void()> load, std::function<void()> save);

    QList<Binding> m_bindings;
};
