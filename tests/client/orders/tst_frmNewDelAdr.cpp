/*
 * Drives the new-delivery-address dialog through Qt Test, with a RegisterFixture that answers the
 * dialog's server requests from a queue and scripts the modal street selector (frmSelStreet) when
 * it opens. The dialog and the tests share global state: AltDelAdr holds the address between
 * visits, SelDepaKey holds the department chosen by a street lookup, gCheckStreets turns the
 * lookup on or off, and gStreetSearchText holds what the selector was asked to find. init builds a
 * new fixture and resets these globals before each test function and data row, and cleanup takes
 * the fixture down again. Answers must be queued before the window is opened, because the lookup
 * runs as soon as the focus leaves the street field or OK is pressed. Only streetFromRegister uses
 * the live server that initTestCase starts.
 */
#include "../registers/RegisterFixture.h"
#include "LiveServer.h"

#include "orders/frmNewDelAdr.h"
#include "registers/RegisterWindows.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The alternative delivery address of an order: what a second visit shows, what OK stores with
// its flags, what Avbryt keeps, and the street looked up on leaving its field (with a stand-in
// selector, and with the real one against brx-server).
class tst_frmNewDelAdr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layout();
    void secondVisit();
    void ok_data();
    void ok();
    void cancelKeepsAddress_data();
    void cancelKeepsAddress();
    void leavingStreet_data();
    void leavingStreet();
    void okStraightFromTheStreet_data();
    void okStraightFromTheStreet();
    void departmentOfTheStreetShown_data();
    void departmentOfTheStreetShown();
    void streetFromRegister();

private:
    // Shows the window, active, with the focus in txtDelName.
    void open(frmNewDelAdr &window);
    // Lets the street selector pick STORGATA (department key 5), or nothing, the given number of
    // times, answering its requests.
    void selectorPicks(bool street, int times = 1);

    // Rebuilt in init and reset in cleanup, so no row sees answers queued or requests recorded by
    // another row.
    std::unique_ptr<RegisterFixture> m_fx;
    // Filled by the callback that selectorPicks installs. leavingStreet compares it to see how
    // many lookups ran and with which text.
    QStringList m_searched; // gStreetSearchText each time the selector opened
    // Started once for the whole run. Only streetFromRegister logs in and talks to it.
    LiveServer m_live;
};

