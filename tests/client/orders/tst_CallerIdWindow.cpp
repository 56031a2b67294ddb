/*
 * Tests caller ID in frmCustSrch with two servers. A ScriptedCallerId, new in each test, sends
 * call lines over a socket. RegisterFixture's scripted application server answers the searches,
 * except in demoCustomerHighlighted, which logs in to the live server started once in
 * initTestCase. init points gCallerIdHost at the scripted caller-ID server and registers a
 * frmOrders window that records SelectedCustKey in m_orders, so a test can tell whether a call
 * opened an order. Tests queue search answers before a call is sent, wait on lists and labels with
 * QTRY, and compare requests and connection counts to tell a call that searched from one that only
 * waited in the recent calls.
 */
#include "../registers/RegisterFixture.h"
#include "LiveServer.h"
#include "ScriptedCallerId.h"

#include "orders/CallerId.h"
#include "orders/frmCustSrch.h"
#include "registers/RegisterWindows.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Caller ID in the customer search: a call searches by itself while the window waits for the
// next call, waits in the recent calls while the operator is busy, is picked from there, and
// nothing but a whole call line does anything. The caller-ID server is scripted over a real
// socket; the application server is the scripted one, or the real brx-server for the demo
// customers.
class tst_CallerIdWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void idleCallSearches_data();
    void idleCallSearches();
    void demoCustomerHighlighted_data();
    void demoCustomerHighlighted();
    void callWhileBusyWaits_data();
    void callWhileBusyWaits();
    void twoCallsAtOnce();
    void recentCallsKeepTen();
    void unknownNumber_data();
    void unknownNumber();
    void garbageChangesNothing_data();
    void garbageChangesNothing();
    void reconnectShowsState();

private:
    // Shows the search window active, its link to the caller-ID server connected with short
    // pauses between attempts.
    void open(frmCustSrch &window);
    // Types the text into the emptied search field and presses Enter there.
    void search(frmCustSrch &window, const QString &text);
    // Searches for "ola", takes the first customer and runs whileOpen in the open order window.
    void duringOrder(frmCustSrch &window, std::function<void()> whileOpen);

    std::unique_ptr<RegisterFixture> m_fx;
    // Replaced in init, so each test gets a new caller-ID server and gCallerIdHost is set to its
    // address.
    std::unique_ptr<ScriptedCallerId> m_ncid;
    // Compared against the customer key, e.g. {7} when the first of kThreeCustomers was taken.
    QList<double> m_orders; // SelectedCustKey each time the order window opened
    // Started in initTestCase and shared by all tests; only demoCustomerHighlighted logs in to it.
    LiveServer m_live;
};

namespace {

// Three customers with keys 7, 8 and 9; key 7, listed first, is the one the search highlights.
const QByteArray kThreeCustomers = w(u"<2>7¹22334455    KARI</2><2>8¹22334466    OLA</2>"
                                     u"<2>9¹22334477    PER</2>");
const QByteArray kDepartments = w(u"<2>14¹SENTRUM</2><2>15¹NORD</2>");

// The search request the window sends; the tests expect the caller's bare number here, e.g.
// searchRequest("22334455").
QByteArray searchRequest(const QByteArray &text)
{
    return "<c>2</c><d>CUST</d><e>" + text + "</e>";
}

} // namespace

void tst_CallerIdWindow::initTestCase()
{
    // The live server is started once for the whole class, and its error is shown if the start
    // fails.
    QVERIFY2(m_live.process.start(), qPrintable(m_live.process.error()));
}

void tst_CallerIdWindow::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    m_ncid = std::make_unique<ScriptedCallerId>();
    // Set before any window is built, since layout shows the window adds the caller-ID widgets
    // only when a host is set.
    gCallerIdHost = m_ncid->address();
    SearchPurpose = frmCustSrch::kOrder;
    SelectedCustKey = -1;
    NewCustKey = 0;
    m_orders.clear();
    // The customer window opens by name.
    RegisterRegisterWindows();
    // Every time the order window opens, it records the customer chosen and runs modally, so
    // handlers given to seams.modal->on can act inside it.
    registerWindow(u"frmOrders"_s, [this] {
        m_orders << SelectedCustKey;
        QDialog order;
        order.setObjectName(u"frmOrders"_s);
        runModal(order);
    });
}

void tst_CallerIdWindow::cleanup()
{
    m_fx.reset();
    m_ncid.reset();
    unregisterAllWindows();
    // Clears any missing-window handler a test may have set.
    setMissingWindowHandler({});
}

