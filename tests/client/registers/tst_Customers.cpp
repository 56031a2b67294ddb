/*
 * Drives the customer window `frmNECust` and the customer list `frmLiCust` through their widgets
 * against the scripted server, checking what they show, the request texts they send and the
 * messages they raise. Each test gets a fresh `RegisterFixture`, with street checking on and the
 * selection globals cleared. Answers are queued before the keystroke or show that starts the
 * exchanges, in the order the window sends its requests. Modal windows opened along the way, such
 * as the street selector or the customer window opened from the list, are scripted through `act`,
 * registered before the step that opens them.
 */
#include "RegisterFixture.h"

#include "controls/NumberBox.h"
#include "registers/frmLiCust.h"
#include "registers/frmNECust.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace Qt::StringLiterals;

// The customer window and list, and the street selector as the customer window uses it.
class tst_Customers : public QObject
{
    Q_OBJECT
private slots:
    // `SelectedCustKey` 0 opens the customer window for a new customer, which fetches only the
    // department list; a nonzero key also fetches that customer.
    void init();
    void cleanup();
    void newCustomerPresets_data();
    void newCustomerPresets();
    void departmentList_data();
    void departmentList();
    void saveNewCustomer();
    void editCustomer();
    void takenOffAccount_data();
    void takenOffAccount();
    void streetLookup();
    void streetNotLookedUp_data();
    void streetNotLookedUp();
    void streetSelectorOutcomes_data();
    void streetSelectorOutcomes();
    void customerList();

private:
    // Shows a customer window and waits for its first fetch; the department list answers first.
    void open(frmNECust &window, const QByteArray &departments);
    // Types the street and tabs out of it, which is what starts a street lookup, then checks that
    // the focus reached the house number.
    void leaveStreet(frmNECust &window, const QString &street);

    // Rebuilt for each test, so the queued answers and the recorded requests never carry over.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// A record text: the given fields by index, every other field empty, from field `first` (0 for a
// fetched text, 1 for a saved one) up to the customer's 55 fields.
QByteArray customerText(const QMap<int, QString> &fields, int first)
{
    // Missing indexes give an empty piece. With first = 1 the key is left out, giving 54 pieces
    // for a saved text; a fetched text has 55. `toLatin1` turns ¹ into byte B9, as `w()` does.
    QString out;
    for (int i = first; i < 55; ++i)
        out += fields.value(i) + u'¹';
    return out.toLatin1();
}

// Ticks or unticks the box as a person does: a click on its indicator.
void clickBox(QCheckBox *box)
{
    // Finds the indicator's rectangle through the style, so the click lands on the box wherever
    // the style draws it.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator
        = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// Two key¹name rows; with more than one department none is preselected.
const QByteArray kTwoDepartments = w(u"<2>14¹SENTRUM</2><2>15¹NORD</2>");

} // namespace

void tst_Customers::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    // Street lookup is on unless a test turns it off.
    gCheckStreets = true;
    SelectedCustKey = 0;
    CustSearchText.clear();
}

void tst_Customers::cleanup()
{
    m_fx.reset();
}

void tst_Customers::open(frmNECust &window, const QByteArray &departments)
{
    // Queued before `show`, because the window's first activation fetches the departments.
    m_fx->answer(departments);
    window.show();
    QVERIFY(waitActivated(window));
    // Key handling in these tests (Tab, F12, Space) needs the window to be the active one.
    QVERIFY(activate(window));
}

void tst_Customers::leaveStreet(frmNECust &window, const QString &street)
{
    auto *field = child<QLineEdit>(window, "txtDelStreet");
    field->setFocus();
    field->setText(street);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), child<QLineEdit>(window, "txtDelHouseNo"));
}

void tst_Customers::newCustomerPresets_data()
{
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("focus");
    // Length alone decides: eight characters go to txtID, digits or letters, and focus moves to
    // the name. Any other length goes to the name and leaves focus on txtID, and no text fills
    // neither.
    QTest::newRow("8 characters are a telephone number")
        << u"22334455"_s << u"22334455"_s << QString() << u"txtCustName"_s;
    QTest::newRow("8 letters too")
        << u"NORDMANN"_s << u"NORDMANN"_s << QString() << u"txtCustName"_s;
    QTest::newRow("7 characters are a name")
        << u"2233445"_s << QString() << u"2233445"_s << u"txtID"_s;
    QTest::newRow("9 characters are a name")
        << u"223344556"_s << QString() << u"223344556"_s << u"txtID"_s;
    QTest::newRow("no search text") << QString() << QString() << QString() << u"txtID"_s;
}

