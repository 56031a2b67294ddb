#include "controls/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// A window with a grid shaped like an order grid in small: column 0 hidden, "Nr" (any five
// characters), "Navn" (anything), a hidden column, "Ant" (three digits, right-aligned) and a
// hidden column at the end; a header and two lines. A field below takes the focus away. Every
// grid event is written to `log` as text, so a test compares what happened, in order.
class Form : public QWidget
{
public:
    Form()
    {
        auto *layout = new QVBoxLayout(this);
        grid = new Grid(this);
        grid->setObjectName(QStringLiteral("fgTest"));
        other = new QLineEdit(this);
        other->setObjectName(QStringLiteral("txtOther"));
        layout->addWidget(grid);
        layout->addWidget(other);
        resize(500, 300);

        grid->setCols(6);
        grid->setRows(3);
        const QStringList headers{"", "Nr", "Navn", "", "Ant", ""};
        for (int c = 0; c < headers.size(); ++c)
            grid->setTextMatrix(0, c, headers.at(c));
        for (int c : {0, 3, 5})
            grid->setColHidden(c, true);
        grid->setColWidthTwips(1, 800);
        grid->setColWidthTwips(2, 2000);
        grid->setColEditMask(1, QStringLiteral("&&&&&"));
        grid->setColEditMask(4, QStringLiteral("###"));
        grid->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);

        connect(
            grid, &Grid::keyPressed, this, [this](int key, Qt::KeyboardModifiers, bool *handled) {
                lastKey = key;
                log << QStringLiteral("key %1").arg(keyName(key));
                *handled = key == swallowKey;
            });
        connect(grid,
                &Grid::editorKeyPressed,
                this,
                [this](int key, Qt::KeyboardModifiers, bool *handled) {
                    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
                        log << QStringLiteral("editor key %1").arg(keyName(key));
                    *handled = key == swallowEditorKey;
                });
        connect(grid, &Grid::beforeEdit, this, [this](int row, int col, bool *cancel) {
            log << QStringLiteral("before %1,%2").arg(row).arg(col);
            if (veto && veto(row, col))
                *cancel = true;
        });
        connect(grid, &Grid::afterEdit, this, [this](int row, int col) {
            log << QStringLiteral("after %1,%2 %3")
                       .arg(row)
                       .arg(col)
                       .arg(grid->textMatrix(row, col));
            if (onAfterEdit)
                onAfterEdit(row, col);
        });
        connect(grid, &Grid::editCancelled, this, [this](int row, int col) {
            log << QStringLiteral("cancelled %1,%2").arg(row).arg(col);
        });
        connect(grid, &Grid::rowColChanged, this, [this] {
            log << QStringLiteral("cell %1,%2").arg(grid->row()).arg(grid->col());
            if (onMove)
                onMove();
        });
        connect(grid, &Grid::gotFocus, this, [this] { log << QStringLiteral("focus"); });
    }
    // An editor still open commits as the window goes, after this class's members are gone.
    ~Form() override { grid->disconnect(this); }
    bool open()
    {
        show();
        if (!QTest::qWaitForWindowActive(this))
            return false;
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        log.clear();
        return grid->hasFocus();
    }
    // Keys the grid leaves alone reach the window, which reads its function keys here.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Shift)
            log << QStringLiteral("window key %1").arg(keyName(event->key()));
    }
    static QString keyName(int key) { return QKeySequence(key).toString(); }
    QRect cellRect(int row, int col) const
    {
        return grid->visualRect(grid->model()->index(row - 1, col));
    }

    Grid *grid;
    QLineEdit *other;
    QStringList log;
    int lastKey = 0;
    int swallowKey = 0;
    int swallowEditorKey = 0;
    std::function<bool(int, int)> veto;
    std::function<void(int, int)> onAfterEdit;
    std::function<void()> onMove;
};

// Keys as a person types them: each goes to whatever has the focus at that moment (the grid, or
// the editor once the first key has opened it).
static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