void tst_CallerIdWindow::open(frmCustSrch &window)
{
    auto *link = window.findChild<CallerId *>();
    QVERIFY(link);
    link->setPauses(10, 40);
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    // Waits for both the window's label and the server's own client count, so the server can send
    // to the window's connection right after.
    QTRY_COMPARE(child<QLabel>(window, "lblCallerId")->text(), u"Nummervisning tilkoblet"_s);
    QTRY_COMPARE(m_ncid->clientCount(), 1);
}

void tst_CallerIdWindow::search(frmCustSrch &window, const QString &text)
{
    auto *field = child<QLineEdit>(window, "txtSrch");
    field->setFocus();
    // Cleared first, so the search text is exactly what is typed here.
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(activate(window));
}

void tst_CallerIdWindow::duringOrder(frmCustSrch &window, std::function<void()> whileOpen)
{
    // The order comes from the results of a typed search for "ola"; key 7 is highlighted, and
    // Enter takes it.
    m_fx->answer(kThreeCustomers);
    search(window, u"ola"_s);
    // whileOpen runs while the order window is open, i.e. while the operator is busy, and the
    // order is then rejected to go back.
    m_fx->seams.modal->on(u"frmOrders"_s, [whileOpen](QDialog &order) {
        whileOpen();
        order.reject();
    });
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_Return);
    QCOMPARE(m_orders, QList<double>{7});
    QVERIFY(activate(window));
}

void tst_CallerIdWindow::layout_data()
{
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<int>("purpose");
    QTest::addColumn<bool>("callerId");
    // Rows where the window must have the caller-ID widgets: only an order search with a host set;
    // 3002, an account-statement search, has none even with a host.
    QTest::newRow("order, caller ID set up") << true << 3001 << true;
    QTest::newRow("order, no caller ID") << false << 3001 << false;
    QTest::newRow("account statement") << true << 3002 << false;
}

void tst_CallerIdWindow::layout()
{
    QFETCH(bool, setUp);
    QFETCH(int, purpose);
    QFETCH(bool, callerId);
    if (!setUp)
        gCallerIdHost.clear();
    SearchPurpose = purpose;
    frmCustSrch window;
    // The link, the recent-calls list and both labels exist together or not at all.
    QCOMPARE(bool(window.findChild<CallerId *>()), callerId);
    QCOMPARE(bool(window.findChild<QListWidget *>(u"lstCalls"_s)), callerId);
    QCOMPARE(bool(window.findChild<QLabel *>(u"lblCallerId"_s)), callerId);
    QCOMPARE(bool(window.findChild<QLabel *>(u"lblCalls"_s)), callerId);
    if (!callerId)
        return;
    QCOMPARE(child<QLabel>(window, "lblCalls")->text(), u"Siste anrop"_s);
    QCOMPARE(child<QLabel>(window, "lblCallerId")->text(), u"Nummervisning ikke tilkoblet"_s);
    open(window);
    QCOMPARE(child<QListWidget>(window, "lstCalls")->count(), 0);
    // Tab goes from the results to the recent calls.
    auto *results = child<QListWidget>(window, "lstList");
    results->setFocus();
    QTest::keyClick(results, Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), child<QListWidget>(window, "lstCalls"));
}

void tst_CallerIdWindow::idleCallSearches_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("row");
    // Row format: time, bare number, then "linje" and the line name; e.g. number "+47 22 33 44
    // 55", time 0905, line POTS gives "09:05  22334455      linje POTS".
    QTest::newRow("8 digits") << ScriptedCallerId::callLine("22334455")
                              << u"18:30  22334455      linje 1"_s;
    QTest::newRow("+47 and blanks") << ScriptedCallerId::callLine("+47 22 33 44 55", "0905", "POTS")
                                    << u"09:05  22334455      linje POTS"_s;
    // A line given as "-" leaves the line part out of the row.
    QTest::newRow("0047, no line named")
        << ScriptedCallerId::callLine("004722334455", "2359", "-") << u"23:59  22334455"_s;
    // Without a time field the row shows the time the call arrived, 10:30 here.
    QTest::newRow("no time: the time it came")
        << QByteArray("CID: *NMBR*22334455*\n") << u"10:30  22334455"_s;
}

