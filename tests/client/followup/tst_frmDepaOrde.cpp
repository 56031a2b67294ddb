/*
 * Drives the department follow-up window and the dialogs it opens through real key presses and
 * clicks. They run against a RegisterFixture whose scripted server hands out queued answers in
 * order and records every request. Each test queues its answers before the action that asks for
 * them, and uses act() to register what to do in a dialog before the key that opens it. Afterwards
 * it compares the recorded request bytes, the messages shown and the Yes/No answers taken, the
 * jobs on the scripted printers and the programs launched. init() gives every test a fresh
 * fixture, a temporary application folder and department 14; cleanup() removes them along with the
 * window registry.
 */
#include "../registers/RegisterFixture.h"

#include "ScriptedPrinters.h"

#include "followup/FollowupWindows.h"
#include "followup/frmDepaOrde.h"
#include "followup/frmDepaStatus.h"
#include "followup/frmDrivBack.h"
#include "followup/frmDrivNum.h"
#include "followup/frmXDisc.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

// The department window and its dialogs against the scripted server: the request bytes of every
// step, the questions and messages, the receipts that reach the printers, and what the windows
// do when the server does not answer.
class tst_frmDepaOrde : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opening();
    void withoutSelectedRowNothingHappens_data();
    void withoutSelectedRowNothingHappens();
    void cancelledDriverNumberSendsNothing_data();
    void cancelledDriverNumberSendsNothing();
    void driveOutKeepsTheSelection();
    void driveOutByKeys_data();
    void driveOutByKeys();
    void listThatDidNotCome();
    void driveBackSendsEveryKeyInListOrder();
    void driveBackWithNothingToSettleCloses();
    void driverSettlement_data();
    void driverSettlement();
    void departmentSettlement_data();
    void departmentSettlement();
    void settlementPrinterUnknown();
    void printCopy_data();
    void printCopy();
    void showOrder();
    void opensByName();

    void driverNumber_data();
    void driverNumber();
    void driverNumberConfirmed_data();
    void driverNumberConfirmed();

    void drivBackExtraDiscountKeepsTheRow();
    void drivBackWithoutList();
    void drivBackRefused();
    void drivBackOkWithEmptyListSendsNothing();

    void extraDiscount_data();
    void extraDiscount();
    void extraDiscountNotTaken_data();
    void extraDiscountNotTaken();
    void extraDiscountUnknownCloses();

    void statusRefreshes();
    void statusTickDuringRefreshStartsNone();
    void statusKeepsOldListWithoutAnswer();

private:
    // Opens the department window for department 14 with three undelivered orders.
    void open(frmDepaOrde &window);
    // The driver-number window, answered by typing the number and Enter; the driver's name is
    // confirmed with Yes.
    void driverTypes(const QString &number, double key, const QString &name);
    // The next exchange gets an error page.
    void failNext();

    // A new fixture per test, so queued answers, recorded requests and message answers never carry
    // over between tests.
    std::unique_ptr<RegisterFixture> m_fx;
    // The folder behind gAppPath; cleanup() removes it after the fixture.
    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

// Each row holds the order key before "¹" and the shown text after it, so the list shows orders
// 1001 to 1003 while requests name keys 17, 23 and 40.
const QByteArray kUndelivered = w(u"<2>17¹1001     STORGATA 15</2>"
                                  u"<2>23¹1002     BOGSTADVEIEN 22</2>"
                                  u"<2>40¹1003     SMALGANGEN 33</2>");
// The two requests made on opening for department 14, the name first and then the undelivered
// list; most tests skip them with mid(2).
const QByteArray kOpening = w(u"<c>5</c><d>GETSTRFLD</d><e>DEPA¹NAME¹14</e>");
const QByteArray kUndeliv = w(u"<c>2</c><d>UNDELIV</d><e>14</e>");

// Clicks the list row as a person does.
void clickRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    // A failing QVERIFY in a void helper returns from the helper only; the test is marked failed
    // and the click is skipped.
    QVERIFY(item);
    // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on it.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    // Proves that the click landed on the requested row and made it current.
    QCOMPARE(list->currentRow(), row);
}

// Presses the key in the window, active first as a person's window is.
void pressKey(QWidget &window, Qt::Key key)
{
    // Keys go to the window only once it is active, as they would for a person at the keyboard.
    QVERIFY(activate(window));
    QTest::keyClick(&window, key);
}

// The field has the focus with its whole text selected, once its window is back in front after
// the transport window (the offscreen platform has no window manager to bring it back).
bool isSelectedForRetyping(QLineEdit *box)
{
    // An empty box also passes, since both texts are empty.
    return activate(*box->window()) && box->hasFocus() && box->selectedText() == box->text();
}

} // namespace

void tst_frmDepaOrde::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The trailing slash is kept as part of the path the windows read.
    gAppPath = m_folder->path() + u'/';
    // Department 14 is the one every expected request names.
    gDepaKey = 14;
}

void tst_frmDepaOrde::cleanup()
{
    // The registry that RegisterFollowupWindows fills in opensByName is cleared as well, so no
    // test finds windows registered by another.
    m_fx.reset();
    m_folder.reset();
    unregisterAllWindows();
}

void tst_frmDepaOrde::open(frmDepaOrde &window)
{
    // Answers are handed out in the order the window asks for them: the department name for the
    // caption, then the undelivered rows.
    m_fx->answer(w(u"<3>SENTRUM</3>"));
    m_fx->answer(kUndelivered);
    window.show();
    // Both requests are made while the window is being shown; waitActivated returns once the
    // window is active.
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmDepaOrde::driverTypes(const QString &number, double key, const QString &name)
{
    // The answer to GETDRIVKEYNAME is built by hand as key, separator and name; a key of 5 is
    // written as "5".
    m_fx->answer(w(u"<3>") + (QString::number(key) + u'\u00B9' + name).toLatin1() + "</3>");
    // The Yes that confirms the name the window shows.
    m_fx->seams.messages->answers << true;
    // Runs when frmDrivNum opens: it types the number and Enter, after which the dialog must be
    // hidden.
    m_fx->act(u"frmDrivNum"_s, [number](QDialog &d) {
        QVERIFY(activate(d));
        auto *box = child<QLineEdit>(d, "txtEmpNum");
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!d.isVisible());
    });
}

