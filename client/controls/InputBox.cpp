#include "InputBox.h"

#include <QFocusEvent>

void InputBox::setSpin(bool on)
{
    m_spin = on;
    setButtonSymbols(on ? UpDownArrows : NoButtons);
}

void InputBox::focusInEvent(QFocusEvent *event)
{
    // Focus coming back from a popup (the calendar, a context menu) is not a new visit.
    const bool entering = !m_editing;
    if (entering) {
        m_editing = true;
        showValue();
    }
    QAbstractSpinBox::focusInEvent(event);
    if (!entering)
        return;
    if (m_selectAllOnFocus) {
        selectAll();
        // The click that gave the focus places the cursor after this event; select again then.
        if (event->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, &InputBox::selectAll, Qt::QueuedConnection);
    }
    emit gotFocus();
}

void InputBox::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        leaving();
        m_editing = false;
        showValue();
    }
    QAbstractSpinBox::focusOutEvent(event);
}
