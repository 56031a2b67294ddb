#pragma once

#include <QListWidget>

// A list of rows to act on, with one row chosen at a time: the highlighted row is always the
// selected row, the one the window's keys and buttons act on.
//
// A plain list can have a current row that is not selected: the focus coming in by keyboard
// makes the first row current without selecting it, and Ctrl with a click or Space takes the
// selection away. The cursor keys then move on from a row nobody chose (with one row, Down
// selects nothing at all), while the window's keys find no selected row. Here, in a list with
// single selection:
// - the focus coming in never makes a row current without selecting it: a list without a
//   selection shows no highlighted row;
// - the first cursor key in a list without a selection selects the first row (End the last);
// - a click or a key never takes the selection away, nor does a click below the last row; the
//   program may (clearSelection()).
// Lists with multiple or no selection behave as a plain list.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    bool singleSelection() const { return selectionMode() == SingleSelection; }
    bool hasSelection() const;
    // A current row without a selection stops being current.
    void dropUnselectedCurrent();
};