void tst_frmDepaOrde::failNext()
{
    // An HTML error page instead of an answer; the windows then show the internal-error message.
    m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
}

void tst_frmDepaOrde::opening()
{
    frmDepaOrde window;
    open(window);
    // Opening makes exactly these two requests.
    QCOMPARE(m_fx->requests(), (QList<QByteArray>{kOpening, kUndeliv}));
    QCOMPARE(window.windowTitle(), u"Avdeling: SENTRUM"_s);
    QCOMPARE(child<QLabel>(window, "lblHead")->text(),
             u"Best.nr  Adresse                             Kartref    Beløp  Dato        Tid"_s);
    auto *list = child<QListWidget>(window, "lstList");
    QCOMPARE(rowTexts(list),
             (QStringList{u"1001     STORGATA 15"_s,
                          u"1002     BOGSTADVEIEN 22"_s,
                          u"1003     SMALGANGEN 33"_s}));
    // -1 means that no row is selected after loading.
    QCOMPARE(selectedKey(list), -1.0);
    // The failure label stays hidden when the list has arrived.
    QVERIFY(!child<QLabel>(window, "lblFailed")->isVisible());
    // The buttons are pressed by their keys; Tab passes them by.
    for (const char *name :
         {"cmdDriveout", "cmdDriveBack", "cmdEmpZ", "cmdDepaZ", "cmdPrint", "cmdShow", "cmdExit"})
        QVERIFY2(!(child<QPushButton>(window, name)->focusPolicy() & Qt::TabFocus), name);
    // A stray Esc leaves the shop's window open; Avslutt closes it.
    QTest::keyClick(list, Qt::Key_Escape);
    // Esc on the list leaves the window open.
    QVERIFY(window.isVisible());
    QVERIFY(press(window, "cmdExit"));
    QVERIFY(!window.isVisible());
    // Closing sends nothing more.
    QCOMPARE(m_fx->requests().size(), 2);
}

void tst_frmDepaOrde::withoutSelectedRowNothingHappens_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("drive-out F3") << int(Qt::Key_F3);
    QTest::newRow("copy F7") << int(Qt::Key_F7);
    QTest::newRow("show F8") << int(Qt::Key_F8);
}

void tst_frmDepaOrde::withoutSelectedRowNothingHappens()
{
    QFETCH(int, key);
    frmDepaOrde window;
    open(window);
    // No row is selected after opening, so these keys do nothing.
    pressKey(window, Qt::Key(key));
    // No window, no question, no request.
    QCOMPARE(m_fx->opened(), QStringList());
    // Only the two opening requests were made.
    QCOMPARE(m_fx->requests().size(), 2);
}

void tst_frmDepaOrde::cancelledDriverNumberSendsNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("drive-out F3") << int(Qt::Key_F3);
    QTest::newRow("drive-back F4") << int(Qt::Key_F4);
    QTest::newRow("driver settlement F5") << int(Qt::Key_F5);
}

void tst_frmDepaOrde::cancelledDriverNumberSendsNothing()
{
    QFETCH(int, key);
    frmDepaOrde window;
    open(window);
    // Row 1 is selected so that F3 gets past its need for a row, and every key reaches the
    // driver-number step.
    clickRow(child<QListWidget>(window, "lstList"), 1);
    m_fx->act(u"frmDrivNum"_s, [](QDialog &d) {
        QVERIFY(activate(d));
        QTest::keyClicks(child<QLineEdit>(d, "txtEmpNum"), u"11"_s);
        // Esc cancels after a number has been typed, so the typed 11 is never looked up.
        QTest::keyClick(child<QLineEdit>(d, "txtEmpNum"), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    });
    pressKey(window, Qt::Key(key));
    QCOMPARE(m_fx->opened(), QStringList{u"frmDrivNum"_s});
    QCOMPARE(m_fx->requests().size(), 2);
    // No driver was chosen, so nothing follows the cancelled dialog.
    QCOMPARE(gSelDrivKey, 0.0);
}

void tst_frmDepaOrde::driveOutKeepsTheSelection()
{
    frmDepaOrde window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    clickRow(list, 1);
    driverTypes(u"11"_s, 5, u"PER OLSEN"_s);
    // The empty answer acknowledges DRIVEOUT.
    m_fx->answer(QByteArray());
    // Another order came in meanwhile; the order driven out is still listed as the server has it.
    m_fx->answer(w(u"<2>17¹1001 STORGATA 15</2><2>23¹1002 BOGSTADVEIEN 22 UTE</2>"
                   u"<2>40¹1003 SMALGANGEN 33</2><2>41¹1004 TOLLBUGATA 1</2>"));
    // F3 asks for the driver, drives out order 23 with driver key 5 and reloads the list.
    pressKey(window, Qt::Key_F3);

    QCOMPARE(m_fx->requests().mid(2),
             (QList<QByteArray>{w(u"<c>5</c><d>GETDRIVKEYNAME</d><e>11</e>"),
                                w(u"<c>5</c><d>DRIVEOUT</d><e>23¹5</e>"),
                                kUndeliv}));
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"PER OLSEN"_s});
    // Yes was the default button for the name question.
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>{false});
    QCOMPARE(list->count(), 4);
    // The rebuilt list has four rows, and the selection is still order 23, kept by key rather than
    // by row.
    QCOMPARE(selectedKey(list), 23.0);
}

