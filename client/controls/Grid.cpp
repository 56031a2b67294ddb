/*
 * Maps the grid's row numbering onto a QTableWidget whose table rows are only the lines, with row
 * 0 served by the horizontal header items. Every request to open an editor passes through edit(),
 * which asks beforeEdit() first. The delegate creates the line-edit editor, records it in m_editor
 * and sends its keys through editorKeyPressed(). commitData() marks that editor as committed, and
 * closeEditor() takes and resets m_editor, m_editIndex and m_committed before emitting afterEdit()
 * or editCancelled(). While no line is current, m_parkedCol holds the column that col() reports.
 */
#include "Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QValidator>

namespace {

// Checks the editor's whole text against the column mask on every change. A text that stops
// fitting is Invalid, so the keystroke is refused. There is no Intermediate state because every
// beginning of a fitting text also fits.
class MaskValidator : public QValidator
{
public:
    MaskValidator(const QString &mask, QObject *parent)
        : QValidator(parent)
        , m_mask(mask)
    {}
    State validate(QString &input, int &) const override
    {
        return Grid::fitsMask(input, m_mask) ? Acceptable : Invalid;
    }

private:
    QString m_mask;
};

} // namespace

// Draws the cells with their column's alignment and edits them in a line edit that follows the
// column's mask; reports the editor's keys to the grid before anything else sees them.
class Grid::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(Grid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {}

    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(m_grid->colAlignment(index.column()));
        const QString mask = m_grid->colEditMask(index.column());
        if (!mask.isEmpty())
            edit->setValidator(new MaskValidator(mask, edit));
        // Recording the editor lets commitEdit(), cancelEdit() and closeEditor() recognise it.
        // m_editor is a QPointer, so it reads null once the editor is destroyed.
        m_grid->m_editor = edit;
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor,
                      QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = m_grid->colAlignment(index.column());
    }
    // The delegate filters its editor's events, so a key reaches editorKeyPressed() before the
    // line edit and before the delegate's own Enter, Tab and Esc handling. A handler that sets
    // handled swallows the key completely.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            bool handled = false;
            emit m_grid->editorKeyPressed(key->key(), key->modifiers(), &handled);
            if (handled)
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    Grid *m_grid;
};

Grid::Grid(QWidget *parent)
    : QTableWidget(parent)
{
    setItemDelegate(new Delegate(this));
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true); // stretches the last visible column
    applyEditTriggers();
    // A new grid has the header and one empty line: setRows(2) gives one table row.
    setCols(1);
    setRows(2);
    // Watching focus changes across the whole application lets gotFocus() tell focus coming from
    // another control apart from focus moving between the grid and its own editor.
    connect(qApp, &QApplication::focusChanged, this, &Grid::onFocusChanged);
}

void Grid::setRows(int rows)
{
    // The header is not a table row, so the table gets rows - 1 rows. For example, setRows(5)
    // gives 4 lines, and 0 or 1 both give none.
    setRowCount(qMax(0, rows - 1));
}

void Grid::setCols(int cols)
{
    setColumnCount(qMax(0, cols));
    // Headers without an item would show numbers.
    for (int c = 0; c < columnCount(); ++c) {
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem);
    }
}

int Grid::colWidthTwips(int col) const
{
    // Converts pixels to twips at 1440 per inch over the horizontal logical DPI. At 96 dpi a
    // 100-pixel column reads as 1500 twips.
    return qRound(columnWidth(col) * 1440.0 / logicalDpiX());
}

void Grid::setColWidthTwips(int col, int twips)
{
    // Rounds to whole pixels. At 96 dpi, 1000 twips becomes 67 pixels (from 66.67), which reads
    // back as 1005 twips.
    setColumnWidth(col, qRound(twips * logicalDpiX() / 1440.0));
}

Qt::Alignment Grid::colAlignment(int col) const
{
    return m_alignments.value(col, Qt::AlignLeft | Qt::AlignVCenter);
}

void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    m_alignments.insert(col, alignment);
    // Repaints so that the cells already shown take the new alignment through the delegate's
    // initStyleOption(). An editor that is already open keeps the alignment it was created with.
    viewport()->update();
}

