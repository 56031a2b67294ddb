#include "../client/orders/LiveServer.h"

#include "app/ServerLogin.h"
#include "controls/DateBox.h"
#include "dialogs/RegisterDialog.h"
#include "followup/frmOV.h"
#include "records/C_ORDERS.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The order overview against the real brx-server with its demo company (clock at 17 May 2024
// 12:34:56): orders saved as order entry saves them appear in the day's list, are cancelled once
// and only once, get another driver, and are found by the filter.
class tst_OverviewE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aDayInTheOverview();
    void beforeSixTheDayBefore();

private:
    void logIn(const ServerProcess &server);
    void act(const QString &window, std::function<void(QDialog &)> action);

    LiveServer m_live;
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

// The list's row of the order, or -1.
int rowOf(const QListWidget *list, double key)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toDouble() == key)
            return i;
    }
    return -1;
}

QList<double> keysOf(const QListWidget *list)
{
    QList<double> keys;
    for (int i = 0; i < list->count(); ++i)
        keys << list->item(i)->data(Qt::UserRole).toDouble();
    return keys;
}

// Clicks the order's row as a person does, which selects it.
void clickOrder(QListWidget *list, double key)
{
    const int row = rowOf(list, key);
    QVERIFY2(row >= 0, qPrintable(u"no row for order "_s + QString::number(key)));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Makes the window the active one, which key handling needs.
bool activate(QWidget &window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// A key pressed in the overview, back in front after its dialogs.
void pressKey(frmOV &window, QListWidget *list, Qt::Key key)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    QTest::keyClick(list, key);
}

} // namespace

void tst_OverviewE2E::initTestCase()
{
    QVERIFY2(m_live.process.start(), qPrintable(m_live.process.error()));
}

void tst_OverviewE2E::init()
{
    m_seams = startClient(m_live.process, QDir::tempPath());
}

void tst_OverviewE2E::cleanup()
{
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    unregisterAllWindows();
    m_seams.reset();
}

void tst_OverviewE2E::logIn(const ServerProcess &server)
{
    gServerHost = u"127.0.0.1:"_s + QString::number(server.port());
    QVERIFY(logInToDemo(u"ORD"_s));
}

void tst_OverviewE2E::act(const QString &window, std::function<void(QDialog &)> action)
{
    ::act(*m_seams->modal, window, ready, std::move(action));
}