void tst_frmDepaOrde::driveOutByKeys_data()
{
    QTest::addColumn<QByteArray>("undelivered");
    QTest::addColumn<QByteArray>("driven"); // the order the first Down chooses
    QTest::newRow("one order") << w(u"<2>17¹1001     STORGATA 15</2>") << QByteArray("17");
    QTest::newRow("three orders") << kUndelivered << QByteArray("17");
}

void tst_frmDepaOrde::driveOutByKeys()
{
    QFETCH(QByteArray, undelivered);
    QFETCH(QByteArray, driven);
    frmDepaOrde window;
    m_fx->answer(w(u"<3>SENTRUM</3>"));
    m_fx->answer(undelivered);
    window.show();
    QVERIFY(waitActivated(window));
    auto *list = child<QListWidget>(window, "lstList");
    QVERIFY(activate(window));
    // The list has the focus as soon as the window opens.
    QVERIFY(list->hasFocus());
    // Down chooses the first order; F3 drives it out.
    QTest::keyClick(list, Qt::Key_Down);
    // From no selection, Down chooses the first row, key 17, in both the one-row and the three-row
    // list.
    QCOMPARE(selectedKey(list), driven.toDouble());
    driverTypes(u"11"_s, 5, u"PER OLSEN"_s);
    m_fx->answer(QByteArray());
    m_fx->answer(undelivered);
    // F3 sent to the list rather than to the window still drives the order out.
    QTest::keyClick(list, Qt::Key_F3);

    QCOMPARE(m_fx->opened(), QStringList{u"frmDrivNum"_s});
    // DRIVEOUT carries the chosen order key and driver key 5.
    QCOMPARE(m_fx->requests().mid(2),
             (QList<QByteArray>{w(u"<c>5</c><d>GETDRIVKEYNAME</d><e>11</e>"),
                                w(u"<c>5</c><d>DRIVEOUT</d><e>") + driven + w(u"¹5</e>"),
                                kUndeliv}));
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"PER OLSEN"_s});
}

void tst_frmDepaOrde::listThatDidNotCome()
{
    frmDepaOrde window;
    m_fx->answer(w(u"<3>SENTRUM</3>"));
    // The name arrives, but the undelivered list fails.
    failNext();
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    // Not "no orders": the window says that it does not know.
    QCOMPARE(child<QListWidget>(window, "lstList")->count(), 0);
    auto *failed = child<QLabel>(window, "lblFailed");
    QVERIFY(failed->isVisible());
    // The label tells a failed fetch apart from a department with no orders.
    QCOMPARE(failed->text(), u"Listen kunne ikke hentes fra serveren."_s);
}

void tst_frmDepaOrde::driveBackSendsEveryKeyInListOrder()
{
    frmDepaOrde window;
    open(window);
    // F4 needs no selected row; the driver is asked for first.
    driverTypes(u"11"_s, 5, u"PER OLSEN"_s);
    // These are the driver's rows for frmDrivBack; the empty answer after them acknowledges the
    // settlement.
    m_fx->answer(w(u"<2>17¹1001 STORGATA 15      Kontant  198,00</2>"
                   u"<2>23¹1002 BOGSTADVEIEN 22  Kort     349,00</2>"
                   u"<2>40¹1003 SMALGANGEN 33    Kontant  120,00</2>"));
    m_fx->answer(QByteArray());
    QString caption;
    QString head;
    m_fx->act(u"frmDrivBack"_s, [&](QDialog &d) {
        caption = d.windowTitle();
        head = child<QLabel>(d, "lblHead")->text();
        QCOMPARE(child<QListWidget>(d, "lstList")->count(), 3);
        QVERIFY(activate(d));
        // F12 accepts the settlement and closes the dialog.
        QTest::keyClick(&d, Qt::Key_F12);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    });
    pressKey(window, Qt::Key_F4);

    // The caption joins the typed number and the name from the server.
    QCOMPARE(caption, u"Leveringsoppgjør for: 11 - PER OLSEN"_s);
    QCOMPARE(
        head,
        u"Best.nr  Adresse                             Dato   Tid    Betaling  Beløp   X-Rab"_s);
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"PER OLSEN"_s});
    // The department list stays as it was: no UNDELIV after the settlement.
    QCOMPARE(m_fx->requests().mid(2),
             (QList<QByteArray>{w(u"<c>5</c><d>GETDRIVKEYNAME</d><e>11</e>"),
                                w(u"<c>2</c><d>DRIVEBACK</d><e>14¹5</e>"),
                                w(u"<c>5</c><d>DRIVEBACK</d><e>17¹23¹40</e>")}));
}

void tst_frmDepaOrde::driveBackWithNothingToSettleCloses()
{
    frmDepaOrde window;
    open(window);
    driverTypes(u"12"_s, 6, u"AHMED KHAN"_s);
    // DRIVEBACK answers with an empty list.
    m_fx->answer(QByteArray());
    bool closedAtOnce = false;
    // The dialog is already hidden when act runs, so it closed on its own without waiting for any
    // key.
    m_fx->act(u"frmDrivBack"_s, [&](QDialog &d) { closedAtOnce = !d.isVisible(); });
    pressKey(window, Qt::Key_F4);
    QVERIFY(closedAtOnce);
    QCOMPARE(m_fx->opened(), (QStringList{u"frmDrivNum"_s, u"frmDrivBack"_s}));
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"AHMED KHAN"_s});
    // Nothing is sent after the empty list.
    QCOMPARE(m_fx->requests().mid(2),
             (QList<QByteArray>{w(u"<c>5</c><d>GETDRIVKEYNAME</d><e>12</e>"),
                                w(u"<c>2</c><d>DRIVEBACK</d><e>14¹6</e>")}));
}

void tst_frmDepaOrde::driverSettlement_data()
{
    QTest::addColumn<QByteArray>("answer"); // to EMPZ
    QTest::addColumn<bool>("printed");
    QTest::newRow("settlement 7") << w(u"<3>7</3>") << true;
    QTest::newRow("nothing to settle") << w(u"<3>0</3>") << false;
    QTest::newRow("refused") << w(u"<4>Sjåføren er allerede gjort opp.</4>") << false;
}

