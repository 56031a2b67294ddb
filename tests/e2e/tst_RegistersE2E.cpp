/*
 * Drives the register windows end to end against one server process started in initTestCase, where
 * an order is also saved through a raw request as ADM so that one driver and one customer have
 * orders. Before each test, init starts a fresh client whose seams script modal windows and
 * message boxes, and it registers the windows by name; cleanup unregisters them and drops the
 * seams. In a test, act queues a scripted action for a named window before the click that opens
 * it, and ScriptedMessages records each message shown and replies to questions from answers queued
 * beforehand. The server's data is never reset between tests, so one test's saves are visible to
 * the next, and administratorRenamesHimself restores the ADM user ID it changes.
 */
#include "app/ServerLogin.h"
#include "common/Modal.h"
#include "controls/NumberBox.h"
#include "dialogs/RegisterDialog.h"
#include "records/C_CUST.h"
#include "records/C_DRIV.h"
#include "records/C_MERC.h"
#include "records/C_USERS.h"
#include "registers/RegisterWindows.h"
#include "registers/frmLiDriv.h"
#include "registers/frmNEUsers.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The register windows against the real brx-server with its demo company: what an administrator
// does with drivers, choices, department areas and streets, and what an order taker may do.
class tst_RegistersE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void administratorKeepsDrivers();
    void administratorAssignsChoicesToAPizza();
    void administratorSetsDepartmentOfPostcodes();
    void streetCompletesTheCustomersAddress();
    void orderTakerKeepsCustomers();
    void orderTakerIsRefusedOtherRegisters();
    void administratorRenamesHimself();

private:
    void logInAs(const QString &user);
    // Acts in the modal window of this name once its first fetch is done; a window the action
    // leaves open (a failed check, a refusal) is cancelled afterwards.
    void act(const QString &window, std::function<void(QDialog &)> action);

    // Started once for the whole class; every test talks to this process and sees what earlier
    // tests saved.
    ServerProcess m_server;
    // Replaced in each init and reset in cleanup, so every test gets its own scripted windows and
    // messages.
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

// Presses the button as a person does, with the mouse.
void click(const QWidget &window, const char *button)
{
    // A mouse click on the button fires its clicked signal the way a real click would, unlike
    // calling the slot directly.
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Sets the whole text at once, with no key events; QLineEdit emits textChanged for this but not
// textEdited.
void setText(const QWidget &window, const char *field, const QString &text)
{
    child<QLineEdit>(window, field)->setText(text);
}

// Returns the first row whose UserRole data equals the key, or -1 when no row holds it, so a
// deleted record is checked with a comparison against -1.
int rowOfKey(const QListWidget *list, double key)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toDouble() == key)
            return i;
    }
    return -1;
}

// Selects the row whose text starts with the text; false when there is none.
bool selectRow(QListWidget *list, const QString &start)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(start)) {
            list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

} // namespace

// If this fails, QtTest skips every test of the class, since they all depend on the server and the
// saved order.
void tst_RegistersE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    // An order of driver 1 and customer 1, which must therefore stay.
    Login adm("1000", "ADM", "ADM");
    QVERIFY(logIn(m_server, adm));
    // Builds 66 fields, one per pass with field running from 1 to 66; each ends with the same
    // byte, and only fields 12 and 14 carry "1", so field 11 adds just the byte and field 12 adds
    // "1" followed by it.
    QByteArray order;
    for (int field = 1; field < 67; ++field)
        order += (field == 12 || field == 14 ? "1" : "") + QByteArray("\xB9");
    // The request names command 7, table ORDERS and key 0, followed by the login's tail; the reply
    // must match byte for byte, otherwise the order was not saved as expected.
    QCOMPARE(m_server.ask("<a><c>7</c><g>ORDERS</g><h>0</h><i>" + order + "</i>" + adm.tail()),
             QByteArray("<1><2>1</2></1>!+!+!+"));
}

void tst_RegistersE2E::init()
{
    // A new client per test, so that windows and global state left by one test do not reach the
    // next.
    m_seams = startClient(m_server, QDir::tempPath());
    // Set after startClient, so every test runs with street checking on.
    gCheckStreets = true;
    // The register windows open by name, as the main menu opens them.
    RegisterRegisterWindows();
}