void tst_Customers::newCustomerPresets()
{
    QFETCH(QString, searchText);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, focus);
    CustSearchText = searchText;
    // Set beforehand to show that constructing the window resets it to 0.
    NewCustKey = 7;
    frmNECust window;
    QCOMPARE(NewCustKey, 0.0);
    open(window, kTwoDepartments);

    QCOMPARE(child<QLineEdit>(window, "txtID")->text(), id);
    QCOMPARE(child<QLineEdit>(window, "txtCustName")->text(), name);
    QCOMPARE(window.focusWidget()->objectName(), focus);
    // The search text is used once, then cleared by the window.
    QCOMPARE(CustSearchText, QString());
    QCOMPARE(window.windowTitle(), u"Kunder"_s);
    QCOMPARE(child<QComboBox>(window, "cmbCustType")->currentText(), u"Privat"_s);
    QCOMPARE(child<QLabel>(window, "lblRegDate")->text(), QString());
    QCOMPARE(child<NumberBox>(window, "tdbnDiscount")->value(), 0.0);
    QCOMPARE(child<NumberBox>(window, "tdbnCredDays")->value(), 0.0);
    QVERIFY(!child<QPushButton>(window, "cmdOrders")->isEnabled());
}

void tst_Customers::departmentList_data()
{
    QTest::addColumn<QByteArray>("departments");
    QTest::addColumn<int>("chosen");
    // One department is chosen at index 0; two or none leave the combo at -1.
    QTest::newRow("one is chosen") << w(u"<2>14¹SENTRUM</2>") << 0;
    QTest::newRow("two, none chosen") << kTwoDepartments << -1;
    QTest::newRow("none") << QByteArray() << -1;
}

void tst_Customers::departmentList()
{
    QFETCH(QByteArray, departments);
    QFETCH(int, chosen);
    frmNECust window;
    open(window, departments);
    QCOMPARE(child<QComboBox>(window, "cmbDepa")->currentIndex(), chosen);
    // Only the department request is sent, since no customer key is selected.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{"<c>3</c><d>DEPA</d>"});
}

void tst_Customers::saveNewCustomer()
{
    RegisterFixture &fx = *m_fx;
    frmNECust window;
    open(window, w(u"<2>14¹SENTRUM</2>"));
    // Set as typed; the street is not left, so no street lookup.
    child<QLineEdit>(window, "txtID")->setText(u"22334455"_s);
    child<QLineEdit>(window, "txtCustName")->setText(u" Kari Nordmann-Hansen AS "_s);
    child<QLineEdit>(window, "txtDelStreet")->setText(u"storgata"_s);
    child<QLineEdit>(window, "txtDelHouseNo")->setText(u"12b"_s);
    child<QLineEdit>(window, "txtDelEntrance")->setText(u"a"_s);
    child<QLineEdit>(window, "txtDelFloor")->setText(u"2"_s);
    child<QLineEdit>(window, "txtDelPostCode")->setText(u"0150"_s);
    child<QLineEdit>(window, "txtDelCity")->setText(u"oslo"_s);
    child<QLineEdit>(window, "txtDelRemark1")->setText(u"ring på"_s);
    child<QCheckBox>(window, "chkAccount")->setChecked(true);
    child<NumberBox>(window, "tdbnDiscount")->setValue(10);
    child<QLineEdit>(window, "txtConEmail")->setText(u"Kari@Example.no"_s);
    child<QLineEdit>(window, "txtRemark1")->setText(u"Liker extra ost"_s);
    // F12 first checks the telephone (answered T), then saves; the `<2>` answer gives the new key
    // 501.
    fx.answer(w(u"<3>T</3>"));
    fx.answer(w(u"<2>501</2>"));
    QTest::keyClick(&window, Qt::Key_F12);

    QCOMPARE(fx.seams.messages->shown, QStringList());
    QVERIFY(!window.isVisible());
    QCOMPARE(NewCustKey, 501.0);
    // Name, street, entrance, city and delivery remark are trimmed and upper-cased, with spaces
    // sent as '+': " Kari Nordmann-Hansen AS " becomes "KARI+NORDMANN-HANSEN+AS". The house
    // number, email and txtRemark1 keep their case. Index 1 "2" is the preset type Privat; in
    // editCustomer, "1" shows Firma.
    QMap<int, QString> saved{{1, u"2"_s},
                             {2, u"22334455"_s},
                             {3, u"KARI+NORDMANN-HANSEN+AS"_s},
                             {4, u"NORDMANN"_s},
                             {5, u"HANSEN"_s},
                             {7, u"STORGATA"_s},
                             {8, u"12b"_s},
                             {9, u"A"_s},
                             {10, u"2"_s},
                             {11, u"0150"_s},
                             {12, u"OSLO"_s},
                             {14, u"RING+PÅ"_s},
                             {23, u"T"_s},
                             {25, u"14"_s},
                             {26, u"10"_s},
                             {32, u"20261207"_s},
                             {36, u"Kari@Example.no"_s},
                             {37, u"F"_s},
                             {38, u"F"_s},
                             {43, u"Liker+extra+ost"_s}};
    // Fields the window assigns empty or zero go as ³; indexes in neither list are not assigned
    // and go as bare separators.
    for (int i : {6, 13, 15, 18, 19, 20, 21, 22, 24, 28, 29, 30, 31, 34, 35, 40, 44, 45, 46, 47})
        saved.insert(i, u"³"_s);
    // The check sends key 0 and the telephone number; the save goes to key 0.
    QCOMPARE(
        fx.requests(),
        (QList<QByteArray>{"<c>3</c><d>DEPA</d>",
                           w(u"<c>5</c><d>VALIDCUST</d><e>0¹22334455</e>"),
                           "<c>7</c><g>CUST</g><h>0</h><i>" + customerText(saved, 1) + "</i>"}));
}