void tst_frmDepaOrde::driverSettlement()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, printed);
    // Print jobs are caught by the scripted printers; two printers are installed.
    auto printers = ScriptedPrinters::install();
    printers->printers = {u"Kontor HP"_s, u"KASSE-1 Epson"_s};
    frmDepaOrde window;
    open(window);
    driverTypes(u"11"_s, 5, u"PER OLSEN"_s);
    m_fx->answer(answer);
    if (printed) {
        // The stored printer name for settlements, then the receipt rows.
        m_fx->answer(w(u"<3>kasse</3>"));
        m_fx->answer(w(u"<2>ANSATTOPPGJØR NR 7</2><2>Sjåfør: 11 PER OLSEN</2>"));
    }
    pressKey(window, Qt::Key_F5);

    QList<QByteArray> expected{w(u"<c>5</c><d>GETDRIVKEYNAME</d><e>11</e>"),
                               w(u"<c>5</c><d>EMPZ</d><e>14¹5</e>")};
    if (printed) {
        // Settlement number 7 from the answer goes into PRINTEMPZ; an answer of 0 or a refusal
        // stops before the printer is looked up.
        expected << w(u"<c>5</c><d>GETSYSSTR</d><e>PRINTER_Z</e>")
                 << w(u"<c>4</c><d>PRINTEMPZ</d><e>7¹PRINT</e>");
    }
    QCOMPARE(m_fx->requests().mid(2), expected);
    // The driver's name is the only question.
    QStringList shown = m_fx->seams.messages->take();
    QCOMPARE(shown.takeFirst(), u"PER OLSEN"_s);
    // A refusal's text is the only message after the name.
    if (answer.startsWith("<4>"))
        QCOMPARE(shown, QStringList{u"Sjåføren er allerede gjort opp."_s});
    else
        QCOMPARE(shown, QStringList());
    QCOMPARE(printers->jobs.size(), printed ? 1 : 0);
    if (printed) {
        // The stored name "kasse" leads to the second installed printer, and the job holds the
        // receipt rows as its lines.
        QCOMPARE(printers->jobs[0].printer, u"KASSE-1 Epson"_s);
        QCOMPARE(printers->jobs[0].lines,
                 (QStringList{u"ANSATTOPPGJØR NR 7"_s, u"Sjåfør: 11 PER OLSEN"_s}));
    }
}

void tst_frmDepaOrde::departmentSettlement_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("answer"); // to DEPAZ
    QTest::addColumn<bool>("printed");
    QTest::newRow("yes, settlement 3") << true << w(u"<3>3</3>") << true;
    QTest::newRow("yes, nothing to settle") << true << w(u"<3>0</3>") << false;
    // With No, nothing is queued and nothing is sent.
    QTest::newRow("no") << false << QByteArray() << false;
}

void tst_frmDepaOrde::departmentSettlement()
{
    QFETCH(bool, yes);
    QFETCH(QByteArray, answer);
    QFETCH(bool, printed);
    frmDepaOrde window;
    open(window);
    // The answer to the settlement question.
    m_fx->seams.messages->answers << yes;
    if (yes)
        m_fx->answer(answer);
    if (printed) {
        // Stored with "£" for every backslash: the share \\kassa-pc\bong.
        m_fx->answer(w(u"<3>££kassa-pc£bong</3>"));
        m_fx->answer(w(u"<2>AVDELINGSOPPGJØR NR 3</2>"));
    }
    pressKey(window, Qt::Key_F6);

    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Vil du kjøre avdelingsoppgjør ?"_s});
    // Yes is the default button for this question.
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>{false});
    QList<QByteArray> expected;
    if (yes)
        expected << w(u"<c>5</c><d>DEPAZ</d><e>14</e>");
    if (printed) {
        expected << w(u"<c>5</c><d>GETSYSSTR</d><e>PRINTER_Z</e>")
                 << w(u"<c>4</c><d>PRINTDEPAZ</d><e>3¹PRINT</e>");
    }
    QCOMPARE(m_fx->requests().mid(2), expected);
    const auto &starts = m_fx->seams.launcher->starts;
    QCOMPARE(starts.size(), printed ? 1 : 0);
    if (printed) {
        // A stored share goes to the lp program as host and queue rather than to the scripted
        // printers; only the first four arguments are checked.
        QCOMPARE(starts[0].program, u"lp"_s);
        QCOMPARE(starts[0].arguments.mid(0, 4),
                 (QStringList{u"-h"_s, u"kassa-pc"_s, u"-d"_s, u"bong"_s}));
    }
}

void tst_frmDepaOrde::settlementPrinterUnknown()
{
    frmDepaOrde window;
    open(window);
    m_fx->seams.messages->answers << true;
    m_fx->answer(w(u"<3>3</3>"));
    failNext();
    // DEPAZ answers with settlement 3, then the printer lookup fails.
    pressKey(window, Qt::Key_F6);
    // The settlement stands; nothing goes to the printer an empty name would stand for, and the
    // operator knows which settlement to print again.
    QCOMPARE(m_fx->requests().mid(2),
             (QList<QByteArray>{w(u"<c>5</c><d>DEPAZ</d><e>14</e>"),
                                w(u"<c>5</c><d>GETSYSSTR</d><e>PRINTER_Z</e>")}));
    QCOMPARE(m_fx->seams.messages->take(),
             (QStringList{u"Vil du kjøre avdelingsoppgjør ?"_s,
                          u"Intern feil 1: Kontakt systemleverandøren !"_s,
                          u"Avdelingsoppgjør nr. 3 ble ikke skrevet ut: skriveren kunne ikke "
                          u"hentes fra serveren.\nSkriv det ut fra Utskrifter, Avdelingsoppgjør, "
                          u"Et oppgjør."_s}));
    // No program is started for a printer that is not known.
    QVERIFY(m_fx->seams.launcher->starts.isEmpty());
}