void tst_RegistersE2E::cleanup()
{
    unregisterAllWindows();
    m_seams.reset();
}

void tst_RegistersE2E::logInAs(const QString &user)
{
    QVERIFY(logInToDemo(user));
}

// The readiness check casts every window to RegisterDialog, so act fits only windows of that kind;
// the action starts once the window's first activation, and with it the first fetch, is done.
void tst_RegistersE2E::act(const QString &window, std::function<void(QDialog &)> action)
{
    ::act(
        *m_seams->modal,
        window,
        [](QDialog &dialog) { return static_cast<RegisterDialog &>(dialog).firstActivationDone(); },
        std::move(action));
}

void tst_RegistersE2E::administratorKeepsDrivers()
{
    logInAs(u"ADM"_s);
    ScriptedMessages &messages = *m_seams->messages;
    double created = 0;
    act(u"frmLiDriv"_s, [&](QDialog &list) {
        auto *lstList = child<QListWidget>(list, "lstList");
        // The five demo drivers, listed in fixed-width columns; the first row is PER OLSEN with
        // number 11.
        QCOMPARE(lstList->count(), 5);
        QCOMPARE(lstList->item(0)->text(),
                 u"  11   PER OLSEN                                       94455667        Ja"_s);

        // A new driver: a taken number, then a free one.
        act(u"frmNEDriv"_s, [&](QDialog &edit) {
            auto *number = child<NumberBox>(edit, "tdbnNumber");
            // Number 12 belongs to a demo driver, so the save is refused, the message is shown and
            // focus returns to the number box; number 41 is then accepted and the window closes.
            number->setValue(12);
            setText(edit, "txtName", u" Nils Nilsen "_s);
            setText(edit, "txtMobTel", u"900 11 222"_s);
            click(edit, "cmdOK");
            QCOMPARE(messages.take(), QStringList{u"Dette nummer finnes fra før"_s});
            QCOMPARE(edit.focusWidget(), number);
            number->setValue(41);
            click(edit, "cmdOK");
            QVERIFY(!edit.isVisible());
        });
        click(list, "cmdNew");
        // gSelDrivKey holds the key of the driver just saved, and the list selects that row.
        created = gSelDrivKey;
        QVERIFY(created > 0);
        QCOMPARE(selectedKey(lstList), created);
        QCOMPARE(lstList->currentItem()->text(),
                 u"  41   NILS NILSEN                                     900 11 222      Ja"_s);

        // Its name in other letters is taken too.
        act(u"frmNEDriv"_s, [&](QDialog &edit) {
            // The name is compared without regard to case: "nils nilsen" clashes with the stored
            // "NILS NILSEN". The window stays open and act cancels it afterwards.
            child<NumberBox>(edit, "tdbnNumber")->setValue(42);
            setText(edit, "txtName", u"nils nilsen"_s);
            click(edit, "cmdOK");
            QCOMPARE(messages.take(), QStringList{u"Dette navnet finnes fra før"_s});
            QCOMPARE(edit.focusWidget(), child<QLineEdit>(edit, "txtName"));
        });
        click(list, "cmdNew");
        // Five demo drivers plus Nils Nilsen; the refused save added nothing.
        QCOMPARE(lstList->count(), 6);

        // Edited: the list finds the row again and shows the change.
        act(u"frmNEDriv"_s, [&](QDialog &edit) {
            // Names are stored in upper case, whatever case was typed.
            QCOMPARE(child<QLineEdit>(edit, "txtName")->text(), u"NILS NILSEN"_s);
            setText(edit, "txtHomeTel", u"22 33 44 55"_s);
            click(edit, "cmdOK");
            QVERIFY(!edit.isVisible());
        });
        click(list, "cmdEdit");
        QCOMPARE(selectedKey(lstList), created);
        // Compared with the row after the save, the home telephone column is now filled in.
        QCOMPARE(lstList->currentItem()->text(),
                 u"  41   NILS NILSEN                     22 33 44 55     900 11 222      Ja"_s);

        // Deleted.
        m_seams->messages->answers.enqueue(true);
        click(list, "cmdDelete");
        QCOMPARE(rowOfKey(lstList, created), -1);
        QCOMPARE(lstList->count(), 5);
        QCOMPARE(messages.take(),
                 QStringList{u"Er du sikker på at denne sjåføren skal slettes ?"_s});

        // A driver with orders stays, and the server says why.
        QVERIFY(selectRow(lstList, u"  11 "_s));
        m_seams->messages->answers.enqueue(true);
        click(list, "cmdDelete");
        QCOMPARE(messages.take(),
                 (QStringList{u"Er du sikker på at denne sjåføren skal slettes ?"_s,
                              u"Sjåføren kan ikke slettes fordi den har bestillinger. Merk den "
                              u"heller som ikke aktiv."_s}));
        QCOMPARE(lstList->count(), 5);
        QVERIFY(rowOfKey(lstList, 1) >= 0);
        click(list, "cmdExit");
    });
    // Runs the scripted driver list; the act calls above only queue actions for when each window
    // opens.
    QVERIFY(openWindow(u"frmLiDriv"_s));
    // Three edit windows: the new driver, the refused duplicate name and the edit.
    QCOMPARE(m_seams->modal->opened.count(u"frmNEDriv"_s), 3);
    C_DRIV gone;
    // A row that is not found reads back with key 0.
    QCOMPARE(gone.GetRecord(created), Record::Fetch::NotFound);
    QCOMPARE(gone.NUMKEY(), 0.0);
}