static void type(const QString &text)
{
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

class tst_Grid : public QObject
{
    Q_OBJECT
private slots:
    void shape();
    void typing_data();
    void typing();
    void typingReplacesText();
    void enterOpensEditor();
    void vetoRefusesEdit_data();
    void vetoRefusesEdit();
    void enterNavigation();
    void escapeCancels();
    void tabCommitsThenLeaves();
    void hiddenColumnsSkipped_data();
    void hiddenColumnsSkipped();
    void handlerMovesCursor();
    void afterEditStartsNextEdit();
    void programmaticEditing();
    void keysReported();
    void currentCell();
    void lines();
    void topRow();
    void gotFocusFromOutsideOnly();
};

void tst_Grid::shape()
{
    Form form;
    QVERIFY(form.open());
    QCOMPARE(form.grid->rows(), 3);
    QCOMPARE(form.grid->cols(), 6);
    QCOMPARE(form.grid->textMatrix(0, 1), QStringLiteral("Nr"));
    QCOMPARE(form.grid->textMatrix(0, 4), QStringLiteral("Ant"));
    QCOMPARE(form.grid->textMatrix(1, 1), QString());
    QCOMPARE(form.grid->textMatrix(9, 1), QString());
    // A column header shows its text, never a number.
    QCOMPARE(form.grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Navn"));
    QCOMPARE(form.grid->model()->headerData(0, Qt::Horizontal).toString(), QString());
    // 1440 twips are an inch.
    QCOMPARE(form.grid->columnWidth(2), qRound(2000 * form.grid->logicalDpiX() / 1440.0));
    form.grid->setColWidthTwips(2, 2880);
    QCOMPARE(form.grid->columnWidth(2), 2 * form.grid->logicalDpiX());
    QCOMPARE(form.grid->colWidthTwips(2), 2880);
    // The last visible column fills the grid, though a hidden one follows it.
    QCOMPARE(form.grid->columnWidth(1) + form.grid->columnWidth(2) + form.grid->columnWidth(4),
             form.grid->viewport()->width());
}

void tst_Grid::typing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("digits") << 4 << "12" << "12";
    QTest::newRow("letters refused") << 4 << "1a2 b" << "12";
    QTest::newRow("first key refused") << 4 << "x5" << "5";
    QTest::newRow("mask length") << 4 << "12345" << "123";
    QTest::newRow("any five characters") << 1 << "ab*$12" << "ab*$1";
    QTest::newRow("star") << 1 << "*" << "*";
    QTest::newRow("choice marker") << 1 << "$1" << "$1";
    QTest::newRow("no mask") << 2 << "Pizza med ost og skinke" << "Pizza med ost og skinke";
    // clang-format on
}

void tst_Grid::typing()
{
    QFETCH(int, col);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    Form form;
    QVERIFY(form.open());
    form.grid->setCurrentCell(2, col);
    form.log.clear();
    type(keys);
    QVERIFY(form.grid->isEditing());
    press(Qt::Key_Return);
    QTRY_VERIFY(!form.grid->isEditing());
    QCOMPARE(form.grid->textMatrix(2, col), text);
    const QString cell = QStringLiteral("%1,%2").arg(2).arg(col);
    QCOMPARE(
        form.log,
        QStringList(
            {"key " + keys.left(1).toUpper(), "before " + cell, "after " + cell + " " + text}));
    QVERIFY(form.grid->hasFocus());
    QCOMPARE(form.grid->row(), 2);
    QCOMPARE(form.grid->col(), col);
}

void tst_Grid::typingReplacesText()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setTextMatrix(1, 4, QStringLiteral("99"));
    form.grid->setCurrentCell(1, 4);
    type(QStringLiteral("7"));
    press(Qt::Key_Return);
    QTRY_COMPARE(form.grid->textMatrix(1, 4), QStringLiteral("7"));
    // The editor is right-aligned like its column.
    QCOMPARE(form.grid->colAlignment(4), Qt::AlignRight | Qt::AlignVCenter);
    type(QStringLiteral("8"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

void tst_Grid::enterOpensEditor()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setTextMatrix(1, 2, QStringLiteral("Cola"));
    form.grid->setCurrentCell(1, 2);
    form.log.clear();
    press(Qt::Key_Return);
    QVERIFY(form.grid->isEditing());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Cola"));
    press(Qt::Key_Return);
    QTRY_VERIFY(!form.grid->isEditing());
    // Committed unchanged, it is still an edit the window hears of.
    QCOMPARE(form.log, QStringList({"key Return", "before 1,2", "after 1,2 Cola"}));
}

void tst_Grid::vetoRefusesEdit_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("typed letter") << int(Qt::Key_C);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("F2") << int(Qt::Key_F2);
}

void tst_Grid::vetoRefusesEdit()
{
    QFETCH(int, key);
    Form form;
    QVERIFY(form.open());
    // A cell starting with the typed letter must not draw the cursor to it.
    form.grid->setTextMatrix(2, 2, QStringLiteral("Cola"));
    form.grid->setTextMatrix(1, 2, QStringLiteral("Pizza"));
    form.grid->setCurrentCell(1, 2);
    form.veto = [](int, int col) {
        return col == 2;
    };
    form.log.clear();
    press(key);
    QVERIFY(!form.grid->isEditing());
    QVERIFY(form.grid->hasFocus());
    QCOMPARE(form.log, QStringList({"key " + Form::keyName(key), "before 1,2"}));
    QCOMPARE(form.grid->row(), 1);
    QCOMPARE(form.grid->col(), 2);
    QCOMPARE(form.grid->textMatrix(1, 2), QStringLiteral("Pizza"));
    // A double click is refused the same way.
    form.log.clear();
    // A double click as the system delivers it: a click, then the double-click event.
    const QPoint point = form.cellRect(1, 2).center();
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(form.grid->viewport(), Qt::LeftButton, {}, point);
    QVERIFY(!form.grid->isEditing());
    QCOMPARE(form.log, QStringList({"before 1,2"}));
}

// The order window's pattern: Enter on a cell that is not being edited moves the cursor instead
// of opening an editor; keys typed there still edit.
void tst_Grid::enterNavigation()
{
    Form form;
    QVERIFY(form.open());
    form.veto = [&form](int, int) {
        if (form.lastKey != Qt::Key_Return)
            return false;
        form.grid->setCurrentCell(2, 4);
        return true;
    };
    press(Qt::Key_Return);
    QVERIFY(!form.grid->isEditing());
    QCOMPARE(form.log, QStringList({"key Return", "before 1,1", "cell 2,4"}));
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    QTRY_COMPARE(form.grid->textMatrix(2, 4), QStringLiteral("3"));
    QCOMPARE(form.log.last(), QStringLiteral("after 2,4 3"));
    QCOMPARE(form.grid->row(), 2);
    QCOMPARE(form.grid->col(), 4);
}

void tst_Grid::escapeCancels()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setTextMatrix(1, 4, QStringLiteral("12"));
    form.grid->setCurrentCell(1, 4);
    form.log.clear();
    type(QStringLiteral("55"));
    press(Qt::Key_Escape);
    QVERIFY(!form.grid->isEditing());
    QVERIFY(form.grid->hasFocus());
    QCOMPARE(form.grid->textMatrix(1, 4), QStringLiteral("12"));
    QCOMPARE(form.log, QStringList({"key 5", "before 1,4", "cancelled 1,4"}));
}

