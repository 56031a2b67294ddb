/*
 * Drives the customer search window against scripted server replies and checks what the operator
 * sees, which requests are sent, and what opens afterwards. init builds a fresh RegisterFixture
 * and resets the globals the window reads and writes: SearchPurpose, SelectedCustKey, NewCustKey
 * and CustSearchText. It also registers a frmOrders handler that appends SelectedCustKey to
 * m_orders each time it opens. A reply must be queued with answer before the action that sends its
 * request, and a modal window is scripted with act before it opens. cleanup drops the fixture,
 * every window registration and the missing-window handler, so nothing carries into the next test.
 */
#include "../registers/RegisterFixture.h"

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

using namespace Qt::StringLiterals;

// The customer search every order starts in, against the scripted server: searching, picking,
// registering a new customer, and the window cleared for the next call.
class tst_frmCustSrch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void enterAfterSearch_data();
    void enterAfterSearch();
    void noHitsByCompany_data();
    void noHitsByCompany();
    void newCustomerByF2_data();
    void newCustomerByF2();
    void failedSearchSaysNothingElse();
    void orderWindowNotMadeYet();
    void accountStatement();

private:
    // Shows the search window in the given mode, active, with the focus in txtSrch.
    void open(frmCustSrch &window);
    // Types the text into the emptied search field and presses Enter there.
    void search(frmCustSrch &window, const QString &text);

    // Recreated in init and reset in cleanup, so each test function gets its own fixture, its own
    // reply queue and its own record of requests and opened windows.
    std::unique_ptr<RegisterFixture> m_fx;
    QList<double> m_orders; // SelectedCustKey each time the order window opened
};

namespace {

// Three result rows with keys 7, 8 and 9. After a search the first row, key 7, is selected, and
// accountStatement picks the third row, key 9, for the statement request.
const QByteArray kThreeCustomers = w(u"<2>7¹22334455    KARI</2><2>8¹22334466    OLA</2>"
                                     u"<2>9¹22334477    PER</2>");
// Reply to the department request that goes with frmNECust, so every test that expects the
// new-customer window queues it first. newCustomerByF2 shows that request as the only one sent.
const QByteArray kDepartments = w(u"<2>14¹SENTRUM</2><2>15¹NORD</2>");

} // namespace

void tst_frmCustSrch::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    // Order mode is the default; layout and accountStatement set another mode before constructing
    // the window.
    SearchPurpose = frmCustSrch::kOrder;
    // Starting at -1 shows whether the window wrote a key at all. A rejected new-customer dialog
    // is expected to leave 0 here.
    SelectedCustKey = -1;
    NewCustKey = 0;
    CustSearchText.clear();
    m_orders.clear();
    // The customer window opens by name.
    RegisterRegisterWindows();
    // Records SelectedCustKey at the moment the order window is asked for, which is what the tests
    // compare m_orders against.
    registerWindow(u"frmOrders"_s, [this] { m_orders << SelectedCustKey; });
}

void tst_frmCustSrch::cleanup()
{
    m_fx.reset();
    // The window registrations and the missing-window handler are not owned by the fixture, so
    // they are reset separately.
    unregisterAllWindows();
    setMissingWindowHandler({});
}

void tst_frmCustSrch::open(frmCustSrch &window)
{
    window.show();
    // Waits for the first activation, then checks that the window puts the focus in txtSrch when
    // it shows.
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    QCOMPARE(window.focusWidget(), child<QLineEdit>(window, "txtSrch"));
}

void tst_frmCustSrch::search(frmCustSrch &window, const QString &text)
{
    auto *field = child<QLineEdit>(window, "txtSrch");
    field->setFocus();
    // Clearing first means text left from an earlier search never joins the new one.
    field->clear();
    QTest::keyClicks(field, text);
    // Enter sends the search, which takes the reply the caller queued before calling this.
    QTest::keyClick(field, Qt::Key_Return);
    // The window gets its focus back when the transport window closes.
    QVERIFY(activate(window));
}

void tst_frmCustSrch::layout_data()
{
    QTest::addColumn<int>("purpose");
    QTest::addColumn<bool>("newCustomer");
    // Only order mode enables cmdNewCust and F2; the statement row expects both to do nothing.
    QTest::newRow("order") << 3001 << true;
    QTest::newRow("account statement") << 3002 << false;
}