void tst_RegistersE2E::administratorAssignsChoicesToAPizza()
{
    logInAs(u"ADM"_s);
    const auto listed = [](const QDialog &window, const char *list) {
        return rowTexts(child<QListWidget>(window, list));
    };
    act(u"frmLiMerc"_s, [&](QDialog &list) {
        // The space after the name keeps the match to the row of Vegetar alone.
        QVERIFY(selectRow(child<QListWidget>(list, "lstList"), u"Vegetar "_s));
        act(u"frmNEMerc"_s, [&](QDialog &edit) {
            QCOMPARE(child<QLineEdit>(edit, "txtName")->text(), u"Vegetar"_s);
            QCOMPARE(
                listed(edit, "lstMercCh1"),
                (QStringList{u"Ekstra ost"_s, u"Ekstra skinke"_s, u"Jalapeños"_s, u"Ananas"_s}));
            QCOMPARE(
                listed(edit, "lstMercCh2"),
                (QStringList{
                    u"Glutenfri bunn"_s, u"Tynn bunn"_s, u"Uten løk"_s, u"Hvitløksdressing"_s}));

            // List 2 becomes Ananas and Tynn bunn.
            act(u"frmMercCh"_s, [&](QDialog &choices) {
                auto *all = child<QListWidget>(choices, "lstList");
                QStringList selected;
                // One pass both notes what was selected and sets the new selection. The noted
                // names come in the chooser's row order, which differs from the order the edit
                // window shows them in.
                for (int i = 0; i < all->count(); ++i) {
                    if (all->item(i)->isSelected())
                        selected << all->item(i)->text();
                    all->item(i)->setSelected(all->item(i)->text() == u"Ananas"
                                              || all->item(i)->text() == u"Tynn bunn");
                }
                QCOMPARE(selected,
                         (QStringList{u"Glutenfri bunn"_s,
                                      u"Hvitløksdressing"_s,
                                      u"Tynn bunn"_s,
                                      u"Uten løk"_s}));
                click(choices, "cmdOK");
            });
            click(edit, "cmdMercCh2");
            QCOMPARE(listed(edit, "lstMercCh2"), (QStringList{u"Ananas"_s, u"Tynn bunn"_s}));

            // List 1 left with nothing chosen.
            act(u"frmMercCh"_s, [&](QDialog &choices) {
                child<QListWidget>(choices, "lstList")->clearSelection();
                click(choices, "cmdOK");
            });
            click(edit, "cmdMercCh1");
            QCOMPARE(listed(edit, "lstMercCh1"), QStringList());
            // The pizza is cancelled, yet the flags checked below reflect the choice lists changed
            // through frmMercCh.
            click(edit, "cmdCancel");
        });
        click(list, "cmdEdit");
        click(list, "cmdExit");
    });
    QVERIFY(openWindow(u"frmLiMerc"_s));
    QCOMPARE(m_seams->modal->opened.count(u"frmMercCh"_s), 2);

    // Order entry asks the choice lists only of merchandise whose flags say it has them.
    C_MERC pizza;
    // Key 6 is Vegetar in the demo data.
    QCOMPARE(pizza.GetRecord(6), Record::Fetch::Fetched);
    QCOMPARE(pizza.NAME(), u"Vegetar"_s);
    QCOMPARE(pizza.HASMERCCH1(), u"F"_s);
    QCOMPARE(pizza.HASMERCCH2(), u"T"_s);
}