void tst_Customers::editCustomer()
{
    RegisterFixture &fx = *m_fx;
    const QMap<int, QString> stored{{0, u"501"_s},
                                    {1, u"1"_s},
                                    {2, u"22334455"_s},
                                    {3, u"KARI NORDMANN"_s},
                                    {4, u"NORDMANN"_s},
                                    {7, u"STORGATA"_s},
                                    {8, u"12b"_s},
                                    {11, u"0150"_s},
                                    {12, u"OSLO"_s},
                                    {13, u"A12"_s},
                                    {16, u"PER"_s},
                                    {23, u"T"_s},
                                    {25, u"15"_s},
                                    {26, u"10"_s},
                                    {28, u"30"_s},
                                    {32, u"20200131"_s},
                                    {36, u"kari@example.no"_s},
                                    {37, u"T"_s},
                                    {38, u"F"_s},
                                    {43, u"Husk kode"_s},
                                    {52, u"4111"_s}};
    // Fetched text, so it starts with the key at index 0.
    const QByteArray fetched = "<5>" + customerText(stored, 0) + "</5>";
    SelectedCustKey = 501;
    frmNECust window;
    // The department list is fetched before the customer, so its answer is queued first.
    fx.answer(kTwoDepartments);
    fx.answer(fetched);
    window.show();
    QVERIFY(waitActivated(window));

    QCOMPARE(child<QLineEdit>(window, "txtCustName")->text(), u"KARI NORDMANN"_s);
    QCOMPARE(child<QLineEdit>(window, "txtDelHouseNo")->text(), u"12b"_s);
    // Index 1 "1" shows Firma, and department key 15 at index 25 selects NORD. The yyyyMMdd value
    // at index 32 is shown as dd.MM.yyyy.
    QCOMPARE(child<QComboBox>(window, "cmbCustType")->currentText(), u"Firma"_s);
    QCOMPARE(child<QComboBox>(window, "cmbDepa")->currentText(), u"NORD"_s);
    QCOMPARE(child<QLabel>(window, "lblRegDate")->text(), u"31.01.2020"_s);
    QVERIFY(child<QCheckBox>(window, "chkAccount")->isChecked());
    QVERIFY(child<QCheckBox>(window, "chkNoCredit")->isChecked());
    QVERIFY(!child<QCheckBox>(window, "chkInvoChg")->isChecked());
    QCOMPARE(child<NumberBox>(window, "tdbnCredDays")->value(), 30.0);
    QCOMPARE(child<QLineEdit>(window, "txtRemark1")->text(), u"Husk kode"_s);

    fx.answer(w(u"<3>T</3>"));
    // OK sends the check, then fetches the customer again before saving; the save itself gets an
    // empty page.
    fx.answer(fetched);
    fx.answer("");
    QVERIFY(press(window, "cmdOK"));

    // An empty save answer leaves the edited customer's own key as the result.
    QCOMPARE(NewCustKey, 501.0);
    // Every field of the window travels; the registration date and the fields that order entry
    // and the server keep do not.
    QMap<int, QString> saved{{1, u"1"_s},
                             {2, u"22334455"_s},
                             {3, u"KARI+NORDMANN"_s},
                             {4, u"NORDMANN"_s},
                             {7, u"STORGATA"_s},
                             {8, u"12b"_s},
                             {11, u"0150"_s},
                             {12, u"OSLO"_s},
                             {13, u"A12"_s},
                             {23, u"T"_s},
                             {25, u"15"_s},
                             {26, u"10"_s},
                             {28, u"30"_s},
                             {36, u"kari@example.no"_s},
                             {37, u"T"_s},
                             {38, u"F"_s},
                             {43, u"Husk+kode"_s}};
    // Indexes 5, 9, 10 and 14 go as ³ because the window assigns them empty. The stored values at
    // 16, 32 and 52 appear in neither list, so they go as bare separators.
    for (int i :
         {5, 6, 9, 10, 14, 15, 18, 19, 20, 21, 22, 24, 29, 30, 31, 34, 35, 40, 44, 45, 46, 47})
        saved.insert(i, u"³"_s);
    QCOMPARE(
        fx.requests().mid(2),
        (QList<QByteArray>{w(u"<c>5</c><d>VALIDCUST</d><e>501¹22334455</e>"),
                           "<c>6</c><g>CUST</g><h>501</h><i></i>",
                           "<c>7</c><g>CUST</g><h>501</h><i>" + customerText(saved, 1) + "</i>"}));
}