void tst_CallerIdWindow::idleCallSearches()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, row);
    frmCustSrch window;
    open(window);
    auto *field = child<QLineEdit>(window, "txtSrch");
    auto *list = child<QListWidget>(window, "lstList");
    // Something typed before the telephone rang is replaced by the caller's number.
    QTest::keyClicks(field, u"ab"_s);

    m_fx->answer(kThreeCustomers);
    m_ncid->send(sent);
    QTRY_COMPARE(list->count(), 3);
    // One request for the bare number, so the call searched by itself without Enter.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{searchRequest("22334455")});
    QCOMPARE(field->text(), u"22334455"_s);
    QCOMPARE(selectedKey(list), 7.0);
    QCOMPARE(child<QLabel>(window, "lblResult")->text(), u"( 3 kunder funnet )"_s);
    QVERIFY(activate(window));
    // After the call's search, focus is on the results, so Enter takes the highlighted customer.
    QCOMPARE(window.focusWidget(), list);
    QCOMPARE(rowTexts(child<QListWidget>(window, "lstCalls")), QStringList{row});
    // The call itself opened no order.
    QCOMPARE(m_orders, QList<double>());

    // Enter takes the highlighted customer, as after a typed search.
    m_fx->seams.modal->on(u"frmOrders"_s, [](QDialog &order) { order.reject(); });
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(m_orders, QList<double>{7});
}

void tst_CallerIdWindow::demoCustomerHighlighted_data()
{
    QTest::addColumn<QByteArray>("number");
    // The demo customer is found from the bare number as well as from one with the country code
    // and blanks.
    QTest::newRow("as the exchange gives it") << QByteArray("91234567");
    QTest::newRow("with the country code") << QByteArray("+47 912 34 567");
}

void tst_CallerIdWindow::demoCustomerHighlighted()
{
    QFETCH(QByteArray, number);
    // Logs in as the demo user "ORD" and points the client's globals at the live server, so the
    // search goes there.
    QVERIFY(m_live.logInClient(u"ORD"_s));
    frmCustSrch window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    m_ncid->send(ScriptedCallerId::callLine(number));
    QTRY_COMPARE(list->count(), 1);
    QVERIFY2(list->item(0)->text().contains(u"KARI OLSEN"_s), qPrintable(list->item(0)->text()));
    QVERIFY(list->item(0)->isSelected());
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(child<QLineEdit>(window, "txtSrch")->text(), u"91234567"_s);
    QCOMPARE(child<QLabel>(window, "lblResult")->text(), u"( 1 kunder funnet )"_s);
}

void tst_CallerIdWindow::callWhileBusyWaits_data()
{
    QTest::addColumn<bool>("order"); // else: a new customer is being registered
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("order window open, picked by Enter") << true << false;
    QTest::newRow("new customer window open, picked by a double click") << false << true;
}

