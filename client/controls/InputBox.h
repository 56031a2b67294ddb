#pragma once

#include <QAbstractSpinBox>

// What the number box and the date box share: the input format while the user is in the box
// and the display format otherwise, one "visit" per stay in the box (focus coming back from a
// popup is not a new one), select-all on entering, and the spin switch.
class InputBox : public QAbstractSpinBox
{
    Q_OBJECT
public:
    using QAbstractSpinBox::QAbstractSpinBox;

    // Spin buttons, and the Up/Down keys and the mouse wheel that go with them.
    bool spin() const { return m_spin; }
    void setSpin(bool on);
    // Select the whole text whenever the box receives the focus, by mouse as well (a Tab into
    // the box selects it anyway).
    bool selectAllOnFocus() const { return m_selectAllOnFocus; }
    void setSelectAllOnFocus(bool on) { m_selectAllOnFocus = on; }

signals:
    void gotFocus();

protected:
    // True from entering the box until leaving it: the box shows the input format meanwhile.
    bool editing() const { return m_editing; }
    // Shows the value in the format of the moment.
    virtual void showValue() = 0;
    // Called on leaving the box, before it shows the display format.
    virtual void leaving() {}

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_spin = true;
    bool m_selectAllOnFocus = false;
    bool m_editing = false;
};