void tst_Customers::takenOffAccount_data()
{
    QTest::addColumn<QString>("loaded");   // ACCOUNT as the window shows the customer
    QTest::addColumn<QString>("stored");   // ACCOUNT fetched again by the save
    QTest::addColumn<QStringList>("how");  // what is done to the box: "click", "Space"
    QTest::addColumn<QByteArray>("saved"); // the answer to the save; "fail": an error page
    QTest::addColumn<QString>("sent");     // ACCOUNT saved; empty: nothing saved
    QTest::addColumn<QStringList>("messages");

    // The only message raised for a customer taken off account.
    const QStringList told{u"Kunden er ikke lenger kontokunde. Bestillinger som allerede er tatt "
                           u"på konto, blir fakturert ved neste fakturakjøring."_s};
    const QStringList click{u"click"_s};
    QTest::newRow("unticked with the mouse")
        << u"T"_s << u"T"_s << click << QByteArray() << u"F"_s << told;
    QTest::newRow("unticked with Space")
        << u"T"_s << u"T"_s << QStringList{u"Space"_s} << QByteArray() << u"F"_s << told;
    QTest::newRow("left ticked") << u"T"_s << u"T"_s << QStringList() << QByteArray() << u"T"_s
                                 << QStringList();
    // Unticking and ticking again ends where it began: T is sent and nothing is said.
    QTest::newRow("unticked and ticked again")
        << u"T"_s << u"T"_s << QStringList{u"click"_s, u"Space"_s} << QByteArray() << u"T"_s
        << QStringList();
    QTest::newRow("ticked") << u"F"_s << u"F"_s << click << QByteArray() << u"T"_s << QStringList();
    // Someone else took the customer off account meanwhile: this save changes nothing of it.
    QTest::newRow("off account already")
        << u"T"_s << u"F"_s << click << QByteArray() << u"F"_s << QStringList();
    // F is still sent, but only the refusal text is shown.
    QTest::newRow("save refused") << u"T"_s << u"T"_s << click
                                  << w(u"<4>Kunden er låst av en annen bruker.</4>") << u"F"_s
                                  << QStringList{u"Kunden er låst av en annen bruker."_s};
    // The error page leaves the window open, as checked at the end.
    QTest::newRow("save not answered")
        << u"T"_s << u"T"_s << click << QByteArray("fail") << u"F"_s
        << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s};
}