void tst_RegistersE2E::administratorSetsDepartmentOfPostcodes()
{
    logInAs(u"ADM"_s);
    ScriptedMessages &messages = *m_seams->messages;
    act(u"frmLiStreet"_s, [&](QDialog &list) {
        auto *lstList = child<QListWidget>(list, "lstList");
        setText(list, "txtSrch", u"karl"_s);
        click(list, "cmdSrch");
        // Two stretches of the same street, with postcodes 0154 and 0162, both in department 1.
        QCOMPARE(rowTexts(lstList),
                 (QStringList{u"KARL JOHANS GATE                  1      25  0154    OSLO       "
                              u"          C3         1 SENTRUM"_s,
                              u"KARL JOHANS GATE                 26      47  0162    OSLO       "
                              u"          B3         1 SENTRUM"_s}));

        // Postcodes 0150 to 0159 go to MAJORSTUEN.
        act(u"frmSetDepa"_s, [&](QDialog &areas) {
            setText(areas, "txtFrom", u"0150"_s);
            setText(areas, "txtTo", u"0159"_s);
            auto *departments = child<QComboBox>(areas, "cmbDepa");
            // The department combo shows a suffix after the name, so the text is matched in full.
            departments->setCurrentIndex(departments->findText(u"MAJORSTUEN (Kampanje)"_s));
            m_seams->messages->answers.enqueue(true);
            click(areas, "cmdOK");
            QVERIFY(!areas.isVisible());
        });
        click(list, "cmdSetDepa");
        // A confirmation answered yes, then the message that the change is complete.
        QCOMPARE(messages.take(), (QStringList{u"Er du sikker ?"_s, u"FERDIG !"_s}));

        // Searching again refetches the rows, which shows the stretches' new departments.
        click(list, "cmdSrch");
        QVERIFY2(lstList->item(0)->text().endsWith(u"C3         2 MAJORSTUEN"_s),
                 qPrintable(lstList->item(0)->text()));
        QVERIFY2(lstList->item(1)->text().endsWith(u"B3         1 SENTRUM"_s),
                 qPrintable(lstList->item(1)->text()));
        click(list, "cmdExit");
    });
    QVERIFY(openWindow(u"frmLiStreet"_s));
    QCOMPARE(m_seams->modal->opened.count(u"frmSetDepa"_s), 1);
}