void tst_frmDepaOrde::printCopy_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_frmDepaOrde::printCopy()
{
    QFETCH(bool, yes);
    auto printers = ScriptedPrinters::install();
    printers->printers = {u"Kontor HP"_s, u"KASSE-1 Epson"_s};
    frmDepaOrde window;
    open(window);
    // Row 2 is order key 40.
    clickRow(child<QListWidget>(window, "lstList"), 2);
    m_fx->seams.messages->answers << yes;
    if (yes) {
        m_fx->answer(w(u"<3>kontor</3>"));
        m_fx->answer(w(u"<2>Bestilling nr: 1003</2>"));
    }
    pressKey(window, Qt::Key_F7);

    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Vil du skrive ut kopi av denne bestillingen ?"_s});
    // No is the default button for the copy question.
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>{true});
    if (yes) {
        QCOMPARE(m_fx->requests().mid(2),
                 (QList<QByteArray>{w(u"<c>5</c><d>GETSYSSTR</d><e>PRINTER_COPY</e>"),
                                    w(u"<c>4</c><d>PRINTORD</d><e>40¹PRINT</e>")}));
        QCOMPARE(printers->jobs.size(), 1);
        // The stored name "kontor" leads to the first installed printer.
        QCOMPARE(printers->jobs[0].printer, u"Kontor HP"_s);
        QCOMPARE(printers->jobs[0].lines, QStringList{u"Bestilling nr: 1003"_s});
    } else {
        // With No, only the opening requests were made.
        QCOMPARE(m_fx->requests().size(), 2);
        QVERIFY(printers->jobs.isEmpty());
    }
}

void tst_frmDepaOrde::showOrder()
{
    frmDepaOrde window;
    open(window);
    clickRow(child<QListWidget>(window, "lstList"), 0);
    // Only the <2> rows appear in the order window; the <8> part is not listed.
    m_fx->answer(w(u"<2>Bestilling nr: 1001</2><8>DRIVERINFO¹11 PER OLSEN</8>"));
    QStringList shown;
    m_fx->act(u"frmShowOrder"_s, [&shown](QDialog &d) {
        shown = rowTexts(child<QListWidget>(d, "lstList"));
        QVERIFY(press(d, "cmdOK"));
    });
    pressKey(window, Qt::Key_F8);
    // F8 sets the global order key to the selected order, 17, and asks PRINTORD to show it.
    QCOMPARE(gOrderKey, 17.0);
    QCOMPARE(shown, QStringList{u"Bestilling nr: 1001"_s});
    QCOMPARE(m_fx->requests().mid(2),
             QList<QByteArray>{w(u"<c>4</c><d>PRINTORD</d><e>17¹SHOW</e>")});
}

void tst_frmDepaOrde::opensByName()
{
    // Registers the windows by name; cleanup() removes them again.
    RegisterFollowupWindows();
    QVERIFY(registeredWindows().contains(u"frmDepaOrde"_s));
    QVERIFY(registeredWindows().contains(u"frmDepaStatus"_s));
    // Department 15, so the requests below name 15 rather than the fixture's 14.
    gDepaKey = 15;
    m_fx->answer(w(u"<3>NORD</3>"));
    // An empty undelivered list still lets the window open.
    m_fx->answer(QByteArray());
    QString caption;
    m_fx->act(u"frmDepaOrde"_s, [&caption](QDialog &d) {
        caption = d.windowTitle();
        QVERIFY(press(d, "cmdExit"));
    });
    // Opening by name runs the act registered above and reports success.
    QVERIFY(openWindow(u"frmDepaOrde"_s));
    QCOMPARE(caption, u"Avdeling: NORD"_s);
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{w(u"<c>5</c><d>GETSTRFLD</d><e>DEPA¹NAME¹15</e>"),
                                w(u"<c>2</c><d>UNDELIV</d><e>15</e>")}));
}

void tst_frmDepaOrde::driverNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("answer");    // empty: no request
    QTest::addColumn<QStringList>("messages"); // a name among them is asked, and answered No
    const QStringList fill{u"Fyll ut ansattnr !"_s};
    const QStringList invalid{u"Ugyldig ansattnr !"_s};
    // An empty, blank, non-numeric or zero number is stopped on the client with the fill-in
    // message and no request.
    QTest::newRow("empty") << QString() << QByteArray() << fill;
    QTest::newRow("blanks") << u"   "_s << QByteArray() << fill;
    QTest::newRow("letters") << u"abc"_s << QByteArray() << fill;
    QTest::newRow("0") << u"0"_s << QByteArray() << fill;
    // A key of 0 from the server, a key with no name, and a name with key 0 all count as an
    // invalid number.
    QTest::newRow("unknown number: key 0") << u"99"_s << w(u"<3>0¹</3>") << invalid;
    QTest::newRow("key without a name") << u"99"_s << w(u"<3>8</3>") << invalid;
    QTest::newRow("name without a key") << u"99"_s << w(u"<3>0¹PER OLSEN</3>") << invalid;
    // A valid name is asked about, and answering No leaves the window open.
    QTest::newRow("No to the name")
        << u"11"_s << w(u"<3>5¹PER OLSEN</3>") << QStringList{u"PER OLSEN"_s};
    // A refusal from the server is shown as it arrives.
    QTest::newRow("refused by the server")
        << u"11"_s << w(u"<4>Ingen tilgang.</4>") << QStringList{u"Ingen tilgang."_s};
}