// Unticking "Kontokunde" of an existing customer and saving tells the user, once, that orders
// already taken on account are still invoiced; a save that did not go through tells nothing.
void tst_Customers::takenOffAccount()
{
    QFETCH(QString, loaded);
    QFETCH(QString, stored);
    QFETCH(QStringList, how);
    QFETCH(QByteArray, saved);
    QFETCH(QString, sent);
    QFETCH(QStringList, messages);
    RegisterFixture &fx = *m_fx;
    // Builds a fetch answer for customer 501 with the account value at index 23.
    const auto customer = [](const QString &account) -> QByteArray {
        return "<5>"
               + customerText({{0, u"501"_s},
                               {1, u"1"_s},
                               {2, u"22334455"_s},
                               {3, u"KARI NORDMANN"_s},
                               {23, account}},
                              0)
               + "</5>";
    };
    SelectedCustKey = 501;
    frmNECust window;
    fx.answer(kTwoDepartments);
    // `loaded` is what the window shows; `stored` is read by the fetch the save makes.
    fx.answer(customer(loaded));
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *box = child<QCheckBox>(window, "chkAccount");
    QCOMPARE(box->isChecked(), loaded == u"T");
    for (const QString &step : how) {
        if (step == u"click") {
            clickBox(box);
        } else {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        }
    }

    fx.answer(w(u"<3>T</3>"));
    fx.answer(customer(stored));
    // "fail" is a marker in the test data: it queues an error page instead of an answer page.
    if (saved == "fail")
        fx.server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
    else
        fx.answer(saved);
    // F12 is sent to whatever widget has the focus (the box after Space), so saving works from any
    // field.
    QTest::keyClick(window.focusWidget(), Qt::Key_F12);

    QCOMPARE(fx.seams.messages->take(), messages);
    const QList<QByteArray> requests = fx.requests();
    // Department list, customer fetch, telephone check, customer fetch again, save.
    QCOMPARE(requests.size(), 5);
    QVERIFY(requests[4].startsWith("<c>7</c><g>CUST</g><h>501</h>"));
    // The saved text starts at index 1, so piece 22 is field 23, the account flag. The prefix
    // before `<i>` sticks to piece 0 without shifting the count.
    QCOMPARE(requests[4].split('\xB9').value(22), sent.toLatin1());
    QCOMPARE(window.isVisible(), saved == "fail");
}

void tst_Customers::streetLookup()
{
    RegisterFixture &fx = *m_fx;
    frmNECust window;
    open(window, kTwoDepartments);
    // The search returns two streets, the street record for key 32 is fetched, then the
    // department-key lookup answers 15.
    fx.answer(w(u"<2>31¹STORGATA      1   99</2><2>32¹STORGATA    100  199</2>"));
    fx.answer(w(u"<5>32¹STORGATA¹100¹199¹0151¹OSLO¹B7¹2¹3¹</5>"));
    fx.answer(w(u"<3>15</3>"));
    // The selector starts on the first row (key 31); choosing row 1 picks key 32.
    fx.act(u"frmSelStreet"_s, [](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Velg gate"_s);
        QCOMPARE(
            child<QLabel>(d, "lblHeader")->text(),
            u"Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed           Avdeling"_s);
        auto *list = child<QListWidget>(d, "lstList");
        QCOMPARE(selectedKey(list), 31.0);
        list->setCurrentRow(1);
        QVERIFY(press(d, "cmdOK"));
    });
    // The search sends the text trimmed and upper-cased, with the inner space as '+'.
    leaveStreet(window, u" storgata 120 "_s);
    // `QTRY` waits, because the selector runs after the Tab has returned.
    QTRY_COMPARE(child<QLineEdit>(window, "txtDelStreet")->text(), u"STORGATA"_s);
    QCOMPARE(child<QLineEdit>(window, "txtDelMapRef")->text(), u"B7"_s);
    QCOMPARE(child<QLineEdit>(window, "txtDelPostCode")->text(), u"0151"_s);
    QCOMPARE(child<QLineEdit>(window, "txtDelCity")->text(), u"OSLO"_s);
    // The eighth piece of the street record ("2") is sent to GETDEPAKEY, and its answer 15 selects
    // NORD. The map reference B7 is the seventh piece.
    QCOMPARE(child<QComboBox>(window, "cmbDepa")->currentText(), u"NORD"_s);
    QCOMPARE(SelDepaKey, 15.0);
    QCOMPARE(fx.requests(),
             (QList<QByteArray>{"<c>3</c><d>DEPA</d>",
                                "<c>2</c><d>SRCHSTREET</d><e>STORGATA+120</e>",
                                "<c>6</c><g>STREET</g><h>32</h><i></i>",
                                "<c>5</c><d>GETDEPAKEY</d><e>2</e>"}));

    // Leaving the street again without changing it looks nothing up.
    QVERIFY(activate(window));
    // The street is unchanged since the lookup, so leaving it opens no selector.
    leaveStreet(window, u"STORGATA"_s);
    QCoreApplication::processEvents();
    QCOMPARE(fx.opened(), QStringList{u"frmSelStreet"_s});
}