void tst_frmCustSrch::layout()
{
    QFETCH(int, purpose);
    QFETCH(bool, newCustomer);
    SearchPurpose = purpose;
    frmCustSrch window;
    open(window);
    QCOMPARE(window.objectName(), u"frmCustSrch"_s);
    QCOMPARE(window.windowTitle(), u"Kundesøk"_s);
    QCOMPARE(
        child<QLabel>(window, "lblHead")->text(),
        u"Telefon     Navn                           Adresse                              Postnr"_s);
    QCOMPARE(child<QLabel>(window, "lblResult")->text(), QString());
    QCOMPARE(child<QPushButton>(window, "cmdNewCust")->text(), u"Ny kunde (F2)"_s);
    QCOMPARE(child<QPushButton>(window, "cmdCancel")->text(), u"Avbryt"_s);
    QVERIFY(child<QListWidget>(window, "lstList"));
    QVERIFY(!child<QPushButton>(window, "cmdSrch")->isEnabled());
    QCOMPARE(child<QPushButton>(window, "cmdNewCust")->isEnabled(), newCustomer);
    // None of the three buttons takes Tab focus, so the operator tabs past them.
    for (const char *name : {"cmdSrch", "cmdNewCust", "cmdCancel"})
        QVERIFY2(!(child<QPushButton>(window, name)->focusPolicy() & Qt::TabFocus), name);

    // F2 registers a new customer only when an order is taken.
    if (newCustomer) {
        // The department reply and a rejecting script for frmNECust are queued only when F2 should
        // open it. In the other mode the empty opened() list proves nothing opened.
        m_fx->answer(kDepartments);
        m_fx->act(u"frmNECust"_s, [](QDialog &d) { d.reject(); });
    }
    QTest::keyClick(child<QLineEdit>(window, "txtSrch"), Qt::Key_F2);
    QCOMPARE(m_fx->opened(), newCustomer ? QStringList{u"frmNECust"_s} : QStringList());

    QVERIFY(activate(window));
    // Avbryt must close the window; since it is a stack object, isVisible is the check.
    QTest::mouseClick(child<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void tst_frmCustSrch::enterAfterSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<double>>("orders");
    QTest::addColumn<QByteArray>("secondSearch"); // empty: no second search
    QTest::newRow("two characters take the highlighted customer")
        << u"22"_s << QList<double>{8} << QByteArray();
    QTest::newRow("a third character searches")
        << u"kar"_s << QList<double>{} << QByteArray("<c>2</c><d>CUST</d><e>KAR</e>");
    // Blanks are not trimmed before the length check: three spaces enable cmdSrch and send a
    // search with no <e> element at all.
    QTest::newRow("three blanks count as three characters")
        << u"   "_s << QList<double>{} << QByteArray("<c>2</c><d>CUST</d>");
}

// Enter in the field after a first search either takes the customer highlighted in the list or
// searches again, depending on the new text's length. With "22" (two characters), the highlighted
// row, key 8, goes to the order window. With three or more characters the window searches; its
// single hit keeps the window open for a second Enter in the list.
void tst_frmCustSrch::enterAfterSearch()
{
    QFETCH(QString, typed);
    QFETCH(QList<double>, orders);
    QFETCH(QByteArray, secondSearch);
    RegisterFixture &fx = *m_fx;
    frmCustSrch window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    auto *field = child<QLineEdit>(window, "txtSrch");
    auto *cmdSrch = child<QPushButton>(window, "cmdSrch");

    fx.answer(kThreeCustomers);
    // The request carries the text trimmed and uppercased: " ola " is sent as <e>OLA</e>, the
    // first entry of requests below.
    search(window, u" ola "_s);
    QCOMPARE(child<QLabel>(window, "lblResult")->text(), u"( 3 kunder funnet )"_s);
    QCOMPARE(list->count(), 3);
    // After hits the list takes the focus with its first row selected, and cmdSrch goes back to
    // disabled.
    QCOMPARE(selectedKey(list), 7.0);
    QCOMPARE(window.focusWidget(), list);
    QVERIFY(!cmdSrch->isEnabled());

    // The operator moves down one row, then types into the search field again.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(selectedKey(list), 8.0);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    // The one-row reply is queued only for rows that search again.
    if (!secondSearch.isEmpty())
        fx.answer(w(u"<2>7¹22334455    KARI</2>"));
    QTest::keyClicks(field, typed);
    // cmdSrch follows the new text's length: two characters leave it disabled, three enable it.
    QCOMPARE(cmdSrch->isEnabled(), typed.size() >= 3);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(activate(window));

    QCOMPARE(m_orders, orders);
    QList<QByteArray> requests{"<c>2</c><d>CUST</d><e>OLA</e>"};
    if (!secondSearch.isEmpty())
        requests << secondSearch;
    QCOMPARE(fx.requests(), requests);
    // After the second search one hit is left. Enter, this time in the list, sends its key 7 to
    // the order window.
    if (orders.isEmpty()) {
        QCOMPARE(list->count(), 1);
        QCOMPARE(child<QLabel>(window, "lblResult")->text(), u"( 1 kunder funnet )"_s);
        // Enter in the list takes the highlighted customer and clears the window afterwards.
        QCOMPARE(window.focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_orders, QList<double>{7});
    }
    // In every row the window then resets for the next call: empty list, field and count, with the
    // focus back in the field. SelectedCustKey holds the key that went to the order window.
    QCOMPARE(SelectedCustKey, m_orders.value(0));
    QCOMPARE(list->count(), 0);
    QCOMPARE(field->text(), QString());
    QCOMPARE(child<QLabel>(window, "lblResult")->text(), QString());
    QCOMPARE(window.focusWidget(), field);
}

void tst_frmCustSrch::noHitsByCompany_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("newCustomer");
    // Only companies 3024 and 3018 turn a search with no hits into a new customer. 3018 also takes
    // "1234 ABC", while 3024 refuses 7 or 9 digits, 8 letters and "00000000", and 3014 shows the
    // message even for 8 digits.
    QTest::newRow("3024, a telephone number") << u"3024"_s << u"22334455"_s << true;
    QTest::newRow("3018, a telephone number") << u"3018"_s << u"22334455"_s << true;
    QTest::newRow("3018, 8 characters that start with a number")
        << u"3018"_s << u"1234 ABC"_s << true;
    QTest::newRow("3014, a telephone number") << u"3014"_s << u"22334455"_s << false;
    QTest::newRow("3024, 7 digits") << u"3024"_s << u"2233445"_s << false;
    QTest::newRow("3024, 9 digits") << u"3024"_s << u"223344556"_s << false;
    QTest::newRow("3024, 8 letters") << u"3024"_s << u"NORDMANN"_s << false;
    QTest::newRow("3024, 8 zeros") << u"3024"_s << u"00000000"_s << false;
}

