#include "../registers/RegisterFixture.h"

#include "followup/frmDepaOrde.h"
#include "followup/frmDrivBack.h"
#include "followup/frmOV.h"
#include "orders/frmLiPrevOrd.h"
#include "orders/frmSelMGroup.h"
#include "orders/frmSelMerc.h"
#include "orders/frmXSelMercCh.h"
#include "registers/frmLiDepa.h"
#include "registers/frmLiDriv.h"
#include "registers/frmSelStreet.h"
#include "registers/frmXSelDepa.h"
#include "state/FollowupState.h"
#include "state/GlobalState.h"
#include "state/RegisterState.h"

#include <QListWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Makes the window, not yet shown.
using Open = std::function<std::unique_ptr<QDialog>()>;
Q_DECLARE_METATYPE(Open)

// The list windows driven by the keyboard: the first Down in a list where nothing is chosen
// chooses the first row, and the row the list highlights is always the row the window acts on.
class tst_ListKeys : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstDownChoosesTheFirstRow_data();
    void firstDownChoosesTheFirstRow();

private:
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

template<class Window>
Open make()
{
    return [] {
        return std::make_unique<Window>();
    };
}

// The row the list shows as chosen and the row the window acts on (selected), -1 for none.
int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.size() == 1 ? list->row(items.first()) : -1;
}

QByteArray listRows(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "<2>" + QByteArray::number(11 + i) + w(u"¹RAD ") + QByteArray::number(i) + "</2>";
    return out;
}

} // namespace

void tst_ListKeys::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    gDepaKey = 14;
    SelectedCustKey = 7;
}

void tst_ListKeys::cleanup()
{
    m_fx.reset();
}

void tst_ListKeys::firstDownChoosesTheFirstRow_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<QList<QByteArray>>("before"); // answers before the list's
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("firstChosen"); // the window chooses the first row itself
    QTest::addColumn<int>("rows");

    const struct
    {
        const char *name;
        Open open;
        QList<QByteArray> before;
        const char *list;
        bool firstChosen;
    } windows[] = {
        {"department orders", make<frmDepaOrde>(), {w(u"<3>SENTRUM</3>")}, "lstList", false},
        {"drive-back",
         [] { return std::make_unique<frmDrivBack>(14, 5, 11, u"PER"_s); },
         {},
         "lstList",
         false},
        {"overview", make<frmOV>(), {"<3>20260310</3>", "<3>12:00:00</3>"}, "lstList", false},
        {"previous orders", make<frmLiPrevOrd>(), {}, "lstList", true},
        {"drivers", make<frmLiDriv>(), {}, "lstList", true},
        {"departments", make<frmLiDepa>(), {}, "lstList", true},
        {"department picker", make<frmXSelDepa>(), {}, "lstList", true},
        {"street picker", make<frmSelStreet>(), {}, "lstList", true},
        {"group picker", make<frmSelMGroup>(), {}, "lstList", true},
        {"merchandise picker", make<frmSelMerc>(), {}, "lstList", true},
        {"choice picker", make<frmXSelMercCh>(), {}, "lstChoice", true},
    };
    for (const auto &window : windows) {
        for (const int rows : {1, 3}) {
            QTest::addRow("%s, %d row%s", window.name, rows, rows == 1 ? "" : "s")
                << window.open << window.before << QString::fromLatin1(window.list)
                << window.firstChosen << rows;
        }
    }
}

void tst_ListKeys::firstDownChoosesTheFirstRow()
{
    QFETCH(Open, open);
    QFETCH(QList<QByteArray>, before);
    QFETCH(QString, list);
    QFETCH(bool, firstChosen);
    QFETCH(int, rows);
    for (const QByteArray &answer : before)
        m_fx->answer(answer);
    m_fx->answer(listRows(rows));
    const std::unique_ptr<QDialog> window = open();
    window->show();
    QVERIFY(waitActivated(*window));
    QVERIFY(activate(*window));
    auto *lst = child<QListWidget>(*window, qPrintable(list));
    QCOMPARE(lst->count(), rows);

    // The operator comes to the list by keyboard; a chosen row is the highlighted one, and
    // without one nothing is highlighted.
    lst->setFocus(Qt::TabFocusReason);
    const int chosen = firstChosen ? 0 : -1;
    QCOMPARE(selectedRow(lst), chosen);
    QCOMPARE(lst->currentRow(), chosen);

    QTest::keyClick(lst, Qt::Key_Down);
    const int next = firstChosen ? qMin(1, rows - 1) : 0;
    QCOMPARE(selectedRow(lst), next);
    QCOMPARE(lst->currentRow(), next);
    // What the window acts on: the highlighted row's key.
    QCOMPARE(selectedKey(lst), 11.0 + next);

    QTest::keyClick(lst, Qt::Key_Up);
    QCOMPARE(selectedRow(lst), 0);
    QCOMPARE(lst->currentRow(), 0);
    window->hide();
}

QTEST_MAIN(tst_ListKeys)
#include "tst_ListKeys.moc"