void tst_Customers::streetNotLookedUp_data()
{
    QTest::addColumn<bool>("checkStreets");
    QTest::addColumn<QString>("street");
    QTest::newRow("street check off") << false << u"storgata"_s;
    QTest::newRow("blank street") << true << u"   "_s;
}

void tst_Customers::streetNotLookedUp()
{
    QFETCH(bool, checkStreets);
    QFETCH(QString, street);
    gCheckStreets = checkStreets;
    frmNECust window;
    open(window, kTwoDepartments);
    leaveStreet(window, street);
    QCoreApplication::processEvents();
    QCOMPARE(m_fx->opened(), QStringList());
    // One connection: the department list only.
    QCOMPARE(m_fx->server.connectionCount(), 1);
}

void tst_Customers::streetSelectorOutcomes_data()
{
    QTest::addColumn<QByteArray>("streets");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QByteArray>("departmentKey");
    QTest::addColumn<QStringList>("address"); // street, map reference, postcode, city
    QTest::addColumn<int>("department");
    const QByteArray one = w(u"<2>32¹STORGATA    100  199</2>");
    // An empty department-key answer still fills the address but clears the department to -1.
    // Cancelling, or finding nothing, leaves the street as typed and the department at 0.
    QTest::newRow("unknown department number")
        << one << true << w(u"<3></3>") << QStringList{u"STORGATA"_s, u"B7"_s, u"0151"_s, u"OSLO"_s}
        << -1;
    QTest::newRow("cancelled") << one << false << QByteArray()
                               << QStringList{u"storgata"_s, QString(), QString(), QString()} << 0;
    QTest::newRow("nothing found")
        << QByteArray() << true << QByteArray()
        << QStringList{u"storgata"_s, QString(), QString(), QString()} << 0;
}

void tst_Customers::streetSelectorOutcomes()
{
    QFETCH(QByteArray, streets);
    QFETCH(bool, pick);
    QFETCH(QByteArray, departmentKey);
    QFETCH(QStringList, address);
    QFETCH(int, department);
    RegisterFixture &fx = *m_fx;
    frmNECust window;
    open(window, kTwoDepartments);
    // Starts from department 0 so that any change by the lookup is visible.
    child<QComboBox>(window, "cmbDepa")->setCurrentIndex(0);
    fx.answer(streets);
    if (!departmentKey.isEmpty()) {
        fx.answer(w(u"<5>32¹STORGATA¹100¹199¹0151¹OSLO¹B7¹9¹3¹</5>"));
        fx.answer(departmentKey);
    }
    fx.act(u"frmSelStreet"_s, [pick](QDialog &d) {
        // OK without a row does nothing; then the selector is left with Cancel.
        QVERIFY(press(d, pick ? "cmdOK" : "cmdCancel"));
        // With no rows, OK does nothing and the selector stays open, so it is cancelled.
        if (d.isVisible())
            QVERIFY(press(d, "cmdCancel"));
    });
    leaveStreet(window, u"storgata"_s);
    QTRY_COMPARE(fx.opened(), QStringList{u"frmSelStreet"_s});

    QCOMPARE(child<QLineEdit>(window, "txtDelStreet")->text(), address[0]);
    QCOMPARE(child<QLineEdit>(window, "txtDelMapRef")->text(), address[1]);
    QCOMPARE(child<QLineEdit>(window, "txtDelPostCode")->text(), address[2]);
    QCOMPARE(child<QLineEdit>(window, "txtDelCity")->text(), address[3]);
    QCOMPARE(child<QComboBox>(window, "cmbDepa")->currentIndex(), department);
    // None of these outcomes sets `SelDepaKey`, even when the address was filled.
    QCOMPARE(SelDepaKey, 0.0);
}