void tst_CallerIdWindow::callWhileBusyWaits()
{
    QFETCH(bool, order);
    QFETCH(bool, doubleClick);
    frmCustSrch window;
    open(window);
    auto *calls = child<QListWidget>(window, "lstCalls");
    auto *field = child<QLineEdit>(window, "txtSrch");
    // Taken inside whileOpen, after the search that came before the order, so any later search
    // would raise the count.
    qsizetype requestsBefore = 0;
    const auto whileOpen = [&] {
        requestsBefore = m_fx->server.connectionCount();
        m_ncid->send(ScriptedCallerId::callLine("22446688"));
        // While the operator is busy the call only goes into the recent calls.
        QTRY_COMPARE(calls->count(), 1);
    };
    if (order) {
        duringOrder(window, whileOpen);
        // After the order window closes, the field is empty: the call did not fill it.
        QCOMPARE(field->text(), QString());
    } else {
        QTest::keyClicks(field, u"Ola"_s);
        // F2 opens frmNECust with "Ola" typed; that window asks for departments, so they are
        // queued first.
        m_fx->answer(kDepartments);
        m_fx->act(u"frmNECust"_s, [&](QDialog &) { whileOpen(); });
        QTest::keyClick(field, Qt::Key_F2);
        QCOMPARE(m_fx->opened(), QStringList{u"frmNECust"_s});
        QCOMPARE(field->text(), u"Ola"_s);
    }
    // Nothing is searched when the window is back, not even by what was queued meanwhile.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_fx->server.connectionCount(), requestsBefore);
    QCOMPARE(rowTexts(calls), QStringList{u"18:30  22446688      linje 1"_s});

    // The operator picks the call.
    QVERIFY(activate(window));
    // The answer to the search the pick will make; key 3 is then highlighted.
    m_fx->answer(w(u"<2>3¹22446688    PER HANSEN</2>"));
    if (doubleClick) {
        // A double click is a click and the double click that follows.
        const QPoint row = calls->visualItemRect(calls->item(0)).center();
        QTest::mouseClick(calls->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(calls->viewport(), Qt::LeftButton, {}, row);
    } else {
        calls->setFocus();
        QTest::keyClick(calls, Qt::Key_Return);
    }
    QVERIFY(activate(window));
    // Picking a call sends exactly one search, for its number, and fills the field with it.
    QCOMPARE(m_fx->requests().last(), searchRequest("22446688"));
    QCOMPARE(m_fx->server.connectionCount(), requestsBefore + 1);
    QCOMPARE(field->text(), u"22446688"_s);
    QCOMPARE(selectedKey(child<QListWidget>(window, "lstList")), 3.0);
    // Enter in the recent calls searched only: no order was taken.
    QCOMPARE(m_orders, order ? QList<double>{7} : QList<double>());
}

void tst_CallerIdWindow::twoCallsAtOnce()
{
    frmCustSrch window;
    open(window);
    m_fx->answer(kThreeCustomers);
    // Two calls in one write, at 18:30 and 18:31.
    m_ncid->send(ScriptedCallerId::callLine("22334455", "1830")
                 + ScriptedCallerId::callLine("22446688", "1831"));
    auto *calls = child<QListWidget>(window, "lstCalls");
    QTRY_COMPARE(calls->count(), 2);
    QTRY_COMPARE(child<QListWidget>(window, "lstList")->count(), 3);
    // One more event pass, so that a second search, if the window made one, would already show in
    // the requests.
    QCoreApplication::processEvents();
    // The first caller is searched for; the second waits, newest on top.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{searchRequest("22334455")});
    QCOMPARE(rowTexts(calls),
             (QStringList{u"18:31  22446688      linje 1"_s, u"18:30  22334455      linje 1"_s}));
    QCOMPARE(child<QLineEdit>(window, "txtSrch")->text(), u"22334455"_s);
}

void tst_CallerIdWindow::recentCallsKeepTen()
{
    frmCustSrch window;
    open(window);
    auto *calls = child<QListWidget>(window, "lstCalls");
    duringOrder(window, [&] {
        QByteArray twelve;
        // Twelve calls, numbers 40000001 to 40000012, while the order window is open.
        for (int i = 1; i <= 12; ++i)
            twelve += ScriptedCallerId::callLine(QByteArray::number(40000000 + i));
        m_ncid->send(twelve);
        QTRY_COMPARE(calls->count(), 10);
    });
    // Only ten are kept: 40000012 on top down to 40000003, so the two oldest are gone.
    QCOMPARE(calls->item(0)->text(), u"18:30  40000012      linje 1"_s);
    QCOMPARE(calls->item(9)->text(), u"18:30  40000003      linje 1"_s);
    // The newest call is the current row.
    QCOMPARE(calls->currentRow(), 0);
    QCOMPARE(m_fx->requests().size(), 1); // the search before the order only
}

void tst_CallerIdWindow::unknownNumber_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("newCustomer");
    // By company: 3024 and 3018 open the new-customer window for an unknown caller, while 3014
    // shows a message.
    QTest::newRow("3024 registers the caller") << u"3024"_s << true;
    QTest::newRow("3018 registers the caller") << u"3018"_s << true;
    QTest::newRow("3014 is told") << u"3014"_s << false;
}

void tst_CallerIdWindow::unknownNumber()
{
    QFETCH(QString, company);
    QFETCH(bool, newCustomer);
    gCompanyID = company;
    frmCustSrch window;
    open(window);
    // An empty answer: the caller's number finds no customer.
    m_fx->answer("");
    QString presetID;
    if (newCustomer) {
        m_fx->answer(kDepartments);
        m_fx->act(u"frmNECust"_s, [&](QDialog &d) {
            presetID = child<QLineEdit>(d, "txtID")->text();
            d.reject();
        });
    } else {
        m_fx->seams.messages->expect(u"Ingen kunder funnet ved søk på: 40506070"_s);
    }
    m_ncid->send(ScriptedCallerId::callLine("+4740506070"));
    // frmNECust asks for departments, which is a second connection; the message path makes only
    // the search.
    QTRY_COMPARE(m_fx->server.connectionCount(), newCustomer ? 2 : 1);
    QCOMPARE(m_fx->opened(), newCustomer ? QStringList{u"frmNECust"_s} : QStringList());
    // The new-customer window is preset with the bare number, 40506070, without +47.
    QCOMPARE(presetID, newCustomer ? u"40506070"_s : QString());
    QCOMPARE(m_orders, QList<double>());
}

