#include "app/Startup.h"
#include "app/frmLogin.h"
#include "app/frmMainMenu.h"
#include "state/GlobalState.h"
#include "state/WindowRegistry.h"

#include "ScriptedSeams.h"

#include "state/OrderState.h"
#include "state/StateReset.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The windows the program opens by name that no subsystem makes: none any more. A name added
// to the menu before its window exists goes here until the window registers itself.
const QStringList kNotMadeYet = {};

// Windows that other windows open by name, not the main menu or the login window.
const QStringList kOpenedByWindows
    = {u"frmOrders"_s, u"frmShowOrder"_s, u"frmNECust"_s, u"frmSelStreet"_s};

QStringList sorted(QStringList names)
{
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace

// The windows opened by name: every name the main menu and the login window ask for is
// registered at start-up or listed as not made yet, and a name nobody registered is never
// opened in silence.
class tst_WindowNames : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyNameIsRegisteredOrNotMadeYet();
    void notMadeYetTellsUser_data();
    void notMadeYetTellsUser();
};

void tst_WindowNames::init()
{
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gLogEnabled = false;
    gCompanyID = u"3041"_s; // with the credit-note entry available
    gUserName = u"Kari Admin"_s;
    gAccessLevel = 2;
    unregisterAllWindows();
}

void tst_WindowNames::cleanup()
{
    setMissingWindowHandler({});
    unregisterAllWindows();
}

void tst_WindowNames::everyNameIsRegisteredOrNotMadeYet()
{
    TestSeams seams;
    RegisterAllWindows();
    const QStringList registered = registeredWindows();
    // Stand-ins record what would have opened; the department picker picks a department, so
    // that the department orders are asked for too.
    QStringList opened;
    for (const QString &name : registered) {
        registerWindow(name, [&opened, name] {
            opened << name;
            if (name == u"frmXSelDepa")
                SelDepaKey = 3;
        });
    }
    QStringList missing;
    setMissingWindowHandler([&missing](const QString &name) { missing << name; });

    {
        frmMainMenu menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        for (QAction *entry : menu.findChildren<QAction *>()) {
            if (!entry->menu() && !entry->isSeparator())
                entry->trigger();
        }
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
            QTest::keyClick(&menu, key);
        menu.hide();
    }
    {
        frmLogin login;
        login.show();
        QTest::mouseDClick(login.findChild<QLabel *>(u"lblVersion"_s), Qt::LeftButton);
    }

    QCOMPARE(sorted(missing), sorted(kNotMadeYet));
    // Every registration is reached by something.
    QCOMPARE(sorted(opened + kOpenedByWindows), registered);
}

void tst_WindowNames::notMadeYetTellsUser_data()
{
    QTest::addColumn<QString>("entry"); // a menu entry, or "" for the key
    QTest::addColumn<int>("key");
    QTest::newRow("F2") << QString() << int(Qt::Key_F2);
    QTest::newRow("F3") << QString() << int(Qt::Key_F3);
    QTest::newRow("F4") << QString() << int(Qt::Key_F4);
    QTest::newRow("F5") << QString() << int(Qt::Key_F5);
    QTest::newRow("menu entry") << u"mnuPrintCust"_s << 0;
}

void tst_WindowNames::notMadeYetTellsUser()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    TestSeams seams;
    frmMainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    if (entry.isEmpty())
        QTest::keyClick(&menu, Qt::Key(key));
    else
        menu.findChild<QAction *>(entry)->trigger();
    QCOMPARE(seams.messages->take(), QStringList{u"Dette vinduet er ikke laget ennå."_s});
    QVERIFY(seams.endings.isEmpty());
}

QTEST_MAIN(tst_WindowNames)
#include "tst_WindowNames.moc"