void tst_Grid::tabCommitsThenLeaves()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setCurrentCell(1, 2);
    form.log.clear();
    type(QStringLiteral("Is"));
    press(Qt::Key_Tab);
    QTRY_VERIFY(!form.grid->isEditing());
    QCOMPARE(form.grid->textMatrix(1, 2), QStringLiteral("Is"));
    QCOMPARE(form.log, QStringList({"key I", "before 1,2", "after 1,2 Is"}));
    // The edit ended on its cell; no editor opened on the next one.
    QVERIFY(form.grid->hasFocus());
    QCOMPARE(form.grid->col(), 2);
    press(Qt::Key_Tab);
    QVERIFY(form.other->hasFocus());
}

void tst_Grid::hiddenColumnsSkipped_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // clang-format off
    QTest::newRow("right to a visible one") << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("right over a hidden one") << 2 << int(Qt::Key_Right) << 4;
    QTest::newRow("right at the last visible") << 4 << int(Qt::Key_Right) << 4;
    QTest::newRow("left over a hidden one") << 4 << int(Qt::Key_Left) << 2;
    QTest::newRow("left at the first visible") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("Home") << 4 << int(Qt::Key_Home) << 1;
    QTest::newRow("End") << 1 << int(Qt::Key_End) << 4;
    // clang-format on
}

void tst_Grid::hiddenColumnsSkipped()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Form form;
    QVERIFY(form.open());
    form.grid->setCurrentCell(1, from);
    press(key);
    QCOMPARE(form.grid->row(), 1);
    QCOMPARE(form.grid->col(), to);
    QVERIFY(!form.grid->isEditing());
}