void tst_RegistersE2E::streetCompletesTheCustomersAddress()
{
    logInAs(u"ADM"_s);
    act(u"frmLiCust"_s, [&](QDialog &list) {
        auto *lstList = child<QListWidget>(list, "lstList");
        setText(list, "txtSrch", u"bogstad"_s);
        click(list, "cmdSrch");
        QCOMPARE(lstList->count(), 1);

        act(u"frmNECust"_s, [&](QDialog &edit) {
            setText(edit, "txtID", u"41414141"_s);
            setText(edit, "txtCustName", u"Eva Lund"_s);
            // Leaving the street field with house 45 offers the second stretch only.
            act(u"frmSelStreet"_s, [&](QDialog &selector) {
                QCOMPARE(rowTexts(child<QListWidget>(selector, "lstList")),
                         QStringList{u"BOGSTADVEIEN                     41      80  0366    OSLO "
                                     u"              2 MAJORSTUEN"_s});
                click(selector, "cmdOK");
            });
            // Leaving a field needs the window to be the active one.
            edit.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&edit));
            auto *street = child<QLineEdit>(edit, "txtDelStreet");
            street->setFocus();
            street->setText(u"bogstadveien 45"_s);
            QTest::keyClick(street, Qt::Key_Tab);
            // QTRY_COMPARE waits, because the street and its fields are filled only after the
            // selector closes.
            QTRY_COMPARE(street->text(), u"BOGSTADVEIEN"_s);
            QCOMPARE(child<QLineEdit>(edit, "txtDelMapRef")->text(), u"A2"_s);
            QCOMPARE(child<QLineEdit>(edit, "txtDelPostCode")->text(), u"0366"_s);
            QCOMPARE(child<QLineEdit>(edit, "txtDelCity")->text(), u"OSLO"_s);
            QCOMPARE(child<QComboBox>(edit, "cmbDepa")->currentText(), u"MAJORSTUEN (Kampanje)"_s);
            setText(edit, "txtDelHouseNo", u"45"_s);
            click(edit, "cmdOK");
            QVERIFY(!edit.isVisible());
        });
        click(list, "cmdNew");
        QCOMPARE(lstList->count(), 2);
        // NewCustKey holds the key of the customer just saved, and the list selects that row.
        QCOMPARE(selectedKey(lstList), NewCustKey);
        QCOMPARE(lstList->currentItem()->text(),
                 u"41414141    EVA LUND                       BOGSTADVEIEN 45                      "
                 u"0366 OSLO"_s);
        click(list, "cmdExit");
    });
    QVERIFY(openWindow(u"frmLiCust"_s));

    C_CUST saved;
    QCOMPARE(saved.GetRecord(NewCustKey), Record::Fetch::Fetched);
    QCOMPARE(saved.DEL_STREET(), u"BOGSTADVEIEN"_s);
    QCOMPARE(saved.DEPAKEY(), 2.0);
    // The search name LUND comes from the name Eva Lund.
    QCOMPARE(saved.SRCHNAME1(), u"LUND"_s);
}

void tst_RegistersE2E::orderTakerKeepsCustomers()
{
    logInAs(u"ORD"_s);
    ScriptedMessages &messages = *m_seams->messages;
    act(u"frmLiCust"_s, [&](QDialog &list) {
        auto *lstList = child<QListWidget>(list, "lstList");
        // Finds the demo customer 22446688, PER HANSEN.
        setText(list, "txtSrch", u"2244"_s);
        click(list, "cmdSrch");
        QCOMPARE(lstList->count(), 1);

        // A telephone number that another customer has is refused.
        act(u"frmNECust"_s, [&](QDialog &edit) {
            setText(edit, "txtID", u"22446688"_s);
            setText(edit, "txtCustName", u"Ola Nordmann"_s);
            click(edit, "cmdOK");
            // The refusal puts focus back on the field whose value clashes.
            QCOMPARE(messages.take(), QStringList{u"Dette telefonnr finnes fra før"_s});
            QCOMPARE(edit.focusWidget(), child<QLineEdit>(edit, "txtID"));
            setText(edit, "txtID", u"22440000"_s);
            click(edit, "cmdOK");
            QVERIFY(!edit.isVisible());
        });
        click(list, "cmdNew");
        const double created = NewCustKey;
        QVERIFY(created > 0);
        QCOMPARE(lstList->count(), 2);
        QCOMPARE(selectedKey(lstList), created);

        // A new name gives new search names, by which the customer is found.
        act(u"frmNECust"_s, [&](QDialog &edit) {
            QCOMPARE(child<QLineEdit>(edit, "txtCustName")->text(), u"OLA NORDMANN"_s);
            setText(edit, "txtCustName", u"Ola Nordmann-Hansen"_s);
            click(edit, "cmdOK");
            QVERIFY(!edit.isVisible());
        });
        click(list, "cmdEdit");
        setText(list, "txtSrch", u"hansen"_s);
        click(list, "cmdSrch");
        // Both customers are found through the search name taken from the new name's last part;
        // the new customer has no address, so its row ends after the name.
        QCOMPARE(rowTexts(lstList),
                 (QStringList{u"22440000    OLA NORDMANN-HANSEN"_s,
                              u"22446688    PER HANSEN                     STORGATA 15          "
                              u"                0155 OSLO"_s}));

        // Deleted; a customer with orders stays.
        QVERIFY(selectRow(lstList, u"22440000"_s));
        m_seams->messages->answers.enqueue(true);
        click(list, "cmdDelete");
        QCOMPARE(rowOfKey(lstList, created), -1);
        QCOMPARE(messages.take(), QStringList{u"Er du sikker på at denne kunden skal slettes ?"_s});
        QVERIFY(selectRow(lstList, u"22446688"_s));
        m_seams->messages->answers.enqueue(true);
        click(list, "cmdDelete");
        QCOMPARE(messages.take(),
                 (QStringList{u"Er du sikker på at denne kunden skal slettes ?"_s,
                              u"Kunden kan ikke slettes fordi den har bestillinger."_s}));
        // Only PER HANSEN is left: the new customer was deleted, and PER HANSEN stays because he
        // has orders.
        QCOMPARE(lstList->count(), 1);
        click(list, "cmdExit");
    });
    QVERIFY(openWindow(u"frmLiCust"_s));
    QCOMPARE(m_seams->modal->opened.count(u"frmNECust"_s), 2);
}

