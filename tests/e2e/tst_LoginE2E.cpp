/*
 * Drives login, the main menu and logout end to end against a server process started once for the
 * whole run. Each test gets a fresh client from startClient with the login globals cleared, and
 * logs in by typing into the frmLogin fields. It then checks the global login state, which menu
 * entries reach their windows or raise the access refusal, and that closing the menu ends the
 * session. Scripted seams record the messages shown and each time the client ends.
 */
#include "app/Startup.h"
#include "app/frmLogin.h"
#include "app/frmMainMenu.h"
#include "state/Access.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include "server/GenericCalls.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The client's login, main menu and logout against the real brx-server with its demo company.
class tst_LoginE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logInAsEachUser_data();
    void logInAsEachUser();
    void wrongPasswordEndsLogin();

private:
    void logIn(const QString &user, const QString &password);

    ServerProcess m_server;
    std::unique_ptr<TestSeams> m_seams;
    QStringList m_opened;
};

void tst_LoginE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_LoginE2E::init()
{
    // The globals are cleared after startClient so that checks such as gUserNo > 0 cannot pass on
    // a previous test's login.
    m_seams = startClient(m_server, QDir::tempPath());
    gCompanyID.clear();
    gUserID.clear();
    gLoginRef.clear();
    gUserNo = 0;
    gAccessLevel = 0;
    m_opened.clear();
}

void tst_LoginE2E::cleanup()
{
    // Registrations capture this and m_opened, so they are removed before the next test's client
    // starts.
    unregisterAllWindows();
    m_seams.reset();
}

void tst_LoginE2E::logIn(const QString &user, const QString &password)
{
    frmLogin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClicks(window.findChild<QLineEdit *>(u"txtCompID"_s), u"1000"_s);
    QTest::keyClicks(window.findChild<QLineEdit *>(u"txtUserID"_s), user);
    QTest::keyClicks(window.findChild<QLineEdit *>(u"txtPW"_s), password);
    QVERIFY(press(window, "cmdOK"));
    // The login window hides after OK whether or not the login succeeded, so
    // wrongPasswordEndsLogin reuses this helper.
    QVERIFY(!window.isVisible());
}

void tst_LoginE2E::logInAsEachUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("maySeeDrivers");
    QTest::addColumn<bool>("maySeeUsers");
    // The level is compared with gAccessLevel as a double; the two flags say whether the drivers
    // and users menu entries may open their windows.
    QTest::newRow("administrator") << u"adm"_s << 2.0 << true << true;
    QTest::newRow("extended") << u"UTV"_s << 1.0 << true << false;
    QTest::newRow("order taker") << u"ord"_s << 0.0 << false << false;
}

void tst_LoginE2E::logInAsEachUser()
{
    QFETCH(QString, user);
    QFETCH(double, level);
    QFETCH(bool, maySeeDrivers);
    QFETCH(bool, maySeeUsers);

    // The demo passwords equal the user IDs; typed in small letters they still match.
    logIn(user, user.toLower());
    QVERIFY(gLoggedIn);
    QCOMPARE(gUserID, user.toUpper());
    QCOMPARE(gAccessLevel, level);
    QVERIFY(!gLoginRef.isEmpty());
    QVERIFY(gUserNo > 0);

    // Stub windows that only record their name, so m_opened shows which menu entries reached a
    // window.
    for (const char *name : {"frmLiDriv", "frmLiUser", "frmLiCust"}) {
        const QString window = QString::fromLatin1(name);
        registerWindow(window, [this, window] { m_opened << window; });
    }
    RegisterAppWindows();
    QStringList statusLines;
    m_seams->modal->on(u"frmUserStatus"_s, [&statusLines](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>(u"lstList"_s);
        QTRY_VERIFY(list->count() > 0);
        for (int i = 0; i < list->count(); ++i)
            statusLines << list->item(i)->text();
        QVERIFY(press(dialog, "cmdExit"));
    });

    frmMainMenu menu;
    menu.show();
    for (const char *entry : {"mnuDrivers", "mnuUserS", "mnuCust2", "mnuUserStatus"})
        menu.findChild<QAction *>(QString::fromLatin1(entry))->trigger();
    QStringList expected;
    if (maySeeDrivers)
        expected << u"frmLiDriv"_s;
    if (maySeeUsers)
        expected << u"frmLiUser"_s;
    expected << u"frmLiCust"_s;
    QCOMPARE(m_opened, expected);
    // One refusal message per blocked entry: the order taker gets 1 + 1 = 2, the extended user 0 +
    // 1 = 1 and the administrator none.
    const int refusals = int(!maySeeDrivers) + int(!maySeeUsers);
    QCOMPARE(m_seams->messages->take(),
             QStringList(refusals, u"Du har ikke tilgang til dette !"_s));
    QVERIFY2(statusLines.join(u'\n').contains(user.toUpper()), qPrintable(statusLines.join(u'\n')));

    // Closing the menu logs out: the server refuses the login afterwards and ends the client.
    menu.close();
    // Closing the menu ends the client once, with code 0.
    QCOMPARE(m_seams->endings, QList<int>{0});
    // Any server call after logout is refused, which shows the message below and ends the client a
    // second time, giving {0, 0}.
    GetSysStr(u"COMPNAME"_s);
    QCOMPARE(m_seams->messages->take(),
             QStringList{u"Du er ikke logget inn. Programmet avsluttes."_s});
    QCOMPARE(m_seams->endings, (QList<int>{0, 0}));
}

void tst_LoginE2E::wrongPasswordEndsLogin()
{
    // The wrong password is typed against the administrator user.
    logIn(u"ADM"_s, u"feil"_s);
    QVERIFY(!gLoggedIn);
    QCOMPARE(m_seams->messages->take(), QStringList{u"Feil firma ID, bruker ID eller passord."_s});
}

QTEST_MAIN(tst_LoginE2E)
#include "tst_LoginE2E.moc"