void Grid::setColEditMask(int col, const QString &mask)
{
    // Only editors created afterwards read the mask; createEditor() fixes the validator when the
    // editor opens.
    m_masks.insert(col, mask);
}

bool Grid::fitsMask(const QString &text, const QString &mask)
{
    if (mask.isEmpty())
        return true;
    // Each mask character covers one position of the text, so a longer text can never fit, while a
    // shorter one is checked only as far as it goes. For example, "12" fits "##,##" but "12a" does
    // not, because "a" is not the literal ",".
    if (text.size() > mask.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        switch (mask.at(i).unicode()) {
        case '#':
        case '0':
        case '9':
            if (!ch.isDigit())
                return false;
            break;
        case '&':
        case 'C':
            break;
        case '?':
        case 'L':
            if (!ch.isLetter())
                return false;
            break;
        case 'A':
        case 'a':
            if (!ch.isLetterOrNumber())
                return false;
            break;
        // Any other mask character is a literal that must be typed itself at that position.
        default:
            if (ch != mask.at(i))
                return false;
        }
    }
    return true;
}

QString Grid::textMatrix(int row, int col) const
{
    // Columns outside the grid read as "". Row 0 reads the header item, and any other row reads
    // the item one table row lower, or "" where no item exists.
    if (col < 0 || col >= cols())
        return {};
    if (row == 0) {
        const QTableWidgetItem *header = horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem *cell = item(row - 1, col);
    return cell ? cell->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString &text)
{
    // Row 0 needs no creation step because setCols() gave every column a header item.
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return;
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    // Cells get an item only on their first write; a line inserted or appended starts without
    // items.
    if (QTableWidgetItem *cell = item(row - 1, col))
        cell->setText(text);
    else
        setItem(row - 1, col, new QTableWidgetItem(text));
}

void Grid::insertRow(int row)
{
    // Row rows() appends after the last line. The header (row 0) and anything past the end are
    // ignored. For example, with rows() at 3, insertRow(3) adds table row 2.
    if (row >= 1 && row <= rows())
        QTableWidget::insertRow(row - 1);
}

void Grid::removeRow(int row)
{
    // Only an existing line can go; the header row cannot be removed.
    if (row >= 1 && row < rows())
        QTableWidget::removeRow(row - 1);
}

int Grid::row() const
{
    const QModelIndex current = currentIndex();
    // No current index means the cursor is parked on the header, which reads as row 0.
    return current.isValid() ? current.row() + 1 : 0;
}

int Grid::col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : m_parkedCol;
}