void tst_frmDepaOrde::driverNumber()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    // Earlier choices, which constructing the window must clear.
    gSelDrivKey = 9;
    gSelDrivNum = 9;
    gSelDrivName = u"FRA FØR"_s;
    frmDrivNum window;
    // Opening the window forgets the driver chosen before.
    QCOMPARE(gSelDrivKey, 0.0);
    QCOMPARE(gSelDrivNum, 0.0);
    QCOMPARE(gSelDrivName, QString());
    window.show();
    QVERIFY(activate(window));
    if (!answer.isEmpty())
        m_fx->answer(answer);
    // No is queued only for the rows where the name is asked.
    if (messages.contains(u"PER OLSEN"_s))
        m_fx->seams.messages->answers << false;
    auto *box = child<QLineEdit>(window, "txtEmpNum");
    // The number box has the focus when the window opens.
    QCOMPARE(window.focusWidget(), box);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    QCOMPARE(m_fx->requests().size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty()) {
        // The typed text goes into the request exactly as written.
        QCOMPARE(m_fx->requests()[0],
                 w(u"<c>5</c><d>GETDRIVKEYNAME</d><e>") + typed.toLatin1() + "</e>");
    }
    // The window stays with the number ready to be typed over; nobody is chosen.
    QVERIFY(window.isVisible());
    // The whole number is selected, so the next typing replaces it.
    QVERIFY(isSelectedForRetyping(box));
    QCOMPARE(gSelDrivKey, 0.0);
}

void tst_frmDepaOrde::driverNumberConfirmed_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter") << true;
    QTest::newRow("OK clicked") << false;
}

void tst_frmDepaOrde::driverNumberConfirmed()
{
    QFETCH(bool, byEnter);
    frmDrivNum window;
    window.show();
    QVERIFY(activate(window));
    m_fx->answer(w(u"<3>5¹PER OLSEN</3>"));
    m_fx->seams.messages->answers << true;
    auto *box = child<QLineEdit>(window, "txtEmpNum");
    // The blanks around the number are dropped, so the request carries 11.
    QTest::keyClicks(box, u" 11 "_s);
    if (byEnter)
        QTest::keyClick(box, Qt::Key_Return);
    else
        QVERIFY(press(window, "cmdOK"));
    QCOMPARE(m_fx->requests(), QList<QByteArray>{w(u"<c>5</c><d>GETDRIVKEYNAME</d><e>11</e>")});
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"PER OLSEN"_s});
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>{false});
    QVERIFY(!window.isVisible());
    // A confirmed name sets the driver key, number and name globals.
    QCOMPARE(gSelDrivKey, 5.0);
    QCOMPARE(gSelDrivNum, 11.0);
    QCOMPARE(gSelDrivName, u"PER OLSEN"_s);
}

void tst_frmDepaOrde::drivBackExtraDiscountKeepsTheRow()
{
    const QByteArray rows = w(u"<2>17¹1001 Kontant 198,00</2><2>23¹1002 Kort 349,00</2>");
    m_fx->answer(rows);
    // Department 14 and driver key 5 are what the DRIVEBACK requests below carry.
    frmDrivBack window(14, 5, 11, u"PER OLSEN"_s);
    window.show();
    QVERIFY(waitActivated(window));
    auto *list = child<QListWidget>(window, "lstList");
    clickRow(list, 1);
    // Answers in order: the stored discount 0, then T accepting the new discount, then the
    // reloaded rows.
    m_fx->answer(w(u"<3>0</3>"));
    m_fx->answer(w(u"<3>T</3>"));
    m_fx->answer(w(u"<2>17¹1001 Kontant 198,00</2><2>23¹1002 Kort 349,00  12</2>"));
    m_fx->act(u"frmXDisc"_s, [](QDialog &d) {
        QVERIFY(activate(d));
        auto *box = child<QLineEdit>(d, "txtXDisc");
        QTest::keyClicks(box, u"12"_s);
        QTest::keyClick(&d, Qt::Key_F12);
        QVERIFY(!d.isVisible());
    });
    // F4 opens frmXDisc for the selected row.
    pressKey(window, Qt::Key_F4);

    // The selected row's order key, 23, is handed over in the global.
    QCOMPARE(gOrderKey, 23.0);
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{w(u"<c>2</c><d>DRIVEBACK</d><e>14¹5</e>"),
                                w(u"<c>5</c><d>GETDBLFLD</d><e>ORDERS¹XDISCOUNT¹23</e>"),
                                w(u"<c>5</c><d>XDISC</d><e>23¹12</e>"),
                                w(u"<c>2</c><d>DRIVEBACK</d><e>14¹5</e>")}));
    // The reloaded row shows the discount, and the selection stays on key 23.
    QCOMPARE(list->item(1)->text(), u"1002 Kort 349,00  12"_s);
    QCOMPARE(selectedKey(list), 23.0);
    // Without a selected row F4 does nothing.
    list->clearSelection();
    // With no row selected, F4 opens nothing and sends nothing.
    pressKey(window, Qt::Key_F4);
    QCOMPARE(m_fx->requests().size(), 4);
    QCOMPARE(m_fx->opened(), QStringList{u"frmXDisc"_s});
}

void tst_frmDepaOrde::drivBackWithoutList()
{
    failNext();
    frmDrivBack window(14, 5, 11, u"PER OLSEN"_s);
    window.show();
    QVERIFY(waitActivated(window));
    // The list fetch failed.
    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    // Not "nothing to settle": the window stays and says why it is empty; OK sends nothing.
    QVERIFY(window.isVisible());
    QCOMPARE(child<QLabel>(window, "lblFailed")->text(),
             u"Listen kunne ikke hentes fra serveren."_s);
    QVERIFY(child<QLabel>(window, "lblFailed")->isVisible());
    // OK neither sends nor closes while the list is unknown.
    QVERIFY(press(window, "cmdOK"));
    QVERIFY(window.isVisible());
    QCOMPARE(m_fx->requests().size(), 1);
    // Cancel closes without a request.
    QVERIFY(press(window, "cmdCancel"));
    QVERIFY(!window.isVisible());
}