void tst_OverviewE2E::aDayInTheOverview()
{
    logIn(m_live.process);
    // An order for SENTRUM not driven out yet, and one for MAJORSTUEN with PER OLSEN (key 1).
    const double taken = LiveServer::saveOrder(1, 1, 0, {{"1", "S", "MARGHERITA", 1, 159}}, 159);
    const double out = LiveServer::saveOrder(2, 2, 1, {{"2", "S", "PEPPERONI", 1, 189}}, 189);
    QVERIFY(taken > 0 && out > 0);
    const QString outNumber = GetStrField(u"ORDERS"_s, u"NUMBER"_s, out);
    QVERIFY(!outNumber.isEmpty());
    ScriptedMessages &messages = *m_seams->messages;

    frmOV window;
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.firstActivationDone(); }));
    auto *list = child<QListWidget>(window, "lstList");
    const QList<double> listed = keysOf(list);
    QVERIFY(listed.contains(taken));
    QVERIFY(listed.contains(out));
    QCOMPARE(child<QLabel>(window, "lblPeriod")->text(), u"17.05.2024 - 17.05.2024"_s);
    QCOMPARE(child<QLabel>(window, "lblCount")->text(),
             u"Antall bestillinger i listen: "_s + QString::number(list->count()));
    // Each row begins with the order's number, under "Nr" of the heading.
    QCOMPARE(list->item(rowOf(list, out))->text().section(u' ', 0, 0, QString::SectionSkipEmpty),
             outNumber);

    // Cancelled once: only the flag changes on the server.
    clickOrder(list, taken);
    messages.answers.enqueue(true);
    pressKey(window, list, Qt::Key_F4);
    QCOMPARE(messages.take(), QStringList{u"Skal denne annuleres ?"_s});
    {
        C_ORDERS order;
        QCOMPARE(order.GetRecord(taken), Record::Fetch::Fetched);
        QCOMPARE(order.CANCELED(), u"T"_s);
        QCOMPARE(order.TOTAMT(), 159.0);
        QCOMPARE(order.DEPAKEY(), 1.0);
    }
    // The refreshed list keeps the order selected; a second cancellation is turned down.
    QCOMPARE(selectedKey(list), taken);
    pressKey(window, list, Qt::Key_F4);
    QCOMPARE(messages.take(), QStringList{u"Denne bestillingen er allerede annulert !"_s});

    // Not driven out: no driver to change.
    m_seams->modal->letRun(u"frmOVEdit"_s);
    pressKey(window, list, Qt::Key_F6);
    QCOMPARE(messages.take(),
             QStringList{u"Bestillingen er ikke utkjørt og kan derfor ikke endres"_s});
    m_seams->modal->realWindows.remove(u"frmOVEdit"_s);

    // Driven out with PER OLSEN: AHMED KHAN (key 2) takes it over.
    clickOrder(list, out);
    double shownDriver = -1;
    act(u"frmOVEdit"_s, [&](QDialog &d) {
        auto *box = child<QComboBox>(d, "cmbDriv");
        shownDriver = box->currentData().toDouble();
        box->setCurrentIndex(box->findData(2));
        QVERIFY(activate(d));
        QTest::keyClick(box, Qt::Key_F12);
        QVERIFY(!d.isVisible());
    });
    pressKey(window, list, Qt::Key_F6);
    QCOMPARE(shownDriver, 1.0);
    QCOMPARE(GetDblField(u"ORDERS"_s, u"DRIVKEY"_s, out), 2.0);
    QCOMPARE(selectedKey(list), out);

    // The filter by order number finds that order alone.
    act(u"frmOVFilter"_s, [&](QDialog &d) {
        auto *order = child<QLineEdit>(d, "txtOrderNum");
        QVERIFY(activate(d));
        order->setFocus();
        QTest::keyClicks(order, outNumber);
        QTest::keyClick(order, Qt::Key_F12);
    });
    pressKey(window, list, Qt::Key_F5);
    QCOMPARE(keysOf(list), QList<double>{out});
    QCOMPARE(child<QLabel>(window, "lblOrderNum")->text(), outNumber);
    QCOMPARE(child<QLabel>(window, "lblPeriod")->text(), QString());
    QCOMPARE(child<QLabel>(window, "lblCount")->text(), u"Antall bestillinger i listen: 1"_s);

    // The filter by shop: MAJORSTUEN's orders only.
    act(u"frmOVFilter"_s, [&](QDialog &d) {
        auto *shop = child<QComboBox>(d, "cmbDepa");
        shop->setCurrentIndex(shop->findData(2));
        QVERIFY(press(d, "cmdOK"));
    });
    pressKey(window, list, Qt::Key_F5);
    QVERIFY(keysOf(list).contains(out));
    QVERIFY(!keysOf(list).contains(taken));
    QCOMPARE(child<QLabel>(window, "lblDepa")->text(), u"MAJORSTUEN"_s);
    QCOMPARE(m_seams->modal->opened.count(u"frmOVFilter"_s), 2);
}

void tst_OverviewE2E::beforeSixTheDayBefore()
{
    // At 05:59 on 18 May the overview still shows the evening of 17 May.
    ServerProcess early(
        {u"--demo"_s, u"--fixed-time"_s, u"20240518055900"_s, u"--demo-history-days"_s, u"0"_s});
    QVERIFY2(early.start(), qPrintable(early.error()));
    logIn(early);
    frmOV window;
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.firstActivationDone(); }));
    QCOMPARE(child<QLabel>(window, "lblPeriod")->text(), u"17.05.2024 - 17.05.2024"_s);
    QCOMPARE(gOvFromDate, u"20240517"_s);
    QCOMPARE(gOvToDate, u"20240517"_s);
    QVERIFY(
        child<QLabel>(window, "lblCount")->text().startsWith(u"Antall bestillinger i listen: "_s));
}

QTEST_MAIN(tst_OverviewE2E)
#include "tst_OverviewE2E.moc"