// A handler of rowColChanged may move the cursor again, as the order window does to keep it off
// cells that cannot be edited; keyboard and mouse end on the cell it chose.
void tst_Grid::handlerMovesCursor()
{
    Form form;
    QVERIFY(form.open());
    form.onMove = [&form] {
        if (form.grid->col() == 2)
            form.grid->setCol(4);
    };
    press(Qt::Key_Right);
    QCOMPARE(form.grid->col(), 4);
    QCOMPARE(form.log, QStringList({"key Right", "cell 1,2", "cell 1,4"}));
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, form.cellRect(2, 2).center());
    QCOMPARE(form.grid->row(), 2);
    QCOMPARE(form.grid->col(), 4);
    QVERIFY(!form.grid->isEditing());
}

// After an edit the window may move on and open the next editor itself ("*" opens the text of a
// free-text line); the next keys go there.
void tst_Grid::afterEditStartsNextEdit()
{
    Form form;
    QVERIFY(form.open());
    form.onAfterEdit = [&form](int, int col) {
        if (col == 1 && form.grid->textMatrix(form.grid->row(), 1) == QLatin1String("*")) {
            form.grid->setCol(2);
            QVERIFY(form.grid->startEdit());
        }
    };
    type(QStringLiteral("*"));
    press(Qt::Key_Return);
    QTRY_COMPARE(form.grid->col(), 2);
    QVERIFY(form.grid->isEditing());
    type(QStringLiteral("Uten løk"));
    press(Qt::Key_Return);
    QTRY_VERIFY(!form.grid->isEditing());
    QCOMPARE(form.grid->textMatrix(1, 1), QStringLiteral("*"));
    QCOMPARE(form.grid->textMatrix(1, 2), QStringLiteral("Uten løk"));
    QCOMPARE(form.log,
             QStringList({"key *",
                          "before 1,1",
                          "after 1,1 *",
                          "cell 1,2",
                          "before 1,2",
                          "after 1,2 Uten løk"}));
}

void tst_Grid::programmaticEditing()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setTextMatrix(1, 2, QStringLiteral("Pizza"));
    form.grid->setCurrentCell(1, 2);
    form.log.clear();
    QVERIFY(form.grid->startEdit());
    QVERIFY(!form.grid->startEdit()); // one editor at a time
    type(QStringLiteral("Taco"));
    form.grid->commitEdit();
    QVERIFY(!form.grid->isEditing());
    QCOMPARE(form.grid->textMatrix(1, 2), QStringLiteral("Taco"));
    QVERIFY(form.grid->startEdit());
    type(QStringLiteral("Kebab"));
    form.grid->cancelEdit();
    QVERIFY(!form.grid->isEditing());
    QCOMPARE(form.grid->textMatrix(1, 2), QStringLiteral("Taco"));
    // The veto holds for the program too, and a grid that is not editable opens no editor.
    form.veto = [](int, int) {
        return true;
    };
    QVERIFY(!form.grid->startEdit());
    form.veto = nullptr;
    form.grid->setEditable(false);
    QVERIFY(!form.grid->startEdit());
    type(QStringLiteral("x"));
    QVERIFY(!form.grid->isEditing());
    QCOMPARE(form.log,
             QStringList({"before 1,2",
                          "after 1,2 Taco",
                          "before 1,2",
                          "cancelled 1,2",
                          "before 1,2",
                          "key X"}));
}

void tst_Grid::keysReported()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setCurrentCell(1, 4);
    form.log.clear();
    press(Qt::Key_F8);
    press(Qt::Key_Insert);
    press(Qt::Key_Delete);
    QCOMPARE(
        form.log,
        QStringList(
            {"key F8", "window key F8", "key Ins", "window key Ins", "key Del", "window key Del"}));
    // A key the window takes does nothing in the grid.
    form.swallowKey = Qt::Key_5;
    type(QStringLiteral("5"));
    QVERIFY(!form.grid->isEditing());
    // In the editor: function keys reach the window, the editor stays open with its text.
    form.log.clear();
    type(QStringLiteral("12"));
    press(Qt::Key_F8);
    QVERIFY(form.grid->isEditing());
    form.swallowEditorKey = Qt::Key_3;
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    QTRY_VERIFY(!form.grid->isEditing());
    QCOMPARE(
        form.log,
        QStringList({"key 1", "before 1,4", "editor key F8", "window key F8", "after 1,4 12"}));
}

