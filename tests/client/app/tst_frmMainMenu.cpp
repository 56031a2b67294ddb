/*
 * Checks the main menu window: its title and visible parts for each company, which menu entries
 * each access level may use, the function keys with their buttons, and logging out on exit.
 * kEntries pairs every menu action with the window it should open. recordOpenings registers an
 * opener for each such window that only appends to m_opened, so a test triggers an action and then
 * compares m_opened. The openers for the order search and the department order also record
 * SearchPurpose or gDepaKey, showing what the menu set before opening them. Exiting goes through
 * the test server, whose received requests show the logout.
 */
#include "app/frmMainMenu.h"
#include "state/GlobalState.h"
#include "state/WindowRegistry.h"

#include "ScriptedSeams.h"
#include "TestServer.h"
#include "WidgetHelpers.h"

#include "state/FollowupState.h"
#include "state/OrderState.h"
#include "state/StateReset.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every menu entry with the window it opens; "" for the entry without an action.
const QList<std::pair<QString, QString>> kEntries = {
    {u"mnuCust2"_s, u"frmLiCust"_s},
    {u"mnuDrivers"_s, u"frmLiDriv"_s},
    {u"mnuMerc"_s, u"frmLiMerc"_s},
    {u"mnuMercGrp"_s, u"frmLiMGroup"_s},
    {u"mnuChoice"_s, u"frmLiChoice"_s},
    {u"mnuDepa"_s, u"frmLiDepa"_s},
    {u"mnuUserS"_s, u"frmLiUser"_s},
    {u"mnuStreet"_s, u"frmLiStreet"_s},
    {u"mnuPrintCust"_s, u"frmPrCust"_s},
    {u"mnuPrintDriv"_s, u"frmPrDriv"_s},
    {u"mnuPrintMerc"_s, u"frmPrMerc"_s},
    {u"mnuPrintMercSales"_s, u"frmPrSalMerc"_s},
    {u"mnuPrintDepaSales"_s, u"frmPrSalDep"_s},
    {u"mnuPrTaxRepoDet"_s, u"frmPrTaxRepDet"_s},
    {u"mnuPrTaxRepoSum"_s, u"frmPrTaxRepSum"_s},
    {u"mnuPrintDrivZList"_s, u"frmPrDrivZList"_s},
    {u"mnuPrintDrivZOne"_s, u"frmPrDrivZOne"_s},
    {u"mnuPrintDepaZList"_s, u"frmPrDepaZList"_s},
    {u"mnuPrintDepaZOne"_s, u"frmPrDepaZOne"_s},
    {u"mnuKMList"_s, u"frmPrKMList"_s},
    {u"mnuDrivStat"_s, u"frmPrDrivStat"_s},
    {u"mnuPrintCustAcc"_s, u"frmCustSrch 3002"_s},
    {u"mnuCCSend"_s, u"frmPrCCSend"_s},
    {u"mnuInvoGen"_s, u"frmInvoGen"_s},
    {u"mnuPrintInvoJo"_s, u"frmPrInvoJo"_s},
    {u"mnuPrintInvo"_s, u"frmPrInvoS"_s},
    {u"mnuRegPay"_s, u"frmRegPay"_s},
    {u"mnuPrPayJour"_s, QString()},
    {u"mnuPrintRemList"_s, u"frmPrRemList"_s},
    {u"mnuPrintRem"_s, u"frmPrOneRem"_s},
    {u"mnuCreaCred"_s, u"frmCreaCred"_s},
    {u"mnuConfComp"_s, u"frmCnfComp"_s},
    {u"mnuConfInvo"_s, u"frmCnfInvo"_s},
    {u"mnuConfRem"_s, u"frmCnfRem"_s},
    {u"mnuCnfPrint"_s, u"frmCnfPrint"_s},
    {u"mnuCnfMisc"_s, u"frmCnfMisc"_s},
    {u"mnuXDiscLog"_s, u"frmPrXDiscLog"_s},
    {u"mnuCanLog"_s, u"frmPrCanLog"_s},
    {u"mnuUserStatus"_s, u"frmUserStatus"_s},
    {u"mnuDataMaint"_s, u"frmDBMaint"_s},
    {u"mnuProgUpdate"_s, u"ProgUp"_s},
};

} // namespace

class tst_frmMainMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void load_data();
    void load();
    void accessLevels_data();
    void accessLevels();
    void functionKeysAreButtons_data();
    void functionKeysAreButtons();
    void departmentNotChosen();
    void escapeFocusesExit();
    void escapeThenEnterExits_data();
    void escapeThenEnterExits();
    void closingLogsOut();

private:
    // Registers a recording opener for every window the menu can open.
    void recordOpenings();

    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<TestServer> m_server;
    // Names of opened windows, in order. Tests clear it before each action they check.
    QStringList m_opened;
};

void tst_frmMainMenu::init()
{
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gLogEnabled = false;
    gCompanyID = u"1000"_s;
    gUserID = u"ADM"_s;
    gUserName = u"Kari Admin"_s;
    gUserInfo = u"Sentralbord"_s;
    gAccessLevel = 2;
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
    m_server = std::make_unique<TestServer>();
    gServerHost = m_server->address();
    m_opened.clear();
    recordOpenings();
}