void tst_frmDepaOrde::drivBackRefused()
{
    m_fx->answer(w(u"<2>17¹1001</2><2>23¹1002</2>"));
    frmDrivBack window(14, 5, 11, u"PER OLSEN"_s);
    window.show();
    QVERIFY(waitActivated(window));
    // Another client settled order 17 meanwhile: the server says so, and the list shows what is
    // left to settle.
    m_fx->answer(w(u"<4>Bestilling 1001 er allerede levert.</4>"));
    m_fx->answer(w(u"<2>23¹1002</2>"));
    // OK sends keys 17 and 23; after the refusal the window stays open and reloads.
    QVERIFY(press(window, "cmdOK"));
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Bestilling 1001 er allerede levert."_s});
    QVERIFY(window.isVisible());
    QCOMPARE(rowTexts(child<QListWidget>(window, "lstList")), QStringList{u"1002"_s});
    // Acknowledges the second OK, which sends only 23 and closes the window.
    m_fx->answer(QByteArray());
    QVERIFY(press(window, "cmdOK"));
    QVERIFY(!window.isVisible());
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{w(u"<c>2</c><d>DRIVEBACK</d><e>14¹5</e>"),
                                w(u"<c>5</c><d>DRIVEBACK</d><e>17¹23</e>"),
                                w(u"<c>2</c><d>DRIVEBACK</d><e>14¹5</e>"),
                                w(u"<c>5</c><d>DRIVEBACK</d><e>23</e>")}));
}

void tst_frmDepaOrde::drivBackOkWithEmptyListSendsNothing()
{
    // A list of rows the client cannot use (no key) is as good as empty.
    m_fx->answer(w(u"<2>1001 uten nøkkel</2>"));
    frmDrivBack window(14, 5, 11, u"PER OLSEN"_s);
    window.show();
    QVERIFY(waitActivated(window));
    // The only row has no key, so the window closes on showing, as it does for an empty list.
    QVERIFY(!window.isVisible());
    // Only the list request was made.
    QCOMPARE(m_fx->requests().size(), 1);
}

void tst_frmDepaOrde::extraDiscount_data()
{
    QTest::addColumn<QString>("current"); // the stored XDISCOUNT, as the server writes it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("erase");    // Delete on the selected text first
    QTest::addColumn<QString>("typed"); // over the selected text
    QTest::addColumn<QString>("sent");
    // Typed text becomes a whole number by cutting off the part after the comma: 12,5 gives 12,
    // and -0,5 gives 0.
    QTest::newRow("12,5 is 12") << u"0"_s << u"0"_s << false << u"12,5"_s << u"12"_s;
    // An erased box sends 0.
    QTest::newRow("empty is 0") << u"15"_s << u"15"_s << true << QString() << u"0"_s;
    QTest::newRow("letters are 0") << u"15"_s << u"15"_s << false << u"ab"_s << u"0"_s;
    QTest::newRow("-0,5 cut is 0") << u"0"_s << u"0"_s << false << u"-0,5"_s << u"0"_s;
    // The box takes four characters, so the fifth is lost: 12345 gives 1234.
    QTest::newRow("at most four characters")
        << u"0"_s << u"0"_s << false << u"12345"_s << u"1234"_s;
    // When nothing is typed, the selected 25 is sent unchanged.
    QTest::newRow("kept as it was") << u"25"_s << u"25"_s << false << QString() << u"25"_s;
    // The server's 7.5 is shown as 7,5 and cut to 7 when sent.
    QTest::newRow("a stored part shown with a comma")
        << u"7.5"_s << u"7,5"_s << false << QString() << u"7"_s;
}

void tst_frmDepaOrde::extraDiscount()
{
    QFETCH(QString, current);
    QFETCH(QString, shown);
    QFETCH(bool, erase);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    gOrderKey = 23;
    // The stored discount, given as the answer to GETDBLFLD.
    m_fx->answer(w(u"<3>") + current.toLatin1() + "</3>");
    frmXDisc window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *box = child<QLineEdit>(window, "txtXDisc");
    QCOMPARE(box->text(), shown);
    // The current discount is selected, to be typed over.
    QVERIFY(isSelectedForRetyping(box));
    if (erase)
        QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
    // T accepts the discount sent when Return is pressed.
    m_fx->answer(w(u"<3>T</3>"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{w(u"<c>5</c><d>GETDBLFLD</d><e>ORDERS¹XDISCOUNT¹23</e>"),
                                w(u"<c>5</c><d>XDISC</d><e>23¹") + sent.toLatin1() + "</e>"}));
}

void tst_frmDepaOrde::extraDiscountNotTaken_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("answer"); // to XDISC; empty: nothing sent
    QTest::addColumn<QStringList>("messages");
    // Negative values, whole or with a comma, are refused on the client with no request; -0,5
    // above is not refused, since it cuts to 0.
    QTest::newRow("negative") << u"-3"_s << QByteArray() << QStringList{u"Ugyldig rabatt !"_s};
    QTest::newRow("negative with a comma")
        << u"-1,5"_s << QByteArray() << QStringList{u"Ugyldig rabatt !"_s};
    // A server refusal is F followed by a message, which is shown as it arrives.
    QTest::newRow("refused by the server")
        << u"900"_s << w(u"<3>F</3><4>Rabatten er større enn beløpet.</4>")
        << QStringList{u"Rabatten er større enn beløpet."_s};
    // F alone keeps the window open without a message.
    QTest::newRow("answer without T") << u"20"_s << w(u"<3>F</3>") << QStringList();
}

void tst_frmDepaOrde::extraDiscountNotTaken()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    gOrderKey = 23;
    m_fx->answer(w(u"<3>0</3>"));
    frmXDisc window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *box = child<QLineEdit>(window, "txtXDisc");
    QTest::keyClicks(box, typed);
    if (!answer.isEmpty())
        m_fx->answer(answer);
    QVERIFY(press(window, "cmdOK"));

    QCOMPARE(m_fx->seams.messages->take(), messages);
    // One request for the stored discount, plus one more when XDISC was sent.
    QCOMPARE(m_fx->requests().size(), answer.isEmpty() ? 1 : 2);
    QVERIFY(window.isVisible());
    // The typed text stays in the box, selected for retyping.
    QCOMPARE(box->text(), typed);
    QVERIFY(isSelectedForRetyping(box));
    // Avbryt closes without sending.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(m_fx->requests().size(), answer.isEmpty() ? 1 : 2);
}

