#include "app/ServerLogin.h"
#include "app/Startup.h"
#include "app/frmMainMenu.h"
#include "controls/Grid.h"
#include "controls/NumberBox.h"
#include "dialogs/RegisterDialog.h"
#include "dialogs/ListFilling.h"
#include "orders/frmOrders.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/RegisterState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The order rules changed in the settings window "Diverse", opened from the main menu by an
// extended user, and the order window that follows them, against the real brx-server with its
// demo company (clock standing at 12:34, day prices until the night hour is moved).
class tst_SettingsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dayDriveChargeAndMinimumOrder();
    void nightFromNoon();

private:
    // Opens "Diverse" from the main menu and runs the action in it once it has read its settings.
    void changeOrderRules(const std::function<void(QDialog &)> &action);
    // Opens the order window for INGRID DAHL (drive charge on) and runs the action in it.
    void takeOrder(const std::function<void(frmOrders &)> &action);

    ServerProcess m_server;
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

// Types over the number box as a person does.
void typeNumber(QDialog &dialog, const char *name, const QString &digits)
{
    auto *box = child<NumberBox>(dialog, name);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, digits);
}

} // namespace

void tst_SettingsE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_SettingsE2E::init()
{
    m_seams = startClient(m_server, QDir::tempPath());
    RegisterAllWindows();
    // The settings windows ask for level 1.
    QVERIFY(logInToDemo(u"UTV"_s));
    QCOMPARE(gAccessLevel, 1.0);
}

void tst_SettingsE2E::cleanup()
{
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    unregisterAllWindows();
    m_seams.reset();
}

void tst_SettingsE2E::changeOrderRules(const std::function<void(QDialog &)> &action)
{
    bool ran = false;
    ::act(*m_seams->modal, u"frmCnfMisc"_s, ready, [&](QDialog &dialog) {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        action(dialog);
        ran = true;
    });
    {
        frmMainMenu menu;
        menu.show();
        menu.findChild<QAction *>(u"mnuCnfMisc"_s)->trigger();
    }
    QVERIFY(ran);
    QCOMPARE(m_seams->messages->take(), QStringList());
    // The menu went without being closed: the user is still logged in.
    QCOMPARE(m_seams->endings, QList<int>());
}

void tst_SettingsE2E::takeOrder(const std::function<void(frmOrders &)> &action)
{
    QListWidget found;
    QCOMPARE(FillListBox(u"CUST"_s, found, u"90011223"_s), Exchange::Answered);
    QCOMPARE(found.count(), 1);
    SelectedCustKey = found.item(0)->data(Qt::UserRole).toDouble();
    bool ran = false;
    ::act(*m_seams->modal, u"frmOrders"_s, ready, [&](QDialog &dialog) {
        auto &window = static_cast<frmOrders &>(dialog);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        action(window);
        ran = true;
    });
    QVERIFY(openWindow(u"frmOrders"_s));
    QVERIFY(ran);
}

// The day drive charge and the minimum order typed in "Diverse" are what the next order uses.
void tst_SettingsE2E::dayDriveChargeAndMinimumOrder()
{
    changeOrderRules([](QDialog &dialog) {
        QCOMPARE(child<NumberBox>(dialog, "tdbnDrivChg")->value(), 49.0);
        QCOMPARE(child<NumberBox>(dialog, "tdbnMinOrdAmt")->value(), 150.0);
        typeNumber(dialog, "tdbnDrivChg", u"79"_s);
        typeNumber(dialog, "tdbnMinOrdAmt", u"300"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(GetSysDbl(u"DRIVCHG"_s), 79.0);

    takeOrder([&](frmOrders &w) {
        QCOMPARE(w.lblDrivChg->text(), u"79,00"_s);
        w.fgMerc->setFocus();
        QTest::keyClick(w.fgMerc, Qt::Key_F8);
        QCOMPARE(m_seams->messages->take(),
                 QStringList{u"Varesum er lavere enn minimumsordre (300)"_s});
        QVERIFY(press(w, "cmdCancel"));
    });
}

// With night prices from 12:00 the server's 12:34 is night: the order takes the night drive
// charge.
void tst_SettingsE2E::nightFromNoon()
{
    changeOrderRules([](QDialog &dialog) {
        auto *night = child<QComboBox>(dialog, "cmbNightFrom");
        QCOMPARE(night->currentText(), u"23:00"_s);
        typeNumber(dialog, "tdbnDrivChgNight", u"89"_s);
        night->setFocus();
        QTest::keyClicks(night, u"12"_s);
        QCOMPARE(night->currentText(), u"12:00"_s);
        QTest::keyClick(night, Qt::Key_F12, Qt::ShiftModifier);
        QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(GetSysDbl(u"NIGHTPRICEFROM"_s), 12.0);

    takeOrder([](frmOrders &w) {
        QCOMPARE(w.lblDrivChg->text(), u"89,00"_s);
        QVERIFY(press(w, "cmdCancel"));
    });
}

QTEST_MAIN(tst_SettingsE2E)
#include "tst_SettingsE2E.moc"
