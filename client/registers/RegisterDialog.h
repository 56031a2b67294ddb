#pragma once

#include <QDialog>

class NumberBox;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Refusal;
struct SaveChecks;

// A text box's text as a record takes it: trimmed, and trimmed and upper-cased.
QString TrimmedText(const QLineEdit *box);
QString UpperText(const QLineEdit *box);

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
    QListWidget *makeFixedList(const char *name);
    QLabel *makeFixedLabel(const char *name, const QString &text);

private:
    bool m_activationStarted = false;
    bool m_activationDone = false;
};