void tst_CallerIdWindow::garbageChangesNothing_data()
{
    QTest::addColumn<QByteArray>("sent");
    // Bytes ending in a line with NMBR but no call prefix, then an escape sequence.
    QTest::newRow("garbage bytes")
        << QByteArray("\x00\x01\xff", 3) + "*NMBR*22446688*\r\n\x1b[2J\n";
    QTest::newRow("an overlong line")
        << QByteArray(2000, 'x') + ScriptedCallerId::callLine("22446688");
    QTest::newRow("the call log after a connect")
        << QByteArray("CIDLOG: *DATE*12122026*TIME*1700*LINE*1*NMBR*22446688*MESG*NONE*NAME*A*\r\n"
                      "300 End of call log\r\n");
    QTest::newRow("a withheld number") << ScriptedCallerId::callLine("PRIVATE");
    // The last three bytes are cut, so the line never ends before the connection drops.
    QTest::newRow("a call cut short by the server going away")
        << ScriptedCallerId::callLine("22446688").chopped(3);
}

void tst_CallerIdWindow::garbageChangesNothing()
{
    QFETCH(QByteArray, sent);
    frmCustSrch window;
    open(window);
    auto *field = child<QLineEdit>(window, "txtSrch");
    QTest::keyClicks(field, u"ola"_s);
    // Watched so the test knows when the window has seen the drop.
    QSignalSpy state(window.findChild<CallerId *>(), &CallerId::connectedChanged);
    m_ncid->send(sent);
    // The server goes away after what it sent: once the window has seen that, it has read it all.
    m_ncid->dropClients();
    QTRY_VERIFY(!state.isEmpty());
    // The first change is the loss of the connection.
    QCOMPARE(state.first().at(0).toBool(), false);
    QCoreApplication::processEvents();
    // Nothing sent reached the application server, the typed text stays, and neither list gained a
    // row.
    QCOMPARE(m_fx->server.connectionCount(), 0);
    QCOMPARE(field->text(), u"ola"_s);
    QCOMPARE(child<QListWidget>(window, "lstCalls")->count(), 0);
    QCOMPARE(child<QListWidget>(window, "lstList")->count(), 0);

    // The link is back, and the next call is searched as it came.
    QTRY_COMPARE(child<QLabel>(window, "lblCallerId")->text(), u"Nummervisning tilkoblet"_s);
    m_fx->answer(kThreeCustomers);
    // Joined to a line the dropped connection left unfinished, this would not be searched.
    m_ncid->send(ScriptedCallerId::callLine("22334455"));
    QTRY_COMPARE(m_fx->server.connectionCount(), 1);
    QTRY_COMPARE(child<QListWidget>(window, "lstList")->count(), 3);
    QCOMPARE(m_fx->requests(), QList<QByteArray>{searchRequest("22334455")});
}

void tst_CallerIdWindow::reconnectShowsState()
{
    frmCustSrch window;
    open(window);
    auto *state = child<QLabel>(window, "lblCallerId");
    // Stopping the server breaks the connection, and the link keeps retrying in the background.
    m_ncid->stop();
    QTRY_COMPARE(state->text(), u"Nummervisning ikke tilkoblet"_s);
    // The window takes typing while the link tries again in the background.
    auto *field = child<QLineEdit>(window, "txtSrch");
    QTest::keyClicks(field, u"per"_s);
    QCOMPARE(field->text(), u"per"_s);
    QVERIFY(m_ncid->resume());
    QTRY_COMPARE(state->text(), u"Nummervisning tilkoblet"_s);
    // Two connections in all: the first, and the one made after resume.
    QCOMPARE(m_ncid->connectionCount(), 2);

    m_fx->answer(kThreeCustomers);
    m_ncid->send(ScriptedCallerId::callLine("22334455"));
    QTRY_COMPARE(child<QListWidget>(window, "lstList")->count(), 3);
    // The link that came back delivers calls that search as before.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{searchRequest("22334455")});
}

QTEST_MAIN(tst_CallerIdWindow)
#include "tst_CallerIdWindow.moc"