void tst_frmCustSrch::noHitsByCompany()
{
    QFETCH(QString, company);
    QFETCH(QString, text);
    QFETCH(bool, newCustomer);
    RegisterFixture &fx = *m_fx;
    gCompanyID = company;
    frmCustSrch window;
    open(window);

    // An empty reply is the no-hits answer; in the new-customer rows the department reply follows
    // it for frmNECust.
    fx.answer("");
    QString presetID;
    if (newCustomer) {
        fx.answer(kDepartments);
        fx.act(u"frmNECust"_s, [&presetID](QDialog &d) {
            presetID = child<QLineEdit>(d, "txtID")->text();
            d.reject();
        });
    }
    search(window, text);

    if (newCustomer) {
        QCOMPARE(fx.opened(), QStringList{u"frmNECust"_s});
        // The new customer's ID field is preset with the trimmed search text. The rejected dialog
        // leaves SelectedCustKey at 0 and opens no order.
        QCOMPARE(presetID, text.trimmed());
        QCOMPARE(SelectedCustKey, 0.0);
    } else {
        // Otherwise only the no-hits message appears, with the search text appended.
        QCOMPARE(fx.seams.messages->take(),
                 QStringList{u"Ingen kunder funnet ved søk på: "_s + text});
        QCOMPARE(fx.opened(), QStringList());
    }
    QCOMPARE(m_orders, QList<double>());
    QCOMPARE(child<QLabel>(window, "lblResult")->text(), QString());
}

void tst_frmCustSrch::newCustomerByF2_data()
{
    QTest::addColumn<double>("saved");
    QTest::newRow("saved") << 42.0;
    QTest::newRow("cancelled") << 0.0;
}