void tst_Grid::currentCell()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setCurrentCell(2, 4);
    form.grid->setCurrentCell(2, 4); // no move, no event
    form.grid->setRow(0);            // parked on the header, column kept
    QCOMPARE(form.grid->row(), 0);
    QCOMPARE(form.grid->col(), 4);
    QVERIFY(!form.grid->currentIndex().isValid());
    form.grid->setCol(0);
    QCOMPARE(form.grid->col(), 0);
    form.grid->setCol(2);
    form.grid->setRow(1);
    QCOMPARE(form.grid->row(), 1);
    QCOMPARE(form.grid->col(), 2);
    form.grid->setRow(7); // no such line
    QCOMPARE(form.grid->row(), 1);
    QCOMPARE(form.log, QStringList({"cell 2,4", "cell 0,4", "cell 0,0", "cell 0,2", "cell 1,2"}));
}

void tst_Grid::lines()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setRows(4);
    for (int r = 1; r < 4; ++r)
        form.grid->setTextMatrix(r, 1, QString::number(r * 10));
    const auto column1 = [&form] {
        QStringList out;
        for (int r = 0; r < form.grid->rows(); ++r)
            out << form.grid->textMatrix(r, 1);
        return out;
    };
    form.grid->insertRow(2);
    QCOMPARE(column1(), QStringList({"Nr", "10", "", "20", "30"}));
    form.grid->addRow();
    QCOMPARE(column1(), QStringList({"Nr", "10", "", "20", "30", ""}));
    form.grid->removeRow(1);
    QCOMPARE(column1(), QStringList({"Nr", "", "20", "30", ""}));
    form.grid->removeRow(0); // the header stays
    form.grid->removeRow(5); // no such line
    QCOMPARE(column1(), QStringList({"Nr", "", "20", "30", ""}));
    // The cursor stays on the same row number, now the line that moved up; on the last line it
    // moves up to the new last line.
    form.grid->setCurrentCell(2, 4);
    form.grid->removeRow(2);
    QCOMPARE(column1(), QStringList({"Nr", "", "30", ""}));
    QCOMPARE(form.grid->row(), 2);
    QCOMPARE(form.grid->col(), 4);
    form.grid->setCurrentCell(3, 1);
    form.grid->removeRow(3);
    QCOMPARE(form.grid->row(), 2);
    form.grid->insertRow(2);
    form.grid->setTextMatrix(2, 1, QStringLiteral("20"));
    QCOMPARE(column1(), QStringList({"Nr", "", "20", "30"}));
    form.grid->addRow();
    form.grid->setRows(7);
    QCOMPARE(column1(), QStringList({"Nr", "", "20", "30", "", "", ""}));
    form.grid->setRows(3);
    QCOMPARE(column1(), QStringList({"Nr", "", "20"}));
    form.grid->setRows(0);
    QCOMPARE(form.grid->rows(), 1);
    QCOMPARE(form.grid->row(), 0);
}

void tst_Grid::topRow()
{
    Form form;
    QVERIFY(form.open());
    form.grid->setRows(41);
    QCOMPARE(form.grid->topRow(), 1);
    form.grid->setTopRow(5);
    QCOMPARE(form.grid->topRow(), 5);
    QCOMPARE(form.grid->rowAt(0) + 1, 5); // line 5 is the first one shown
    // Moving the cursor to a line out of view brings it into view.
    form.grid->setCurrentCell(40, 1);
    QVERIFY(form.grid->topRow() > 5);
    QVERIFY(form.grid->viewport()->rect().contains(form.cellRect(40, 1).center()));
}

void tst_Grid::gotFocusFromOutsideOnly()
{
    Form form;
    QVERIFY(form.open());
    form.other->setFocus();
    form.log.clear();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(form.grid->hasFocus());
    type(QStringLiteral("4"));
    press(Qt::Key_Return);
    QTRY_VERIFY(!form.grid->isEditing());
    QVERIFY(form.grid->hasFocus());
    QCOMPARE(form.log, QStringList({"focus", "key 4", "before 1,1", "after 1,1 4"}));
}

QTEST_MAIN(tst_Grid)
#include "tst_Grid.moc"