void tst_RegistersE2E::orderTakerIsRefusedOtherRegisters()
{
    logInAs(u"ORD"_s);
    const QString noAccess = u"Du har ikke tilgang til dette !"_s;
    ScriptedMessages &messages = *m_seams->messages;
    // The menu would not open the driver list; opened anyway, it reads but cannot write.
    frmLiDriv list;
    list.show();
    QVERIFY(QTest::qWaitFor([&] { return list.firstActivationDone(); }));
    auto *lstList = child<QListWidget>(list, "lstList");
    QCOMPARE(lstList->count(), 5);

    QVERIFY(selectRow(lstList, u"  12 "_s));
    m_seams->messages->answers.enqueue(true);
    click(list, "cmdDelete");
    QCOMPARE(messages.take(),
             (QStringList{u"Er du sikker på at denne sjåføren skal slettes ?"_s, noAccess}));
    QCOMPARE(lstList->count(), 5);

    // The check before a save is refused, and so would the save be.
    act(u"frmNEDriv"_s, [&](QDialog &edit) {
        child<NumberBox>(edit, "tdbnNumber")->setValue(50);
        setText(edit, "txtName", u"Ny Sjåfør"_s);
        click(edit, "cmdOK");
        // The server's refusal alone: nothing is said about the number.
        QCOMPARE(messages.take(), QStringList{noAccess});
        QVERIFY(edit.isVisible());
    });
    click(list, "cmdNew");
    // A record saved directly is refused the same way and gets no key.
    C_DRIV driver;
    driver.ClearRecord();
    driver.NUMBER(50);
    driver.NAME(u"NY SJÅFØR"_s);
    driver.Update();
    QCOMPARE(messages.take(), QStringList{noAccess});
    QCOMPARE(driver.NUMKEY(), 0.0);
    QCOMPARE(lstList->count(), 5);
}

void tst_RegistersE2E::administratorRenamesHimself()
{
    logInAs(u"ADM"_s);
    // gEditUserKey points the user window at the logged-in user, whose ID field must show the
    // current gUserID.
    const auto renameTo = [&](const QString &id) {
        gEditUserKey = gUserNo;
        act(u"frmNEUsers"_s, [&](QDialog &edit) {
            QCOMPARE(child<QLineEdit>(edit, "txtUserID")->text(), gUserID);
            setText(edit, "txtUserID", id);
            click(edit, "cmdOK");
            QVERIFY(!edit.isVisible());
        });
        frmNEUsers window;
        runModal(window);
    };

    // He goes on under his new ID: the next request is his, not "not logged in".
    renameTo(u"AD2"_s);
    // The client's gUserID follows the new ID, and the record read next is fetched under it.
    QCOMPARE(gUserID, u"AD2"_s);
    C_USERS me;
    QCOMPARE(me.GetRecord(gUserNo), Record::Fetch::Fetched);
    QCOMPARE(me.USERID(), u"AD2"_s);

    // And back, for the tests that log in as ADM.
    renameTo(u"ADM"_s);
    QCOMPARE(gUserID, u"ADM"_s);
    QCOMPARE(me.GetRecord(gUserNo), Record::Fetch::Fetched);
    QCOMPARE(me.USERID(), u"ADM"_s);
}

QTEST_MAIN(tst_RegistersE2E)
#include "tst_RegistersE2E.moc"
