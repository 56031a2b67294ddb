#pragma once

#include "WidgetHelpers.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

class QAbstractSpinBox;

// A window with one number or date box and a second field to move the focus to, for the tests
// of the boxes themselves; keys need an active window.
class BoxFormBase : public QWidget
{
public:
    // Shows the window and waits until it is active.
    bool open();
    // The box's own line edit, where the text and the selection are.
    QLineEdit *edit() const;
    // Focus in the box, everything selected, then the keys as typed.
    void typeOver(const QString &keys) { ::typeOver(m_box, keys); }

    QLineEdit *other = nullptr;

protected:
    BoxFormBase() = default;
    // Names the box and lays it out above the second field.
    void place(QAbstractSpinBox *box, const QString &name);

private:
    QAbstractSpinBox *m_box = nullptr;
};

template<class Box>
class BoxForm : public BoxFormBase
{
public:
    explicit BoxForm(const QString &name)
        : box(new Box(this))
    {
        place(box, name);
    }

    Box *box;
};
