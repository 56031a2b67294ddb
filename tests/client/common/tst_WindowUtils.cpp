/*
 * Tests SelectItemByKey, which picks a combo box or list entry by the value stored with it, and
 * CenterForm, which places a window in the middle of its screen but leaves a maximised window
 * where it is.
 */
#include "common/WindowUtils.h"

#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QTest>

class tst_WindowUtils : public QObject
{
    Q_OBJECT
private slots:
    void selectItemByKey_data();
    void selectItemByKey();
    void centerForm();
    void centerFormLeavesMaximised();
};

void tst_WindowUtils::selectItemByKey_data()
{
    QTest::addColumn<double>("key");
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<int>("expected");
    QTest::newRow("found") << 30.0 << false << 2;
    // Key 20 sits at indexes 1 and 3, so the first match must win.
    QTest::newRow("first of equal keys") << 20.0 << false << 1;
    QTest::newRow("missing, select first") << 99.0 << true << 0;
    QTest::newRow("missing, no select first") << 99.0 << false << -1;
}

void tst_WindowUtils::selectItemByKey()
{
    QFETCH(double, key);
    QFETCH(bool, selectFirst);
    QFETCH(int, expected);

    QComboBox box;
    QListWidget list;
    const QList<double> keys{10, 20, 30, 20};
    for (double k : keys) {
        box.addItem(QString::number(k), k);
        auto *item = new QListWidgetItem(QString::number(k), &list);
        item->setData(Qt::UserRole, k);
    }
    // Start from another selection: the call must clear it.
    box.setCurrentIndex(3);
    list.setCurrentRow(3);

    SelectItemByKey(box, key, selectFirst);
    SelectItemByKey(list, key, selectFirst);
    QCOMPARE(box.currentIndex(), expected);
    QCOMPARE(list.currentRow(), expected);
    // A miss with no fallback must leave no list item selected at all, not merely no current row.
    QCOMPARE(list.selectedItems().size(), expected < 0 ? 0 : 1);
}

void tst_WindowUtils::centerForm()
{
    QWidget window;
    // Odd sizes make the centring arithmetic round: on a 1920 pixel wide screen at x 0, (1920 -
    // 301) / 2 is 809.5, and integer division gives 809.
    window.resize(301, 201);
    window.move(0, 0);
    window.show();
    CenterForm(window);
    const QRect screen = window.screen()->geometry();
    QCOMPARE(window.x(), screen.x() + (screen.width() - 301) / 2);
    QCOMPARE(window.y(), screen.y() + (screen.height() - 201) / 2);
}

void tst_WindowUtils::centerFormLeavesMaximised()
{
    QWidget window;
    window.showMaximized();
    // A maximised window already fills the screen, so its position must be the same before and
    // after CenterForm.
    const QPoint before = window.pos();
    CenterForm(window);
    QCOMPARE(window.pos(), before);
}

QTEST_MAIN(tst_WindowUtils)
#include "tst_WindowUtils.moc"