void tst_frmMainMenu::cleanup()
{
    // The openers capture this, so they are removed before the members are reset and before the
    // next init registers fresh ones.
    unregisterAllWindows();
    m_server.reset();
    m_seams.reset();
}

void tst_frmMainMenu::recordOpenings()
{
    // These windows are reached from the buttons and function keys, not from kEntries.
    QStringList names{
        u"frmCustSrch"_s, u"frmXSelDepa"_s, u"frmDepaOrde"_s, u"frmOV"_s, u"frmDepaStatus"_s};
    for (const auto &entry : kEntries) {
        // Empty entries open nothing. An entry containing a blank, such as "frmCustSrch 3002", is
        // an expected record, not a window name, and frmCustSrch is already listed above.
        if (!entry.second.isEmpty() && !entry.second.contains(u' '))
            names << entry.second;
    }
    for (const QString &name : names) {
        registerWindow(name, [this, name] {
            // frmCustSrch is recorded with SearchPurpose and frmDepaOrde with gDepaKey, giving
            // strings like "frmCustSrch 3001" or "frmDepaOrde 3".
            if (name == u"frmCustSrch")
                m_opened << name + u' ' + QString::number(SearchPurpose);
            else if (name == u"frmDepaOrde")
                m_opened << name + u' ' + QString::number(gDepaKey);
            else
                m_opened << name;
            // Setting SelDepaKey to 3 acts as the department picked in frmXSelDepa. The F3 row
            // then expects frmDepaOrde to open with gDepaKey 3.
            if (name == u"frmXSelDepa")
                SelDepaKey = 3;
        });
    }
}

void tst_frmMainMenu::load_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("frameShown");
    QTest::addColumn<bool>("creditNotes");
    // Companies 3014 and 3039 hide Frame1, and 3026 and 3041 enable mnuCreaCred. Company 1000 does
    // neither.
    QTest::newRow("ordinary") << u"1000"_s << true << false;
    QTest::newRow("3014 hides the supplier") << u"3014"_s << false << false;
    QTest::newRow("3039 hides the supplier") << u"3039"_s << false << false;
    QTest::newRow("3026 makes credit notes") << u"3026"_s << true << true;
    QTest::newRow("3041 makes credit notes") << u"3041"_s << true << true;
}

void tst_frmMainMenu::load()
{
    QFETCH(QString, company);
    QFETCH(bool, frameShown);
    QFETCH(bool, creditNotes);
    gCompanyID = company;
    frmMainMenu menu;
    menu.show();
    // The title joins name, version and gUserName with fixed runs of blanks. The user label joins
    // gUserName and gUserInfo with " / ".
    QCOMPARE(menu.windowTitle(), u"BRX     Versjon 1.07A       Kari Admin"_s);
    QCOMPARE(menu.findChild<QLabel *>(u"lblUserInfo"_s)->text(), u"Kari Admin / Sentralbord"_s);
    QCOMPARE(menu.findChild<QFrame *>(u"Frame1"_s)->isVisible(), frameShown);
    QCOMPARE(menu.findChild<QAction *>(u"mnuCreaCred"_s)->isEnabled(), creditNotes);
}

void tst_frmMainMenu::accessLevels_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<QStringList>("refused");

    // At level 0 every entry but these four is refused, so the refused list is built from kEntries
    // rather than written out.
    const QStringList orderTakerMay{
        u"mnuCust2"_s, u"mnuUserStatus"_s, u"mnuProgUpdate"_s, u"mnuPrPayJour"_s};
    QStringList level0Refused;
    for (const auto &entry : kEntries) {
        if (!orderTakerMay.contains(entry.first))
            level0Refused << entry.first;
    }
    QTest::newRow("order taker") << 0.0 << level0Refused;
    // Level 1 is refused only mnuUserS and mnuDataMaint, and level 2 is refused nothing.
    QTest::newRow("extended") << 1.0 << QStringList{u"mnuUserS"_s, u"mnuDataMaint"_s};
    QTest::newRow("administrator") << 2.0 << QStringList();
}

void tst_frmMainMenu::accessLevels()
{
    QFETCH(double, level);
    QFETCH(QStringList, refused);
    gAccessLevel = level;
    gCompanyID = u"3041"_s; // with the credit-note entry available
    frmMainMenu menu;
    for (const auto &[name, window] : kEntries) {
        // Both recorders are cleared for each entry, so each comparison sees only what this one
        // action did.
        m_opened.clear();
        m_seams->messages->shown.clear();
        auto *action = menu.findChild<QAction *>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
        // A refused entry shows the no-access message and opens nothing. An allowed entry shows no
        // message and opens its window, or nothing at all for mnuPrPayJour, whose window name is
        // empty.
        if (refused.contains(name)) {
            QCOMPARE(m_seams->messages->shown, QStringList{u"Du har ikke tilgang til dette !"_s});
            QCOMPARE(m_opened, QStringList());
        } else {
            QCOMPARE(m_seams->messages->shown, QStringList());
            QCOMPARE(m_opened, window.isEmpty() ? QStringList() : QStringList{window});
        }
    }
    QCOMPARE(SearchPurpose, 0); // reset after the account statement's search
}