void Grid::setCurrentCell(int row, int col)
{
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return;
    // Row 0 parks the cursor. Clearing a current index goes through currentChanged(), which emits
    // rowColChanged(). When the cursor is already parked, no index changes, so a new column is
    // signalled here instead.
    if (row == 0) {
        const bool moved = currentIndex().isValid() || col != m_parkedCol;
        m_parkedCol = col;
        if (currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        else if (moved)
            emit rowColChanged();
        return;
    }
    // Lines sit one table row lower than their grid row.
    QTableWidget::setCurrentCell(row - 1, col);
}

int Grid::topRow() const
{
    return verticalScrollBar()->value() + 1;
}

void Grid::setTopRow(int row)
{
    // Lines just added are laid out later; the scroll range must know them now.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row - 1);
}

void Grid::setEditable(bool editable)
{
    m_editable = editable;
    applyEditTriggers();
}

void Grid::applyEditTriggers()
{
    // With NoEditTriggers, a double click or a typed key opens nothing. keyPressEvent() also
    // checks m_editable before handing typed characters to edit().
    setEditTriggers(m_editable ? DoubleClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
}

bool Grid::startEdit()
{
    const QModelIndex current = currentIndex();
    // AllEditTriggers passes the trigger test in edit() whatever the edit triggers are, and the
    // request still goes through beforeEdit().
    return m_editable && current.isValid() && !isEditing()
           && edit(current, AllEditTriggers, nullptr);
}

void Grid::commitEdit()
{
    if (m_editor) {
        // Committing first sets m_committed, so closeEditor() emits afterEdit(). Closing alone
        // would report the edit as cancelled.
        commitData(m_editor);
        closeEditor(m_editor, QAbstractItemDelegate::SubmitModelCache);
    }
}

void Grid::cancelEdit()
{
    // Nothing commits here, so m_committed stays false and closeEditor() emits editCancelled().
    if (m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
}

bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only a request that would open an editor is put to the window; the view also calls this
    // on every cursor move and click.
    const bool opens = m_editable && index.isValid() && !isEditing()
                       && (trigger == AllEditTriggers || (editTriggers() & trigger))
                       && (model()->flags(index) & Qt::ItemIsEditable);
    if (!opens)
        return QTableWidget::edit(index, trigger, event);
    // A persistent index follows the cell if the beforeEdit() handler inserts or removes lines,
    // and it turns invalid if the cell's line is removed.
    const QPersistentModelIndex cell(index);
    bool cancel = false;
    emit beforeEdit(cell.row() + 1, cell.column(), &cancel);
    // The handler may itself have opened an editor, for example through startEdit(); isEditing()
    // keeps a second one from opening.
    if (cancel || !cell.isValid() || isEditing())
        return false;
    // Reset before the base opens the editor, so only a commit made during this edit counts.
    m_committed = false;
    if (!QTableWidget::edit(cell, trigger, event))
        return false;
    m_editIndex = cell;
    return true;
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    // A key the editor did not handle rises to the grid, its parent, while the grid itself lacks
    // the focus. That is how a key from the editor is recognised here.
    if (isEditing() && !hasFocus()) {
        // A key the editor left to its parents: the editor's Enter commits the edit and goes no
        // further; the rest go on to the window (function keys) unreported, as the editor's
        // keys were reported already.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
        else
            event->ignore();
        return;
    }
    bool handled = false;
    emit keyPressed(event->key(), event->modifiers(), &handled);
    if (handled) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Enter and F2 are the grid's keys, editor opened or not: Enter never reaches the
        // window's default button.
        if (currentIndex().isValid())
            edit(currentIndex(), EditKeyPressed, event);
        event->accept();
        return;
    default:
        // A typed character opens the editor with it; refused, it does nothing (the view would
        // otherwise jump to a cell starting with it).
        const QString text = event->text();
        const bool modified
            = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!text.isEmpty() && text.at(0).isPrint() && !modified) {
            if (m_editable && currentIndex().isValid())
                edit(currentIndex(), AnyKeyPressed, event);
            event->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Moving from a line to the header keeps the column the cursor was in.
    if (!current.isValid() && previous.isValid())
        m_parkedCol = previous.column();
    QTableWidget::currentChanged(current, previous);
    // For example, (1,2) to (1,3) counts as a move, as does any change between a line and the
    // header; the same cell again does not.
    const bool moved
        = current.isValid() != previous.isValid()
          || (current.isValid()
              && (current.row() != previous.row() || current.column() != previous.column()));
    if (moved)
        emit rowColChanged();
}

void Grid::commitData(QWidget *editor)
{
    QTableWidget::commitData(editor);
    // The base commit, through the delegate's setModelData(), is what puts the text in the cell.
    // Only the grid's tracked editor is marked committed.
    if (editor == m_editor)
        m_committed = true;
}

void Grid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Editors other than the tracked one go to the base unchanged.
    if (editor != m_editor || !m_editor) {
        QTableWidget::closeEditor(editor, hint);
        return;
    }
    // The edit state is copied and cleared before the base closes the editor. A re-entrant close
    // then finds no editor, and afterEdit() or editCancelled() handlers that open a new editor
    // start from a clean state.
    const QPersistentModelIndex cell = m_editIndex;
    const bool committed = m_committed;
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
    m_committed = false;
    // Tab in the editor ends the edit but does not open the next cell.
    if (hint == QAbstractItemDelegate::EditNextItem
        || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableWidget::closeEditor(editor, hint);
    // The edited line was removed while editing, so nothing is reported.
    if (!cell.isValid())
        return;
    if (committed)
        emit afterEdit(cell.row() + 1, cell.column());
    else
        emit editCancelled(cell.row() + 1, cell.column());
}

void Grid::onFocusChanged(QWidget *old, QWidget *now)
{
    const auto inside = [this](QWidget *w) {
        return w && (w == this || isAncestorOf(w));
    };
    // Focus moving between the grid and its editor stays inside and emits nothing.
    if (inside(now) && !inside(old))
        emit gotFocus();
}