namespace {

// Tab order of the dialog, checked in layout. texts(), fieldTexts() and the typed lists of ok all
// index in this same order, so typed[i] is always typed into kFields[i].
const char *const kFields[] = {"txtDelName",
                               "txtDelStreet",
                               "txtDelHouseNo",
                               "txtDelEntrance",
                               "txtDelFloor",
                               "txtDelPostCode",
                               "txtDelCity",
                               "txtDelMapRef",
                               "txtDelRemark1",
                               "txtDelRemark2"};

// The ten texts of the address, in the order of kFields.
QStringList texts(const AltDelAdrValues &a)
{
    // The member order of the struct differs from this list: the map reference is read here at
    // index 7, after the city.
    return {a.DelName,
            a.DelStreet,
            a.DelHouseNo,
            a.DelEntrance,
            a.DelFloor,
            a.DelPostCode,
            a.DelCity,
            a.DelMapRef,
            a.DelRemark1,
            a.DelRemark2};
}

// Reads the visible texts in kFields order, so they can be compared with texts() results or sliced
// by position (1..2 street and house number, 5..7 postcode, city, map reference).
QStringList fieldTexts(const QWidget &window)
{
    QStringList out;
    for (const char *name : kFields)
        out << child<QLineEdit>(window, name)->text();
    return out;
}

// t follows kFields, but the struct's positional initializer takes the map reference (t[7]) before
// the postcode and city (t[5], t[6]). For example, t[5] = "0155" lands in DelPostCode. The two
// flags come first and the trailing 0 fills the last member.
AltDelAdrValues address(bool newAdr, bool newRemarks, const QStringList &t)
{
    return {newAdr, newRemarks, t[0], t[1], t[2], t[3], t[4], t[7], t[5], t[6], t[8], t[9], 0};
}

// Clears the old text with real keystrokes and then types the new text, so the field's max length
// and edit handling apply. This is how layout sees 35 typed characters cut to 30.
void typeInto(QWidget &window, const char *field, const QString &text)
{
    auto *box = child<QLineEdit>(window, field);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Tab out of the field that has the focus; what leaving it does has run on return.
void tabOn(QWidget &window)
{
    // The key goes to whichever widget has the focus. processEvents lets the dialog finish what
    // leaving the field triggers, such as the street lookup, before the test reads the result.
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

} // namespace

void tst_frmNewDelAdr::initTestCase()
{
    // Without the live server the last test cannot run, so a failed start aborts the whole run
    // with the process's error text.
    QVERIFY2(m_live.process.start(), qPrintable(m_live.process.error()));
}

void tst_frmNewDelAdr::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    // The lookup is on by default; tests that do not exercise it turn it off themselves.
    gCheckStreets = true;
    // Starting from 0 lets each test see whether the dialog wrote a department key.
    SelDepaKey = 0;
    m_searched.clear();
    // The street selector opens by name.
    RegisterRegisterWindows();
}

void tst_frmNewDelAdr::cleanup()
{
    // The fixture goes first, then the named windows registered in init are unregistered, so the
    // next init can register them again.
    m_fx.reset();
    unregisterAllWindows();
}

void tst_frmNewDelAdr::open(frmNewDelAdr &window)
{
    // The window must be shown and active before focus events fire; the street lookup depends on
    // them.
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    QCOMPARE(window.focusWidget(), child<QLineEdit>(window, "txtDelName"));
}

// Each round queues the search answer. When a street is picked it also queues the two answers that
// follow a pick. With street false only the search answer is queued, because cancelling the
// selector asks for nothing more.
void tst_frmNewDelAdr::selectorPicks(bool street, int times)
{
    // The selector finds one stretch of STORGATA, whose department number 4 has the key 5.
    for (int i = 0; i < times; ++i) {
        m_fx->answer(w(u"<2>31¹STORGATA                         1      40  0155    OSLO</2>"));
        if (street) {
            m_fx->answer(w(u"<5>31¹STORGATA¹1¹40¹0155¹OSLO¹C4¹4¹1¹</5>"));
            m_fx->answer(w(u"<3>5</3>"));
        }
    }
    // The test counts on this callback running on every opening of the selector. nothing-picked
    // rows expect two recorded searches.
    m_fx->act(u"frmSelStreet"_s, [this, street](QDialog &d) {
        m_searched << gStreetSearchText;
        QVERIFY(press(d, street ? "cmdOK" : "cmdCancel"));
    });
}

void tst_frmNewDelAdr::layout()
{
    frmNewDelAdr window;
    open(window);
    QCOMPARE(window.objectName(), u"frmNewDelAdr"_s);
    QCOMPARE(window.windowTitle(), u"Ny leveringsadresse"_s);
    QCOMPARE(child<QPushButton>(window, "cmdOK")->text(), u"OK (F12)"_s);
    QCOMPARE(child<QPushButton>(window, "cmdCancel")->text(), u"Avbryt"_s);
    // Neither button takes Tab focus, so the Tab walk below visits only the ten fields before
    // wrapping round.
    for (const char *name : {"cmdOK", "cmdCancel"})
        QVERIFY2(!(child<QPushButton>(window, name)->focusPolicy() & Qt::TabFocus), name);

    // The name takes 30 characters, the house number 4.
    typeInto(window, "txtDelName", QString(35, u'N'));
    // The house number field keeps 4 characters, so "12345" becomes "1234".
    typeInto(window, "txtDelHouseNo", u"12345"_s);
    QCOMPARE(child<QLineEdit>(window, "txtDelName")->text(), QString(30, u'N'));
    QCOMPARE(child<QLineEdit>(window, "txtDelHouseNo")->text(), u"1234"_s);

    // Tab walks the fields in the order of the address, past the buttons, round to the name.
    child<QLineEdit>(window, "txtDelName")->setFocus();
    // The walk starts in the name field and each Tab must land on the next field in kFields; after
    // the tenth it wraps back to the name.
    for (const char *name : kFields) {
        QCOMPARE(window.focusWidget()->objectName(), QString::fromLatin1(name));
        tabOn(window);
    }
    QCOMPARE(window.focusWidget()->objectName(), u"txtDelName"_s);
    // The street was left empty while tabbing through it, so no search was sent.
    QCOMPARE(m_fx->requests(), QList<QByteArray>());
}

void tst_frmNewDelAdr::secondVisit()
{
    const QStringList before{u"KARI NORDMANN"_s,
                             u"STORGATA"_s,
                             u"15"_s,
                             u"B"_s,
                             u"3"_s,
                             u"0155"_s,
                             u"OSLO"_s,
                             u"C4"_s,
                             u"RING PÅ"_s,
                             u"HUND"_s};
    // Both flags set, as a completed earlier visit would leave them.
    AltDelAdr = address(true, true, before);
    frmNewDelAdr window;
    open(window);
    // The address comes back; the remarks are typed anew.
    QStringList shown = before;
    // Indexes 8 and 9 are the two remarks, which the dialog shows empty even though AltDelAdr
    // still holds them.
    shown[8].clear();
    shown[9].clear();
    QCOMPARE(fieldTexts(window), shown);

    // Leaving the street as it came looks nothing up.
    tabOn(window);
    // The second Tab leaves the street field with its loaded text unchanged, which must not open
    // the selector.
    tabOn(window);
    QCOMPARE(window.focusWidget(), child<QLineEdit>(window, "txtDelHouseNo"));
    QCOMPARE(m_fx->opened(), QStringList());
}

void tst_frmNewDelAdr::ok_data()
{
    // Any other value is a Qt::Key sent to the focused field.
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::addColumn<bool>("flagsBefore");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("newAdr");
    QTest::addColumn<bool>("newRemarks");
    // Ten empty strings; each row overrides only the fields it is about.
    const QStringList none(10);
    QStringList name = none;
    name[0] = u" kari nordmann "_s;
    QStringList street = none;
    street[1] = u"storgata"_s;
    street[2] = u" 15"_s;
    QStringList remark1 = none;
    remark1[8] = u" ring på "_s;
    QStringList remark2 = none;
    remark2[9] = u"hund"_s;
    QStringList houseOnly = none;
    houseOnly[2] = u"15"_s;
    houseOnly[6] = u"oslo"_s;
    QStringList blanks = none;
    blanks[0] = u"   "_s;
    blanks[8] = u"  "_s;
    QStringList all{u" kari "_s,
                    u"storgata "_s,
                    u"15"_s,
                    u"b"_s,
                    u"3"_s,
                    u"0155"_s,
                    u"oslo"_s,
                    u"c4"_s,
                    u"ring på"_s,
                    u"hund"_s};
    // NewDelAdr is set by a non-blank name or street. A remark alone sets only NewDelRemarks.
    // House number and city without a street set neither flag, though their texts are still
    // stored.
    QTest::newRow("F12, a name") << int(Qt::Key_F12) << false << name << true << false;
    QTest::newRow("OK, a name") << 0 << false << name << true << false;
    QTest::newRow("a street") << int(Qt::Key_F12) << false << street << true << false;
    QTest::newRow("remarks only keep the customer's address")
        << int(Qt::Key_F12) << false << remark1 << false << true;
    QTest::newRow("the second remark") << 0 << false << remark2 << false << true;
    QTest::newRow("house number and city without a street")
        << int(Qt::Key_F12) << false << houseOnly << false << false;
    // Blanks count as empty because the stored texts are trimmed before the flags are decided.
    QTest::newRow("blanks are nothing") << 0 << false << blanks << false << false;
    QTest::newRow("everything") << int(Qt::Key_F12) << false << all << true << true;
    // The flags are only ever set here: emptied fields leave them set, with empty texts.
    QTest::newRow("emptied on a later visit") << int(Qt::Key_F12) << true << none << true << true;
}

void tst_frmNewDelAdr::ok()
{
    QFETCH(int, key);
    QFETCH(bool, flagsBefore);
    QFETCH(QStringList, typed);
    QFETCH(bool, newAdr);
    QFETCH(bool, newRemarks);
    // Typing a street would otherwise open the selector; the last assertion checks it never
    // opened.
    gCheckStreets = false; // the street lookup has its own test
    // Preloads a full address with both flags set; typing into all ten fields below then empties
    // every one.
    if (flagsBefore) {
        AltDelAdr = address(true,
                            true,
                            {u"KARI"_s,
                             u"STORGATA"_s,
                             u"15"_s,
                             u"B"_s,
                             u"3"_s,
                             u"0155"_s,
                             u"OSLO"_s,
                             u"C4"_s,
                             u"RING PÅ"_s,
                             u"HUND"_s});
    }
    frmNewDelAdr window;
    open(window);
    // Every field is typed into, including empty ones, which clears anything preloaded.
    for (int i = 0; i < 10; ++i)
        typeInto(window, kFields[i], typed[i]);
    if (key != 0)
        QTest::keyClick(window.focusWidget(), Qt::Key(key));
    else
        QVERIFY(press(window, "cmdOK"));

    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(AltDelAdr.NewDelAdr, newAdr);
    QCOMPARE(AltDelAdr.NewDelRemarks, newRemarks);
    // Expected storage is each typed text trimmed and uppercased, e.g. " kari nordmann " becomes
    // "KARI NORDMANN" and " ring på " becomes "RING PÅ".
    QStringList stored;
    for (const QString &t : typed)
        stored << t.trimmed().toUpper();
    QCOMPARE(texts(AltDelAdr), stored);
    QCOMPARE(m_fx->opened(), QStringList());
}

void tst_frmNewDelAdr::cancelKeepsAddress_data()
{
    QTest::addColumn<int>("key"); // 0: a click on Avbryt
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Avbryt") << 0;
}

void tst_frmNewDelAdr::cancelKeepsAddress()
{
    QFETCH(int, key);
    gCheckStreets = false;
    // Some members are empty so that cancelling is shown to keep empty texts empty as well.
    const QStringList before{u"KARI"_s,
                             u"STORGATA"_s,
                             u"15"_s,
                             QString(),
                             QString(),
                             u"0155"_s,
                             u"OSLO"_s,
                             u"C4"_s,
                             u"RING PÅ"_s,
                             QString()};
    AltDelAdr = address(true, true, before);
    frmNewDelAdr window;
    open(window);
    // Every field, remarks included, is overwritten before cancelling, so any leak of typed text
    // into AltDelAdr would show.
    for (const char *name : kFields)
        typeInto(window, name, u"ANNET"_s);
    if (key != 0)
        QTest::keyClick(window.focusWidget(), Qt::Key(key));
    else
        QVERIFY(press(window, "cmdCancel"));

    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(AltDelAdr.NewDelAdr);
    QVERIFY(AltDelAdr.NewDelRemarks);
    // Includes the first remark, which the dialog showed empty but still must not lose.
    QCOMPARE(texts(AltDelAdr), before);
}

void tst_frmNewDelAdr::leavingStreet_data()
{
    // The lookup runs only when this is true, the typed text is not blank, and its trimmed text
    // differs from loaded.
    QTest::addColumn<bool>("check");     // gCheckStreets
    QTest::addColumn<QString>("loaded"); // the street from the earlier visit
    QTest::addColumn<QString>("typed");  // typed over it
    QTest::addColumn<bool>("picks");     // the selector picks a street
    QTest::addColumn<QStringList>("searched");
    QTest::addColumn<QStringList>("after"); // street, house number, postcode, city, map reference
    // -1 means SelDepaKey was left as the test set it; 0 means a lookup ran and nothing was
    // picked.
    QTest::addColumn<double>("department");
    // The search text is trimmed and uppercased. The pick replaces the street with "STORGATA" and
    // fills postcode, city and map reference from the register, while the loaded house number 7
    // stays.
    QTest::newRow("picked") << true << QString() << u" storgata 15 "_s << true
                            << QStringList{u"STORGATA 15"_s}
                            << QStringList{u"STORGATA"_s, u"7"_s, u"0155"_s, u"OSLO"_s, u"C4"_s}
                            << 5.0;
    // With nothing picked, the typed street and the loaded fields stay as they are and the
    // department is cleared to 0.
    QTest::newRow("nothing picked")
        << true << QString() << u"storgt"_s << false << QStringList{u"STORGT"_s}
        << QStringList{u"storgt"_s, u"7"_s, u"9999"_s, u"BY"_s, u"X1"_s} << 0.0;
    QTest::newRow("changed from the earlier visit")
        << true << u"KIRKEVEIEN"_s << u"storgata"_s << true << QStringList{u"STORGATA"_s}
        << QStringList{u"STORGATA"_s, u"7"_s, u"0155"_s, u"OSLO"_s, u"C4"_s} << 5.0;
    // Equal to the loaded street, so there is no lookup; the same holds with surrounding blanks,
    // which stay in the field.
    QTest::newRow("as on the earlier visit")
        << true << u"STORGATA"_s << u"STORGATA"_s << true << QStringList()
        << QStringList{u"STORGATA"_s, u"7"_s, u"9999"_s, u"BY"_s, u"X1"_s} << -1.0;
    QTest::newRow("as on the earlier visit, with blanks")
        << true << u"STORGATA"_s << u" STORGATA "_s << true << QStringList()
        << QStringList{u" STORGATA "_s, u"7"_s, u"9999"_s, u"BY"_s, u"X1"_s} << -1.0;
    QTest::newRow("blanks only") << true << QString() << u"   "_s << true << QStringList()
                                 << QStringList{u"   "_s, u"7"_s, u"9999"_s, u"BY"_s, u"X1"_s}
                                 << -1.0;
    QTest::newRow("street check off")
        << false << QString() << u"storgata"_s << true << QStringList()
        << QStringList{u"storgata"_s, u"7"_s, u"9999"_s, u"BY"_s, u"X1"_s} << -1.0;
}

// Preloads the non-street fields with values a pick would replace, so the after column shows which
// fields the selector wrote.
void tst_frmNewDelAdr::leavingStreet()
{
    QFETCH(bool, check);
    QFETCH(QString, loaded);
    QFETCH(QString, typed);
    QFETCH(bool, picks);
    QFETCH(QStringList, searched);
    QFETCH(QStringList, after);
    QFETCH(double, department);
    gCheckStreets = check;
    // -1 is a value no lookup produces, so an untouched department is detectable.
    SelDepaKey = -1;
    AltDelAdr.DelStreet = loaded;
    AltDelAdr.DelHouseNo = u"7"_s;
    AltDelAdr.DelPostCode = u"9999"_s;
    AltDelAdr.DelCity = u"BY"_s;
    AltDelAdr.DelMapRef = u"X1"_s;
    // Rounds of answers: 0 when no lookup is expected, 1 for a pick, and 2 when nothing is picked,
    // because the second pass at the end of the test searches again. For the "nothing picked" row,
    // searched has one entry and picks is false, giving 2.
    selectorPicks(picks, searched.isEmpty() ? 0 : picks ? 1 : 2);
    frmNewDelAdr window;
    open(window);
    typeInto(window, "txtDelStreet", typed);
    tabOn(window);
    // The selector took the activation; the window must be active again for the focus checks
    // below.
    QVERIFY(activate(window));

    QCOMPARE(m_searched, searched);
    // Blanks travel as "+".
    if (!searched.isEmpty()) {
        // Only the first request is checked, and it is the search. "STORGATA 15" travels as
        // "STORGATA+15".
        QCOMPARE(m_fx->requests().value(0),
                 "<c>2</c><d>SRCHSTREET</d><e>" + searched[0].toLatin1().replace(' ', '+')
                     + "</e>");
    }
    QCOMPARE(fieldTexts(window).sliced(1, 2) + fieldTexts(window).sliced(5, 3), after);
    QCOMPARE(SelDepaKey, department);
    // The focus goes on where Tab sent it.
    QCOMPARE(window.focusWidget(), child<QLineEdit>(window, "txtDelHouseNo"));

    // A street picked is not looked up again on the next pass; one typed anew is.
    QTest::keyClick(window.focusWidget(), Qt::Key_Backtab);
    tabOn(window);
    QVERIFY(activate(window));
    QCOMPARE(m_searched.size(), searched.size() * (picks ? 1 : 2));
}

void tst_frmNewDelAdr::okStraightFromTheStreet_data()
{
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::addColumn<bool>("picks");
    QTest::addColumn<QString>("postCode");
    QTest::addColumn<double>("department");
    QTest::newRow("a click, street picked") << 0 << true << u"0155"_s << 5.0;
    QTest::newRow("F12, street picked") << int(Qt::Key_F12) << true << u"0155"_s << 5.0;
    // Not in the register: the address as typed, and the operator chooses the department.
    QTest::newRow("a click, nothing picked") << 0 << false << QString() << 0.0;
    QTest::newRow("F12, nothing picked") << int(Qt::Key_F12) << false << QString() << 0.0;
}

void tst_frmNewDelAdr::okStraightFromTheStreet()
{
    QFETCH(int, key);
    QFETCH(bool, picks);
    QFETCH(QString, postCode);
    QFETCH(double, department);
    // A leftover value, so the test shows the lookup replaces it in both cases.
    SelDepaKey = 9; // left by an earlier order's street
    selectorPicks(picks);
    frmNewDelAdr window;
    open(window);
    // The focus is still in the street field when OK or F12 comes, so the lookup has not run yet.
    typeInto(window, "txtDelStreet", u"storgata"_s);
    if (key != 0)
        QTest::keyClick(window.focusWidget(), Qt::Key(key));
    else
        QVERIFY(press(window, "cmdOK"));
    // Lets the lookup and the close that follows it finish before checking.
    QCoreApplication::processEvents();

    // OK looks the street up as leaving the field does, then stores the address.
    QCOMPARE(m_searched, QStringList{u"STORGATA"_s});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(AltDelAdr.DelStreet, u"STORGATA"_s);
    QCOMPARE(AltDelAdr.DelPostCode, postCode);
    QVERIFY(AltDelAdr.NewDelAdr);
    QCOMPARE(SelDepaKey, department);
}

void tst_frmNewDelAdr::departmentOfTheStreetShown_data()
{
    QTest::addColumn<QString>("street"); // from the earlier visit
    QTest::addColumn<double>("earlier"); // the department its lookup gave then
    QTest::addColumn<double>("department");
    QTest::newRow("looked up then") << u"STORGATA"_s << 5.0 << 5.0;
    QTest::newRow("not in the register") << u"STORGT"_s << 0.0 << 0.0;
    QTest::newRow("no street, a name") << QString() << 0.0 << 0.0;
}

void tst_frmNewDelAdr::departmentOfTheStreetShown()
{
    QFETCH(QString, street);
    QFETCH(double, earlier);
    QFETCH(double, department);
    // Only a name and possibly a street; the remarks flag is off.
    AltDelAdr = address(true, false, {u"KARI"_s, street, {}, {}, {}, {}, {}, {}, {}, {}});
    // The department saved with this address on the earlier visit. F12 must restore it into
    // SelDepaKey over the leftover 9.
    AltDelAdr.DelDepaKey = earlier;
    SelDepaKey = 9; // left meanwhile by the customer window's street
    frmNewDelAdr window;
    open(window);
    QTest::keyClick(window.focusWidget(), Qt::Key_F12);

    // The street as it came is not looked up again; the order gets its department all the same.
    QCOMPARE(m_fx->opened(), QStringList());
    QVERIFY(!window.isVisible());
    QCOMPARE(SelDepaKey, department);
    // Both the shared selection and the stored address end up with the earlier key, 5 for a
    // looked-up street and 0 otherwise.
    QCOMPARE(AltDelAdr.DelDepaKey, department);
}

void tst_frmNewDelAdr::streetFromRegister()
{
    QVERIFY(m_live.logInClient(u"ORD"_s));
    // The real selector: it searches the demo's streets, and OK takes the first stretch.
    QStringList offered;
    // The condition waits until the real dialog's first activation is done, so its list is filled
    // before the rows are read. Return then takes the first row.
    act(
        *m_fx->seams.modal,
        u"frmSelStreet"_s,
        [](QDialog &d) { return static_cast<RegisterDialog &>(d).firstActivationDone(); },
        [&offered](QDialog &d) {
            offered = rowTexts(child<QListWidget>(d, "lstList"));
            QTest::keyClick(&d, Qt::Key_Return);
        });
    frmNewDelAdr window;
    open(window);
    typeInto(window, "txtDelName", u"Kari Nordmann"_s);
    // The house number typed after the street is part of the search text; the pick leaves the
    // house number field empty.
    typeInto(window, "txtDelStreet", u"bogstadveien 45"_s);
    tabOn(window);
    QVERIFY(activate(window));
    QCOMPARE(m_fx->opened(), QStringList{u"frmSelStreet"_s});
    // The search must narrow the register to one stretch.
    QCOMPARE(offered.size(), 1);
    QVERIFY2(offered[0].startsWith(u"BOGSTADVEIEN"_s), qPrintable(offered[0]));
    QCOMPARE(fieldTexts(window).sliced(5, 3), (QStringList{u"0366"_s, u"OSLO"_s, u"A2"_s}));
    // Department 2 of the demo (MAJORSTUEN) delivers there.
    QCOMPARE(SelDepaKey, 2.0);

    // After the pick the focus is in the house number field, so this fills it.
    QTest::keyClicks(window.focusWidget(), u"45"_s);
    QTest::keyClick(window.focusWidget(), Qt::Key_F12);
    QVERIFY(!window.isVisible());
    QCOMPARE(texts(AltDelAdr),
             (QStringList{u"KARI NORDMANN"_s,
                          u"BOGSTADVEIEN"_s,
                          u"45"_s,
                          QString(),
                          QString(),
                          u"0366"_s,
                          u"OSLO"_s,
                          u"A2"_s,
                          QString(),
                          QString()}));
    QVERIFY(AltDelAdr.NewDelAdr);
    // No remark was typed, so only the address flag is set.
    QVERIFY(!AltDelAdr.NewDelRemarks);
}

QTEST_MAIN(tst_frmNewDelAdr)
#include "tst_frmNewDelAdr.moc"