void tst_frmMainMenu::functionKeysAreButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("opened");
    // F2 opens the customer search with SearchPurpose 3001. F3 opens the department choice and
    // then the department order for the department picked there.
    QTest::newRow("F2") << int(Qt::Key_F2) << u"cmdOrders"_s << QStringList{u"frmCustSrch 3001"_s};
    QTest::newRow("F3") << int(Qt::Key_F3) << u"cmdDepaOrde"_s
                        << QStringList{u"frmXSelDepa"_s, u"frmDepaOrde 3"_s};
    QTest::newRow("F4") << int(Qt::Key_F4) << u"cmdOV"_s << QStringList{u"frmOV"_s};
    QTest::newRow("F5") << int(Qt::Key_F5) << u"cmdDepaStatus"_s << QStringList{u"frmDepaStatus"_s};
}

void tst_frmMainMenu::functionKeysAreButtons()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(QStringList, opened);
    gAccessLevel = 0; // the buttons ask for no level
    frmMainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    // A key and its button must give the same openings, so the key is pressed first, the record is
    // cleared, and then the button is pressed.
    QTest::keyClick(&menu, Qt::Key(key));
    QCOMPARE(m_opened, opened);
    m_opened.clear();
    QVERIFY(press(menu, button.toLatin1().constData()));
    QCOMPARE(m_opened, opened);
    // SearchPurpose is back to 0 once the search window has returned.
    QCOMPARE(SearchPurpose, 0);
}

void tst_frmMainMenu::departmentNotChosen()
{
    // frmXSelDepa is registered again with an opener that leaves SelDepaKey unset. With no
    // department picked, frmDepaOrde does not open and gDepaKey keeps its 9.
    registerWindow(u"frmXSelDepa"_s, [this] { m_opened << u"frmXSelDepa"_s; });
    gDepaKey = 9;
    frmMainMenu menu;
    menu.show();
    QVERIFY(press(menu, "cmdDepaOrde"));
    QCOMPARE(m_opened, QStringList{u"frmXSelDepa"_s});
    QCOMPARE(gDepaKey, 9.0);
}

void tst_frmMainMenu::escapeFocusesExit()
{
    frmMainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    // Escape only moves focus to cmdExit and the menu stays open. QTRY_VERIFY waits for the focus
    // change.
    QTest::keyClick(&menu, Qt::Key_Escape);
    QTRY_VERIFY(menu.findChild<QPushButton *>(u"cmdExit"_s)->hasFocus());
    QVERIFY(menu.isVisible());
}

void tst_frmMainMenu::escapeThenEnterExits_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
}

void tst_frmMainMenu::escapeThenEnterExits()
{
    QFETCH(int, key);
    // Exiting sends a logout request, so the server needs a reply, and an empty page is enough.
    m_server->setReply(TestServer::answer(TestServer::page("")));
    frmMainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    // Keys as the keyboard delivers them: to the window, and on to the control with the focus.
    QTest::keyClick(menu.windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(menu.findChild<QPushButton *>(u"cmdExit"_s)->hasFocus());
    // Keypad Enter arrives with KeypadModifier. Both it and Return must press the focused exit
    // button.
    QTest::keyClick(menu.windowHandle(),
                    Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // The exit makes exactly one connection, a logout, then ends the program with code 0 and hides
    // the menu.
    QCOMPARE(m_server->connectionCount(), 1);
    QVERIFY(m_server->received().value(0).contains("<d>LOGOUT</d>"));
    QCOMPARE(m_seams->endings, QList<int>{0});
    QVERIFY(!menu.isVisible());
}

void tst_frmMainMenu::closingLogsOut()
{
    m_server->setReply(TestServer::answer(TestServer::page("")));
    // These session values appear in the logout request: the password in m, the login reference in
    // q and the user number in r.
    gLoginRef = u"R77"_s;
    gUserNo = 7;
    gPassword = u"pw"_s;
    frmMainMenu menu;
    menu.show();
    QVERIFY(press(menu, "cmdExit"));
    // The logout is the only request. It has the same form as the login request but with c set to
    // 5 and an added d field.
    QCOMPARE(m_server->received(),
             QList<QByteArray>{"GET /brx001.php?p=<a><c>5</c><d>LOGOUT</d><k>1000</k><l>ADM</l>"
                               "<m>pw</m><o>C</o><p>1.07A</p><q>R77</q><r>7</r></a> HTTP/1.1\r\n"
                               "Host: "
                               + gServerHost.toLatin1() + "\r\nConnection: Keep -Alive\r\n\r\n"});
    QCOMPARE(m_seams->endings, QList<int>{0});
}

QTEST_MAIN(tst_frmMainMenu)
#include "tst_frmMainMenu.moc"
