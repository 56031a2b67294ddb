#pragma once

#include "InputBox.h"
#include <QDate>

class QAction;
class QCalendarWidget;
class QFrame;
class QLabel;

// Date input box: empty or a date. Formats are written the way the windows give them
// ("dd.mm.yyyy", where "mm" is the month). The input format is used while the box has the focus
// and must be of fixed width (dd, mm, yyyy); the display format is used otherwise.
//
// Typing: digits, with the points of the format inserted as the digits pass them ("07122026"
// gives "07.12.2026"); a typed point (or comma) is accepted where the format has one, and after a
// single-digit day or month it adds the leading zero ("7.3." gives "07.03."). A keystroke is
// refused when it would give a day or month that no date has, or complete an impossible date
// (31.04, 29.02 of a common year): a whole text in the box is always a real date. While the text
// is not a whole date, value() is null. Leaving the box (or Enter) with such a text puts back the
// last whole date it held (or the value the program set, maybe empty); an emptied box stays
// empty.
//
// The drop-down calendar opens with F4, Alt+Down or the button at the right; a click or Enter
// picks a date, Escape closes it. Its weeks start on Sunday, headed "sø" to "lø", under the
// month and year ("desember 2026").
//
// A new box is empty, with both formats "dd.mm.yyyy" and spin buttons on.
class DateBox : public InputBox
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // A null date when the box is empty or holds no whole date.
    QDate value() const { return m_value; }
    void setValue(const QDate &date);

    QString inputFormat() const { return m_inputFormat; }
    void setInputFormat(const QString &format);
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    // Kept as the windows set it; the box checks dates the same way in every mode.
    int validationMode() const { return m_validationMode; }
    void setValidationMode(int mode) { m_validationMode = mode; }

    // "dd.mm.yyyy" in the windows' notation to Qt's "dd.MM.yyyy".
    static QString qtFormat(const QString &format);

    void clear() override;
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // On every change, whether typed, picked, stepped or set by the program.
    void valueChanged(const QDate &date);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void changeValue(const QDate &date);
    void onTextChanged(const QString &text);
    void commit();
    void leaving() override { commit(); }
    void showValue() override;
    void showCalendar();
    void createCalendar();
    void showHeading();
    void pickDate(const QDate &date);

    QString m_inputFormat = QStringLiteral("dd.mm.yyyy");
    QString m_displayFormat = QStringLiteral("dd.mm.yyyy");
    int m_validationMode = 0;
    QDate m_value;
    QDate m_committed;       // what leaving the box with a half-typed date goes back to
    bool m_updating = false; // the box itself is setting the text
    QAction *m_calendarAction = nullptr;
    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_heading = nullptr;
};

// How every window sets up its date boxes: input and display format "dd.mm.yyyy", no spin
// buttons, validation mode 1.
void SetupDateBox(DateBox &box);
