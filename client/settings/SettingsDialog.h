#pragma once

#include "SettingsBinding.h"

#include "dialogs/RegisterDialog.h"

class NumberBox;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the five settings windows share: labelled controls bound to their settings top to
// bottom, the settings read when the window opens or on its first activation, OK (F12) that
// writes every setting and closes, and Avbryt that closes without writing.
//
// A window whose settings could not all be read closes at once, so that blank controls are never
// written over the server's settings; OK that cannot write a setting stops there and leaves the
// window open with what was typed.
class SettingsDialog : public RegisterDialog
{
    Q_OBJECT
public:
    // Whether the window read every setting.
    bool loaded() const { return m_loaded; }

protected:
    // When the settings are read: on the first activation, or while the window is being made.
    enum class Load { OnFirstActivation, WhileOpening };
    // Which F12 presses OK: only F12 alone, or F12 with any of Shift, Ctrl and Alt as well.
    enum class OkKey { PlainF12, AnyF12 };

    SettingsDialog(
        const QString &objectName, const QString &caption, Load load, OkKey okKey, QWidget *parent);

    // Labelled rows, each control bound to its setting.
    QLineEdit *addText(const QString &label, const char *name, const QString &setting);
    QLineEdit *addPrinter(const QString &label, const char *name, const QString &setting);
    // A whole number from 0 to max, with the formats "###" and "##0" for 999, "##" and "#0" for
    // 99.
    NumberBox *addNumber(const QString &label, const char *name, const QString &setting, int max);
    QCheckBox *addFlag(const QString &caption, const char *name, const QString &setting);
    // A list of the hours "00:00" to "23:00", whose index is the hour.
    QComboBox *addHour(const QString &label, const char *name, const QString &setting);
    // A line of text under the rows.
    void addNote(const char *name, const QString &text);

    // Ends the construction: the buttons, the window centred, and the settings read now if the
    // window reads them while opening.
    void finish();

    void firstActivation() override;

private:
    void load();
    void cmdOK_Click();

    Load m_load;
    OkKey m_okKey;
    bool m_loaded = false;
    SettingsBinding m_settings;
    QVBoxLayout *m_layout;
    QFormLayout *m_form;
    QPushButton *m_cmdOK = nullptr;
};
