#include "ListBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{}

void ListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    if (singleSelection())
        dropUnselectedCurrent();
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    if (!singleSelection() || event->modifiers() != Qt::NoModifier) {
        QListWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Nothing is chosen yet: the first key chooses the first row (End the last), whatever
        // row the list may have been left on.
        if (!hasSelection() && count() > 0) {
            setCurrentRow(event->key() == Qt::Key_End ? count() - 1 : 0,
                          QItemSelectionModel::ClearAndSelect);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    // A click in the empty part of the list would take the selection away and leave only a faint
    // frame on the row, which the window's keys then do not act on: it only gives the focus.
    if (singleSelection() && !indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index,
                                                              const QEvent *event) const
{
    QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl with a click or Space would deselect the row and leave it current: it stays chosen.
    if (singleSelection() && (command & QItemSelectionModel::Deselect))
        command = QItemSelectionModel::ClearAndSelect;
    return command;
}

bool ListBox::hasSelection() const
{
    return selectionModel() && selectionModel()->hasSelection();
}

void ListBox::dropUnselectedCurrent()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}