// F2 in the field opens frmNECust with the trimmed field text as the name and without searching;
// what follows depends on NewCustKey after the dialog. With 42 saved, the order window opens for
// key 42 and the field is emptied. With 0 (cancelled), no order opens, SelectedCustKey is 0 and
// the field keeps its untrimmed text.
void tst_frmCustSrch::newCustomerByF2()
{
    QFETCH(double, saved);
    RegisterFixture &fx = *m_fx;
    frmCustSrch window;
    open(window);
    auto *field = child<QLineEdit>(window, "txtSrch");
    QTest::keyClicks(field, u" Ola Nordmann "_s);

    fx.answer(kDepartments);
    QString presetName;
    fx.act(u"frmNECust"_s, [&](QDialog &d) {
        presetName = child<QLineEdit>(d, "txtCustName")->text();
        // The script sets NewCustKey inside the dialog, before it returns to the search window.
        NewCustKey = saved;
        d.reject();
    });
    QTest::keyClick(field, Qt::Key_F2);

    QCOMPARE(fx.opened(), QStringList{u"frmNECust"_s});
    QCOMPARE(presetName, u"Ola Nordmann"_s);
    QCOMPARE(fx.requests().size(), 1); // the departments only: no search
    QVERIFY(activate(window));
    QCOMPARE(window.focusWidget(), field);
    if (saved != 0) {
        QCOMPARE(m_orders, QList<double>{42});
        QCOMPARE(field->text(), QString());
    } else {
        QCOMPARE(m_orders, QList<double>());
        QCOMPARE(SelectedCustKey, 0.0);
        QCOMPARE(field->text(), u" Ola Nordmann "_s);
    }
}

void tst_frmCustSrch::failedSearchSaysNothingElse()
{
    RegisterFixture &fx = *m_fx;
    gCompanyID = u"3024"_s;
    frmCustSrch window;
    open(window);
    // A raw error page in place of a normal answer makes the search itself fail.
    fx.server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
    search(window, u"22334455"_s);

    // Only the failure is told: neither "not found" nor a new customer.
    QCOMPARE(fx.seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    QCOMPARE(fx.opened(), QStringList());
    QCOMPARE(m_orders, QList<double>());
    QCOMPARE(child<QLabel>(window, "lblResult")->text(), QString());
    QCOMPARE(child<QListWidget>(window, "lstList")->count(), 0);
    // The field keeps the typed text after the failure.
    QCOMPARE(child<QLineEdit>(window, "txtSrch")->text(), u"22334455"_s);
}

void tst_frmCustSrch::orderWindowNotMadeYet()
{
    RegisterFixture &fx = *m_fx;
    // With no windows registered, asking for frmOrders shows the not-made-yet message instead.
    // SelectedCustKey is still set to the chosen row's key, 7.
    unregisterAllWindows();
    frmCustSrch window;
    open(window);
    fx.answer(kThreeCustomers);
    search(window, u"ola"_s);
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_Return);
    QCOMPARE(fx.seams.messages->take(), QStringList{u"Dette vinduet er ikke laget ennå."_s});
    QCOMPARE(SelectedCustKey, 7.0);
}

void tst_frmCustSrch::accountStatement()
{
    RegisterFixture &fx = *m_fx;
    SearchPurpose = frmCustSrch::kAccountStatement;
    gCompanyID = u"3024"_s;
    frmCustSrch window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");

    // No hits: the message, even where an order would register the number as a new customer.
    fx.answer("");
    // This number would open frmNECust in order mode for company 3024; here only the message
    // follows.
    search(window, u"22334455"_s);
    QCOMPARE(fx.seams.messages->take(), QStringList{u"Ingen kunder funnet ved søk på: 22334455"_s});

    // OK with nothing selected does nothing.
    fx.answer(kThreeCustomers);
    search(window, u"ola"_s);
    // With the selection cleared, cmdOK has nothing to act on and the window must stay open.
    list->clearSelection();
    QTest::mouseClick(child<QPushButton>(window, "cmdOK"), Qt::LeftButton);
    QVERIFY(window.isVisible());

    // Enter on a customer asks for the statement with its key, shows it in the preview (closed
    // here at once) and closes the window.
    list->setCurrentRow(2);
    fx.answer("");
    // The preview is rejected at once, so its modal call returns and the test can check the closed
    // window.
    fx.seams.modal->on(u"frmQP"_s, [](QDialog &preview) { preview.reject(); });
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!window.isVisible());
    QCOMPARE(fx.opened(), QStringList{u"frmQP"_s});
    QCOMPARE(m_orders, QList<double>());
    QList<QByteArray> requests;
    // Each raw request has its <k>3024</k>, which comes from this test's gCompanyID, replaced with
    // <k>1000</k> before elementsOf reduces it to the compared form.
    for (QByteArray raw : fx.server.received())
        requests << RegisterFixture::elementsOf(raw.replace("<k>3024</k>", "<k>1000</k>"));
    QCOMPARE(requests,
             (QList<QByteArray>{"<c>2</c><d>CUST</d><e>22334455</e>",
                                "<c>2</c><d>CUST</d><e>OLA</e>",
                                "<c>8</c><d>R_CUSTACCOUNT</d><e>9</e>"}));
}

QTEST_MAIN(tst_frmCustSrch)
#include "tst_frmCustSrch.moc"
