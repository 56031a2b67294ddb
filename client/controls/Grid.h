#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableWidget>

class QKeyEvent;

// Editable text grid for the order lines: a table with one fixed header row, columns that can be
// hidden, sized, aligned and given an edit mask, a current cell, and the events a window needs to
// run its own line rules around the cell edits.
//
// Rows are counted the way the order window counts them: row 0 is the fixed header row (its cells
// are the column headers), the lines are rows 1 to rows() - 1. A new grid has 2 rows (the header
// and one empty line) and 1 column. Columns count from 0.
//
// The QTableWidget functions that take a row (rowCount(), setCurrentCell() of the base, item())
// count lines from 0 without the header; the windows use the functions of this class.
//
// The current cell is (row(), col()). Row 0 means no line is current: the cursor is parked on the
// header, the column is kept and comes back with the next setRow(). Moving the cursor by keyboard
// (arrows, Home, End, Page keys) or mouse skips hidden columns; the program may put it anywhere.
//
// Editing, when editable(): typing a character, Enter, F2, a double click or startEdit() asks to
// open an editor on the current cell. Each request first emits beforeEdit(), which may refuse it.
// In the editor the edit mask of the column limits what can be typed. Enter (or Tab, or moving
// the focus elsewhere) commits the text to the cell and emits afterEdit() once; Esc puts the old
// text back and emits editCancelled(). Tab leaves the grid for the next control when no editor is
// open (Tab is not reported by keyPressed()); in the editor it commits and stays in the grid.
// An editor open when the focus leaves the grid commits; that includes its window closing or
// being destroyed, so a window whose handlers use its own members disconnects them in its
// destructor. The window reacts to the events, and may move the cursor and start or stop editing
// from any of their handlers.
class Grid : public QTableWidget
{
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);

    // Shape.
    int rows() const { return rowCount() + 1; }
    // Fewer rows drop lines at the end, more append empty lines; never below the header row.
    void setRows(int rows);
    int cols() const { return columnCount(); }
    void setCols(int cols);

    // Column width in twips (1440 to the inch), as the windows give their layouts; kept in whole
    // pixels, so reading it back may differ by a few twips.
    // Width, hidden state, alignment and mask belong to a column number: set them after
    // setCols().
    int colWidthTwips(int col) const;
    void setColWidthTwips(int col, int twips);
    bool colHidden(int col) const { return isColumnHidden(col); }
    void setColHidden(int col, bool hidden) { setColumnHidden(col, hidden); }
    // How the cell texts (and the editor) of a column are aligned; default left, centred
    // vertically.
    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    // What may be typed into a cell of the column, one mask character for each typed character,
    // so the mask's length is the longest text: "#", "0" or "9" a digit, "&" or "C" any
    // character, "?" or "L" a letter, "A" or "a" a letter or digit; any other character stands
    // for itself. An empty mask (the default) lets anything be typed.
    QString colEditMask(int col) const { return m_masks.value(col); }
    void setColEditMask(int col, const QString &mask);
    // Whether a text could be typed under a mask; used by the editor's validator.
    static bool fitsMask(const QString &text, const QString &mask);

    // Cell texts; row 0 holds the column headers. Cells outside the grid read as "".
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // Lines. insertRow() puts an empty line at row (1 .. rows()), the following lines move down;
    // removeRow() takes the line out and the following lines move up. The header row stays.
    void addRow() { insertRow(rows()); }
    void insertRow(int row);
    void removeRow(int row);

    // Current cell; setting it emits rowColChanged() when it changes. A cell outside the grid is
    // refused (the cursor stays). Removing the current line leaves the cursor on the same row
    // number (the line that moved up), or on the new last line.
    int row() const;
    int col() const;
    void setRow(int row) { setCurrentCell(row, col()); }
    void setCol(int col) { setCurrentCell(row(), col); }
    void setCurrentCell(int row, int col);
    // First line shown at the top of the view; setting it scrolls the view.
    int topRow() const;
    void setTopRow(int row);

    // Editing.
    bool editable() const { return m_editable; }
    void setEditable(bool editable);
    bool isEditing() const { return state() == EditingState; }
    // Opens an editor on the current cell (through beforeEdit()); true if one is open.
    bool startEdit();
    // Close the open editor keeping its text (afterEdit()) or dropping it (editCancelled()).
    void commitEdit();
    void cancelEdit();

signals:
    // A key pressed while the grid itself (not an editor) has the focus, before the grid acts on
    // it. A handler sets *handled to keep the grid from acting on the key. Connect directly.
    // Keys the grid has no use for (function keys, Insert, Delete, Esc) then go on to the window;
    // Enter and F2 never do.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers, bool *handled);
    // A key pressed in the cell editor, before the editor sees it; *handled as above. Keys the
    // editor has no use for (function keys) go on to the window, not to keyPressed().
    void editorKeyPressed(int key, Qt::KeyboardModifiers modifiers, bool *handled);
    // An editor is about to open on (row, col); a handler sets *cancel to refuse it. The handler
    // may move the cursor. Connect directly.
    void beforeEdit(int row, int col, bool *cancel);
    // The editor on (row, col) was closed and its text is in the cell (also when unchanged).
    void afterEdit(int row, int col);
    // The editor on (row, col) was closed with Esc or cancelEdit(); the cell is unchanged.
    void editCancelled(int row, int col);
    // The current cell moved, by keyboard, mouse or program.
    void rowColChanged();
    // The focus came to the grid from another control (not from its own editor).
    void gotFocus();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;
    friend class Delegate;

    void applyEditTriggers();
    void onFocusChanged(QWidget *old, QWidget *now);

    QHash<int, QString> m_masks;
    QHash<int, Qt::Alignment> m_alignments;
    bool m_editable = true;
    int m_parkedCol = 0;               // the column while row 0 is current
    QPersistentModelIndex m_editIndex; // the cell of the open editor
    QPointer<QWidget> m_editor;        // the open editor
    bool m_committed = false;          // the open editor's text went to the cell
};