void tst_Customers::customerList()
{
    RegisterFixture &fx = *m_fx;
    frmLiCust window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    QCOMPARE(window.windowTitle(), u"Kunder"_s);
    QCOMPARE(
        child<QLabel>(window, "lblHeader")->text(),
        u"Telefon     Navn                           Adresse                              Postnr"_s);
    auto *list = child<QListWidget>(window, "lstList");
    auto *search = child<QLineEdit>(window, "txtSrch");
    auto *cmdSrch = child<QPushButton>(window, "cmdSrch");
    QCOMPARE(list->count(), 0);
    // The list opens empty, without any exchange.
    QCOMPARE(fx.server.connectionCount(), 0);

    // Three characters enable the search.
    search->setFocus();
    // Two characters leave the search off; the third turns it on.
    QTest::keyClicks(search, u"ol"_s);
    QVERIFY(!cmdSrch->isEnabled());
    QTest::keyClicks(search, u"a"_s);
    QVERIFY(cmdSrch->isEnabled());

    fx.answer("");
    QTest::keyClick(search, Qt::Key_Return);
    // The message repeats the text as typed, while the request sends it upper-cased, as OLA.
    QCOMPARE(fx.seams.messages->take(), QStringList{u"Ingen kunder funnet ved søk på: ola"_s});

    fx.answer(w(u"<2>7¹22334455    KARI</2><2>8¹22334466    OLA</2>"));
    QVERIFY(press(window, "cmdSrch"));
    // The first row is selected and the list takes the focus.
    QCOMPARE(selectedKey(list), 7.0);
    QCOMPARE(window.focusWidget(), list);
    // The list with the focus turns the search off until the text changes. (The window gets
    // its focus back when the transport window closes.)
    QVERIFY(activate(window));
    QVERIFY(!cmdSrch->isEnabled());

    // Edit hands over the row's key; the list searches again afterwards.
    list->setCurrentRow(1);
    // Edit (F3) fetches the departments, then customer 8, and the list searches again once the
    // rejected window has closed.
    fx.answer(kTwoDepartments);
    fx.answer("");
    fx.answer(w(u"<2>7¹22334455    KARI</2><2>8¹22334466    OLA</2>"));
    fx.act(u"frmNECust"_s, [](QDialog &d) { d.reject(); });
    QTest::keyClick(list, Qt::Key_F3);
    // The key of the chosen row is handed over, and the row stays selected after the new search.
    QCOMPARE(SelectedCustKey, 8.0);
    QCOMPARE(selectedKey(list), 8.0);

    // Answers yes to the delete question; `noWasDefault` records that No was the default button.
    fx.seams.messages->answers.enqueue(true);
    fx.answer("");
    // After the delete, the search returns only key 7, so the selection moves to it.
    fx.answer(w(u"<2>7¹22334455    KARI</2>"));
    QVERIFY(activate(window));
    QTest::keyClick(list, Qt::Key_F4);
    QCOMPARE(fx.seams.messages->take(),
             QStringList{u"Er du sikker på at denne kunden skal slettes ?"_s});
    QCOMPARE(fx.seams.messages->noWasDefault, QList<bool>{true});
    QCOMPARE(selectedKey(list), 7.0);

    const QByteArray searched = "<c>2</c><d>CUST</d><e>OLA</e>";
    // Seven exchanges in order: two searches, the edit's department list and fetch, a search, the
    // delete and a final search.
    QCOMPARE(fx.requests(),
             (QList<QByteArray>{searched,
                                searched,
                                "<c>3</c><d>DEPA</d>",
                                "<c>6</c><g>CUST</g><h>8</h><i></i>",
                                searched,
                                "<c>5</c><d>DEL_CUST</d><e>8</e>",
                                searched}));
}

QTEST_MAIN(tst_Customers)
#include "tst_Customers.moc"