void tst_frmDepaOrde::extraDiscountUnknownCloses()
{
    gOrderKey = 23;
    // The request for the stored discount fails.
    failNext();
    frmXDisc window;
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    // Without the current discount an OK would overwrite it: the window closes.
    QVERIFY(!window.isVisible());
    // The window closes by itself with a Rejected result.
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(m_fx->requests().size(), 1);
}

void tst_frmDepaOrde::statusRefreshes()
{
    frmDepaStatus window;
    auto *timer = window.findChild<QTimer *>(u"tmrRefresh"_s);
    QVERIFY(timer);
    // The refresh timer runs every 10000 ms from construction onward.
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(timer->isActive());
    // A tick before the first refresh does nothing.
    window.tmrRefresh_Timer();
    QCOMPARE(m_fx->requests().size(), 0);

    // Each row holds a key before the separator and the shown text after it.
    m_fx->answer(w(u"<2>1¹  SENTRUM      1.07A   12:30</2><2>2¹  NORD         1.07A   12:31</2>"));
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(child<QLabel>(window, "lblHead")->text(),
             u"  Avdeling                             Versjon   Tid"_s);
    auto *list = child<QListWidget>(window, "lstList");
    QCOMPARE(rowTexts(list),
             (QStringList{u"  SENTRUM      1.07A   12:30"_s, u"  NORD         1.07A   12:31"_s}));
    QCOMPARE(selectedKey(list), -1.0);

    clickRow(list, 1);
    m_fx->answer(w(u"<2>1¹  SENTRUM      1.07A   12:40</2>"));
    // A tick reloads DEPSTAT, and the selection is not kept.
    window.tmrRefresh_Timer();
    QCOMPARE(rowTexts(list), QStringList{u"  SENTRUM      1.07A   12:40"_s});
    QCOMPARE(selectedKey(list), -1.0);
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{w(u"<c>2</c><d>DEPSTAT</d>"), w(u"<c>2</c><d>DEPSTAT</d>")}));
    // Esc and Avslutt close it.
    QVERIFY(activate(window));
    // Unlike the department window, the status window closes on Esc.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void tst_frmDepaOrde::statusTickDuringRefreshStartsNone()
{
    frmDepaStatus window;
    m_fx->answer(w(u"<2>1¹  SENTRUM      1.07A   12:30</2>"));
    window.show();
    QVERIFY(waitActivated(window));
    auto *failed = child<QLabel>(window, "lblFailed");

    // The next tick comes while the refresh still waits for its answer.
    bool tickedInside = false;
    // The start values are the opposite of the expected ones, so the checks pass only if the hook
    // ran.
    Exchange inside = Exchange::Failed;
    bool failedShown = true;
    TestServer::Reply reply
        = TestServer::answer(TestServer::page(w(u"<2>1¹  SENTRUM      1.07A   12:40</2>")));
    // Runs while the outer tick's request waits for its answer, and ticks again inside that wait.
    reply.beforeAnswer = [&] {
        window.tmrRefresh_Timer();
        tickedInside = true;
        inside = lastExchange();
        failedShown = failed->isVisible();
    };
    m_fx->server.queueReply(reply);
    // The outer tick's request receives the queued reply that carries the hook.
    window.tmrRefresh_Timer();

    QVERIFY(tickedInside);
    // No second exchange was tried (it would have been refused), and the list never looked old.
    QCOMPARE(inside, Exchange::Answered);
    QVERIFY(!failedShown);
    // One request from the load on showing and one from the outer tick; the inner tick made none.
    QCOMPARE(m_fx->requests().size(), 2);
    QCOMPARE(rowTexts(child<QListWidget>(window, "lstList")),
             QStringList{u"  SENTRUM      1.07A   12:40"_s});
    // Refreshing is allowed again afterwards.
    m_fx->answer(w(u"<2>1¹  SENTRUM      1.07A   12:50</2>"));
    window.tmrRefresh_Timer();
    // Once the answer has come, a tick makes a request again.
    QCOMPARE(m_fx->requests().size(), 3);
}

void tst_frmDepaOrde::statusKeepsOldListWithoutAnswer()
{
    frmDepaStatus window;
    m_fx->answer(w(u"<2>1¹  SENTRUM      1.07A   12:30</2>"));
    window.show();
    QVERIFY(waitActivated(window));
    failNext();
    // A tick whose request fails.
    window.tmrRefresh_Timer();
    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    auto *list = child<QListWidget>(window, "lstList");
    // The old rows stay in the list.
    QCOMPARE(rowTexts(list), QStringList{u"  SENTRUM      1.07A   12:30"_s});
    auto *failed = child<QLabel>(window, "lblFailed");
    QVERIFY(failed->isVisible());
    // The label says the list is out of date, with a text different from the one shown when a
    // first load fails.
    QCOMPARE(failed->text(), u"Listen er ikke oppdatert: serveren svarte ikke."_s);
    m_fx->answer(w(u"<2>1¹  SENTRUM      1.07A   12:40</2>"));
    window.tmrRefresh_Timer();
    // The next answered tick hides the label and shows the new rows.
    QVERIFY(!failed->isVisible());
    QCOMPARE(rowTexts(list), QStringList{u"  SENTRUM      1.07A   12:40"_s});
}

// QTEST_MAIN supplies main(); the moc include serves the Q_OBJECT class declared in this file.
QTEST_MAIN(tst_frmDepaOrde)
#include "tst_frmDepaOrde.moc"
