/*
 * Drives a ListBox inside a small window with real key and mouse events, then checks which row
 * ends up selected and whether the current (highlighted) row matches it. Form builds the window
 * and reports the single selected row. Each test opens the form, which must become active before
 * keys are sent, and then moves focus, presses keys or clicks. The cases cover the first key
 * pressed after tabbing in, clicks and Ctrl combinations that must keep a selection, a selection
 * cleared by code, and multiple-selection mode, which keeps its usual toggling.
 */
#include "controls/ListBox.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// A window with the list of rows "0" to "n-1" and a field to come from; keys need an active
// window.
class Form : public QWidget
{
public:
    explicit Form(int rows)
    {
        auto *layout = new QVBoxLayout(this);
        // The line edit is created before the list, so Tab from it moves focus into the list.
        other = new QLineEdit(this);
        list = new ListBox(this);
        for (int i = 0; i < rows; ++i)
            list->addItem(QString::number(i));
        layout->addWidget(other);
        layout->addWidget(list);
    }
    bool open()
    {
        show();
        if (!QTest::qWaitForWindowActive(this))
            return false;
        // Starting in the other field lets a test Tab into the list with nothing already chosen.
        other->setFocus();
        return true;
    }
    // The selected row, -1 for none; and whether the highlighted row is that row.
    int selected() const
    {
        const QList<QListWidgetItem *> items = list->selectedItems();
        // Zero selected rows and several selected rows both give -1, so a multi-row selection
        // never passes as a single row.
        return items.size() == 1 ? list->row(items.first()) : -1;
    }
    bool highlightIsSelection() const { return list->currentRow() == selected(); }

    QLineEdit *other;
    ListBox *list;
};

class tst_ListBox : public QObject
{
    Q_OBJECT
private slots:
    void firstKey_data();
    void firstKey();
    void selectionStays_data();
    void selectionStays();
    void afterTheProgramClearsTheSelection();
    void multipleSelectionIsLeftAlone();
};

void tst_ListBox::firstKey_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected");
    // clang-format off
    QTest::newRow("one row, Down") << 1 << int(Qt::Key_Down) << 0;
    QTest::newRow("three rows, Down") << 3 << int(Qt::Key_Down) << 0;
    // With nothing current, Up picks the first row, the same as Down, and not the last row.
    QTest::newRow("three rows, Up") << 3 << int(Qt::Key_Up) << 0;
    QTest::newRow("three rows, Page Down") << 3 << int(Qt::Key_PageDown) << 0;
    QTest::newRow("three rows, Home") << 3 << int(Qt::Key_Home) << 0;
    QTest::newRow("three rows, End") << 3 << int(Qt::Key_End) << 2;
    QTest::newRow("no rows, Down") << 0 << int(Qt::Key_Down) << -1;
    // clang-format on
}

void tst_ListBox::firstKey()
{
    QFETCH(int, rows);
    QFETCH(int, key);
    QFETCH(int, selected);
    Form form(rows);
    QVERIFY(form.open());
    // Tab into the list: nothing is chosen, so nothing is highlighted either.
    QTest::keyClick(form.other, Qt::Key_Tab);
    QVERIFY(form.list->hasFocus());
    // Focus that arrives by Tab must not set a current row; otherwise the first key would move
    // from that row instead of choosing one.
    QCOMPARE(form.list->currentRow(), -1);
    QTest::keyClick(form.list, Qt::Key(key));
    QCOMPARE(form.selected(), selected);
    QVERIFY(form.highlightIsSelection());
    // From there the keys move as in any list.
    if (rows == 3 && key == Qt::Key_Down) {
        QTest::keyClick(form.list, Qt::Key_Down);
        QCOMPARE(form.selected(), 1);
        QVERIFY(form.highlightIsSelection());
    }
}

void tst_ListBox::selectionStays_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl with a click") << "click";
    QTest::newRow("Ctrl+Space") << "space";
    QTest::newRow("a click below the rows") << "below";
}

void tst_ListBox::selectionStays()
{
    QFETCH(QString, how);
    Form form(3);
    QVERIFY(form.open());
    form.list->setCurrentRow(1);
    form.list->setFocus();
    if (how == u"click") {
        const QRect row = form.list->visualItemRect(form.list->item(1));
        QTest::mouseClick(form.list->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
    } else if (how == u"below") {
        const QRect last = form.list->visualItemRect(form.list->item(2));
        // Three row heights below the last row's bottom edge is empty list area. The next check
        // makes sure the point is still inside the viewport, so the click lands on the list.
        const QPoint below(last.center().x(), last.bottom() + 3 * last.height());
        QVERIFY(form.list->viewport()->rect().contains(below));
        QTest::mouseClick(form.list->viewport(), Qt::LeftButton, {}, below);
    } else {
        QTest::keyClick(form.list, Qt::Key_Space, Qt::ControlModifier);
    }
    QCOMPARE(form.selected(), 1);
    QVERIFY(form.highlightIsSelection());
}

void tst_ListBox::afterTheProgramClearsTheSelection()
{
    Form form(3);
    QVERIFY(form.open());
    form.list->setCurrentRow(2);
    // Current row 2 stays in place with no selection, yet the Down that follows must still pick
    // row 0, as if nothing were current.
    form.list->clearSelection();
    form.list->setFocus();
    QTest::keyClick(form.list, Qt::Key_Down);
    QCOMPARE(form.selected(), 0);
    QVERIFY(form.highlightIsSelection());
}

void tst_ListBox::multipleSelectionIsLeftAlone()
{
    Form form(3);
    form.list->setSelectionMode(QAbstractItemView::MultiSelection);
    QVERIFY(form.open());
    form.list->setFocus();
    // Space on row 0, then Down, then Space on row 1 leaves two rows selected at once.
    QTest::keyClick(form.list, Qt::Key_Space);
    QTest::keyClick(form.list, Qt::Key_Down);
    QTest::keyClick(form.list, Qt::Key_Space);
    QCOMPARE(form.list->selectedItems().size(), 2);
    // Space on a chosen row takes it out again.
    QTest::keyClick(form.list, Qt::Key_Space);
    QCOMPARE(form.list->selectedItems().size(), 1);
}

QTEST_MAIN(tst_ListBox)
#include "tst_ListBox.moc"
