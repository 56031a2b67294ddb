#pragma once

#include "common/Modal.h"

#include <QDialog>

#include <functional>

class NumberBox;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Refusal;
struct SaveChecks;

// Makes a window of this class and runs it modally (through runModal); its result.
template<class Window>
int openModally()
{
    Window window;
    return runModal(window);
}

// What every register window shares: the fetch on first activation, function keys that the
// window sees before its controls, buttons that Tab passes by, and the controls built the same
// way in every window.
class RegisterDialog : public QDialog
{
    Q_OBJECT
public:
    // Whether the first activation has run to its end.
    bool firstActivationDone() const { return m_activationDone; }

protected:
    RegisterDialog(const QString &objectName, QWidget *parent);

    // Fetches what the window shows first. Runs once, queued right after the first show, so that
    // the window is on screen while the server answers.
    virtual void firstActivation() {}
    void showEvent(QShowEvent *event) override;

    // Centres the sized window (at the end of the construction).
    void placeWindow();

    // The function key without Shift, Ctrl or Alt presses the button, only while it is enabled.
    void bindKey(Qt::Key key, QAbstractButton *button);
    // Names the button that Esc presses. A window without one ignores Esc, so that a stray key
    // never closes it and drops what was typed; it closes only through its buttons.
    void setEscapeButton(QAbstractButton *button) { m_escapeButton = button; }
    void keyPressEvent(QKeyEvent *event) override;
    // Runs toField once the focus has left the field for another control of this window. A click
    // on a button of the window takes the focus from the field too: then toButton runs instead,
    // at once, and must neither open a window nor move the focus, so that the button still gets
    // its click and does what it says. Losing the focus to another window runs neither.
    void
    onLeaving(QWidget *field, std::function<void()> toField, std::function<void()> toButton = {});
    // Shows the refusal with ShowError and puts the focus on its field.
    void refuse(const Refusal &refusal);
    // Runs the save checks, the server check last, and shows the first refusal; true when
    // nothing is refused.
    bool passes(const SaveChecks &checks);

    // Controls made the same way everywhere. Buttons are taken out of the tab order and never
    // pressed by Enter in a field; text boxes are cut at maxLength; number boxes hold whole
    // numbers from 0 to max, starting at 0.
    QPushButton *makeButton(const char *name, const QString &caption);
    QLineEdit *makeTextBox(const char *name, int maxLength);
    NumberBox *
    makeNumberBox(const char *name, double max, const char *format, const char *displayFormat);
    QCheckBox *makeCheckBox(const char *name, const QString &caption);
    QComboBox *makeComboBox(const char *name);
    // Lists and headers in a fixed-pitch font, since the server lays its rows out in columns.
    // The lists keep the highlighted row and the selected row one (ListBox).
    QListWidget *makeFixedList(const char *name);
    QLabel *makeFixedLabel(const char *name, const QString &text);
    // The window's bottom row: cmdOK with its caption, pressed by F12 as well, which runs ok, and
    // cmdCancel "Avbryt", which closes the window; both on the right.
    QHBoxLayout *makeOkCancel(const QString &okCaption, std::function<void()> ok);

private:
    QAbstractButton *m_escapeButton = nullptr;
    bool m_activationStarted = false;
    bool m_activationDone = false;
};
