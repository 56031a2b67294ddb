/*
 * Exercises the driver, choice, user, department and group registers, each a list window paired
 * with an edit window, and the department picker. Each test queues server answers in the order the
 * windows ask for them, scripts the nested edit dialogs with fx.act, and presses real buttons and
 * keys. The checks cover captions, headers, the selected row after every refill, the messages and
 * focus on refused input, and the exact sequence of requests. Global keys from the state headers
 * carry the edited or saved row between the list and edit windows. Tests set them before building
 * a window and read them afterwards.
 */
#include "RegisterFixture.h"

#include "common/Modal.h"
#include "controls/NumberBox.h"
#include "registers/frmLiChoice.h"
#include "registers/frmLiDepa.h"
#include "registers/frmLiDriv.h"
#include "registers/frmLiMGroup.h"
#include "registers/frmLiUser.h"
#include "registers/frmNEDepa.h"
#include "registers/frmNEDriv.h"
#include "registers/frmXSelDepa.h"
#include "state/FollowupState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Registers double* with the meta-type system so that newRowSaves_data can carry the address of
// the global key each row's save must set.
Q_DECLARE_METATYPE(double *)

// The registers kept with a list window and an edit window, and the department picker, driven
// through their real widgets against the scripted server.
class tst_RegisterLists : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void driverCycle();
    void functionKeys_data();
    void functionKeys();
    void listWindows_data();
    void listWindows();
    void newRowSaves_data();
    void newRowSaves();
    void departmentPrinterRoundTrip();
    void rowDeletedMeanwhile();
    void departmentPicker_data();
    void departmentPicker();

private:
    // Created by init and reset by cleanup for every test function, so each test starts with no
    // queued answers and an empty request log.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// Builds a list window by object name. Any other name gives nullptr, so every name used by
// listWindows and by the lists map in newRowSaves must be one of these five.
std::unique_ptr<QDialog> makeWindow(const QString &name)
{
    if (name == u"frmLiDriv")
        return std::make_unique<frmLiDriv>();
    if (name == u"frmLiChoice")
        return std::make_unique<frmLiChoice>();
    if (name == u"frmLiUser")
        return std::make_unique<frmLiUser>();
    if (name == u"frmLiDepa")
        return std::make_unique<frmLiDepa>();
    if (name == u"frmLiMGroup")
        return std::make_unique<frmLiMGroup>();
    return nullptr;
}

// Fills fields given as "objectName=value": text boxes take the text, number boxes the number,
// combo boxes the index, check boxes "1" or "0".
void fill(QDialog &window, const QStringList &fields)
{
    for (const QString &field : fields) {
        // section splits at the first '=' only, so a value may itself contain '='. Spaces around a
        // value are kept, which lets the tests check trimming.
        const QString name = field.section(u'=', 0, 0);
        const QString value = field.section(u'=', 1);
        QWidget *widget = window.findChild<QWidget *>(name);
        // A misspelled object name fails the test with that name as the message. The failure
        // returns from fill only.
        QVERIFY2(widget, qPrintable(name));
        // Widgets of any other type are left as they are, without a failure.
        if (auto *text = qobject_cast<QLineEdit *>(widget))
            text->setText(value);
        else if (auto *number = qobject_cast<NumberBox *>(widget))
            number->setValue(value.toDouble());
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setCurrentIndex(value.toInt());
        else if (auto *check = qobject_cast<QCheckBox *>(widget))
            check->setChecked(value == u"1");
    }
}

} // namespace

void tst_RegisterLists::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_RegisterLists::cleanup()
{
    m_fx.reset();
}

void tst_RegisterLists::driverCycle()
{
    RegisterFixture &fx = *m_fx;
    // Rows arrive as a key and a display text, and the first row is selected on opening.
    fx.answer(w(u"<2>3¹   3 PER</2><2>5¹   5 OLA</2>"));
    frmLiDriv window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *list = child<QListWidget>(window, "lstList");
    QCOMPARE(rowTexts(list), (QStringList{u"   3 PER"_s, u"   5 OLA"_s}));
    QCOMPARE(selectedKey(list), 3.0);

    // New: number 0 is refused before anything is sent, a taken number shows only the number
    // message, then the driver is saved and selected in the refilled list.
    list->setCurrentRow(1);
    // Answers for the New flow, in order: the validity check for number 12 (refused), the check
    // for 13 (accepted), the save returning key 77, and the refilled list. Number 0 uses none of
    // them, because it is refused locally.
    fx.answer(w(u"<3>F¹F</3>"));
    fx.answer(w(u"<3>T¹T</3>"));
    fx.answer(w(u"<2>77</2>"));
    fx.answer(w(u"<2>3¹   3 PER</2><2>5¹   5 OLA</2><2>77¹  13 OLA HANSEN</2>"));
    fx.act(u"frmNEDriv"_s, [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Ny sjåfør"_s);
        QVERIFY(child<QCheckBox>(d, "chkActive")->isChecked());
        auto *number = child<NumberBox>(d, "tdbnNumber");
        // The name is padded. The check sends it trimmed in its typed case, while the save sends
        // it upper-cased, as the request log shows.
        fill(d, {u"txtName= Ola Hansen "_s, u"txtHomeTel=22 33"_s});
        QVERIFY(press(d, "cmdOK"));
        QCOMPARE(fx.seams.messages->take(), QStringList{u"Nummer kan ikke være 0"_s});
        QCOMPARE(d.focusWidget(), number);
        // Still 1, only the opening list request: the refusal of number 0 sent nothing.
        QCOMPARE(fx.server.connectionCount(), 1);

        number->setValue(12);
        QVERIFY(press(d, "cmdOK"));
        QCOMPARE(fx.seams.messages->take(), QStringList{u"Dette nummer finnes fra før"_s});
        QCOMPARE(d.focusWidget(), number);
        QVERIFY(d.isVisible());

        number->setValue(13);
        QVERIFY(activate(d));
        // F12 saves the same way cmdOK does.
        QTest::keyClick(&d, Qt::Key_F12);
        QVERIFY(!d.isVisible());
    });
    // F2 on the list opens the new-driver window. The saved key 77 comes back in gSelDrivKey and
    // becomes the selection in the refilled list.
    QTest::keyClick(list, Qt::Key_F2);
    QCOMPARE(fx.opened(), QStringList{u"frmNEDriv"_s});
    QCOMPARE(gSelDrivKey, 77.0);
    QCOMPARE(selectedKey(list), 77.0);

    // Edit: the row is fetched into the window and saved with every field of the window.
    fx.answer(w(u"<5>77¹13¹OLA HANSEN¹¹¹¹22 33¹¹T¹</5>"));
    fx.answer(w(u"<3>T¹T</3>"));
    fx.answer(w(u"<5>77¹13¹OLA HANSEN¹¹¹¹22 33¹¹T¹</5>"));
    fx.answer("");
    fx.answer(w(u"<2>3¹   3 PER</2><2>5¹   5 OLA</2><2>77¹  13 OLA HANSEN</2>"));
    fx.act(u"frmNEDriv"_s, [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Endre sjåfør"_s);
        QCOMPARE(child<NumberBox>(d, "tdbnNumber")->value(), 13.0);
        QCOMPARE(child<QLineEdit>(d, "txtName")->text(), u"OLA HANSEN"_s);
        QCOMPARE(child<QLineEdit>(d, "txtHomeTel")->text(), u"22 33"_s);
        QVERIFY(child<QCheckBox>(d, "chkActive")->isChecked());
        // Only mobile and active are changed, yet the save sends every field, with 900 and F in
        // their places.
        fill(d, {u"txtMobTel=900"_s, u"chkActive=0"_s});
        QVERIFY(press(d, "cmdOK"));
    });
    QVERIFY(activate(window));
    QTest::keyClick(list, Qt::Key_F3);
    QCOMPARE(gEditDrivKey, 77.0);
    QCOMPARE(selectedKey(list), 77.0);

    // Delete: No is the default and keeps the row; Yes deletes it and the first row is selected.
    fx.seams.messages->answers.enqueue(false);
    QVERIFY(activate(window));
    QTest::keyClick(list, Qt::Key_F4);
    QCOMPARE(fx.server.connectionCount(), 10);
    fx.seams.messages->answers.enqueue(true);
    // Yes: an empty answer to the delete, then a list without 77, so the first row, key 3, is
    // selected.
    fx.answer("");
    fx.answer(w(u"<2>3¹   3 PER</2><2>5¹   5 OLA</2>"));
    QTest::keyClick(list, Qt::Key_F4);
    QCOMPARE(selectedKey(list), 3.0);

    const QString question = u"Er du sikker på at denne sjåføren skal slettes ?"_s;
    QCOMPARE(fx.seams.messages->take(), (QStringList{question, question}));
    // No was the default button both times the question was asked.
    QCOMPARE(fx.seams.messages->noWasDefault, (QList<bool>{true, true}));
    QCOMPARE(fx.requests(),
             (QList<QByteArray>{
                 w(u"<c>2</c><d>DRIV</d>"),
                 w(u"<c>5</c><d>VALIDDRIV</d><e>0¹12¹Ola+Hansen</e>"),
                 w(u"<c>5</c><d>VALIDDRIV</d><e>0¹13¹Ola+Hansen</e>"),
                 w(u"<c>7</c><g>DRIV</g><h>0</h><i>13¹OLA+HANSEN¹³¹³¹³¹22+33¹³¹T¹</i>"),
                 w(u"<c>2</c><d>DRIV</d>"),
                 w(u"<c>6</c><g>DRIV</g><h>77</h><i></i>"),
                 w(u"<c>5</c><d>VALIDDRIV</d><e>77¹13¹OLA+HANSEN</e>"),
                 w(u"<c>6</c><g>DRIV</g><h>77</h><i></i>"),
                 w(u"<c>7</c><g>DRIV</g><h>77</h><i>13¹OLA+HANSEN¹³¹³¹³¹22+33¹900¹F¹</i>"),
                 w(u"<c>2</c><d>DRIV</d>"),
                 w(u"<c>5</c><d>DEL_DRIV</d><e>77</e>"),
                 w(u"<c>2</c><d>DRIV</d>"),
             }));
}

void tst_RegisterLists::functionKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    const std::pair<Qt::Key, const char *> keys[]
        = {{Qt::Key_F2, "F2"}, {Qt::Key_F3, "F3"}, {Qt::Key_F4, "F4"}};
    const std::pair<Qt::KeyboardModifier, const char *> modifiers[]
        = {{Qt::ShiftModifier, "Shift"}, {Qt::ControlModifier, "Ctrl"}, {Qt::AltModifier, "Alt"}};
    // Nine rows send F2, F3 or F4 with Shift, Ctrl or Alt, and expect no window, no question and
    // no request.
    for (const auto &[key, keyName] : keys) {
        for (const auto &[modifier, modifierName] : modifiers) {
            QTest::addRow("%s+%s", modifierName, keyName) << int(key) << int(modifier) << QString();
        }
    }
    // The same keys alone reach the window, so the rows above test the modifiers.
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << u"frmNEDriv"_s;
    QTest::newRow("F3") << int(Qt::Key_F3) << 0 << u"frmNEDriv"_s;
    QTest::newRow("F4") << int(Qt::Key_F4) << 0 << u"question"_s;
}

void tst_RegisterLists::functionKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    RegisterFixture &fx = *m_fx;
    fx.answer(w(u"<2>3¹   3 PER</2>"));
    frmLiDriv window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    // The edit window is scripted to close at once, so the F2 and F3 rows can see that it was
    // opened.
    fx.act(u"frmNEDriv"_s, [](QDialog &d) { d.reject(); });
    // An empty page is set as the server's reply for anything the key may send.
    fx.server.setReply(TestServer::answer(TestServer::page("")));
    if (effect == u"question")
        fx.seams.messages->answers.enqueue(false); // No: the row stays

    QTest::keyClick(
        child<QListWidget>(window, "lstList"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Effects starting with frm expect that window to have opened; the question and empty effects
    // expect none.
    QCOMPARE(fx.opened(), effect.startsWith(u"frm") ? QStringList{effect} : QStringList());
    QCOMPARE(fx.seams.messages->take(),
             effect == u"question"
                 ? QStringList{u"Er du sikker på at denne sjåføren skal slettes ?"_s}
                 : QStringList());
    // For the modifier rows the count stays at the single opening list request, proving that
    // nothing was sent.
    if (effect.isEmpty())
        QCOMPARE(fx.server.connectionCount(), 1);
}

// Each row names a list window with its caption and header label, its list command, its edit
// window and that window's New caption, its delete command and its delete question. Choices and
// groups share the header Navn.
void tst_RegisterLists::listWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editWindow");
    QTest::addColumn<QString>("newCaption");
    QTest::addColumn<QString>("deleteCommand");
    QTest::addColumn<QString>("question");
    QTest::newRow("drivers")
        << u"frmLiDriv"_s << u"Sjåfører"_s
        << u"  Nr   Navn                            Telefon         Mobil           Aktiv"_s
        << u"DRIV"_s << u"frmNEDriv"_s << u"Ny sjåfør"_s << u"DEL_DRIV"_s
        << u"Er du sikker på at denne sjåføren skal slettes ?"_s;
    QTest::newRow("choices") << u"frmLiChoice"_s << u"Varevalg"_s << u"Navn"_s << u"CHOICE"_s
                             << u"frmNEChoice"_s << u"Nytt varevalg"_s << u"DEL_CHOICE"_s
                             << u"Er du sikker på at denne skal slettes ?"_s;
    QTest::newRow("users") << u"frmLiUser"_s << u"Brukere"_s
                           << u"ID    Navn                            Telefon         Mobil"_s
                           << u"USER"_s << u"frmNEUsers"_s << u"Ny bruker"_s << u"DEL_USER"_s
                           << u"Er du sikker på at denne brukeren skal slettes ?"_s;
    QTest::newRow("departments") << u"frmLiDepa"_s << u"Avdelinger"_s
                                 << u" Nr   Navn                            Telefon"_s << u"DEPA"_s
                                 << u"frmNEDepa"_s << u"Ny avdeling"_s << u"DEL_DEPA"_s
                                 << u"Er du sikker på at denne avdelingen skal slettes ?"_s;
    QTest::newRow("groups") << u"frmLiMGroup"_s << u"Varegrupper"_s << u"Navn"_s << u"MGROUP"_s
                            << u"frmNEMGroup"_s << u"Ny varegruppe"_s << u"DEL_MGROUP"_s
                            << u"Er du sikker på at denne varegruppen skal slettes ?"_s;
}

void tst_RegisterLists::listWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, header);
    QFETCH(QString, command);
    QFETCH(QString, editWindow);
    QFETCH(QString, newCaption);
    QFETCH(QString, deleteCommand);
    QFETCH(QString, question);
    RegisterFixture &fx = *m_fx;
    // Two rows keyed 4 and 6; the first is selected on opening.
    fx.answer(w(u"<2>4¹FIRE</2><2>6¹SEKS</2>"));
    const auto list = makeWindow(window);
    QCOMPARE(list->objectName(), window);
    list->show();
    QVERIFY(waitActivated(*list));
    QVERIFY(activate(*list));
    QCOMPARE(list->windowTitle(), caption);
    QCOMPARE(child<QLabel>(*list, "lblHeader")->text(), header);
    auto *rows = child<QListWidget>(*list, "lstList");
    QCOMPARE(selectedKey(rows), 4.0);

    // New opens the register's own edit window.
    fx.act(editWindow, [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), newCaption);
        d.reject();
    });
    // The answer for the refill after the edit window closes. Row 6 was current before New and is
    // still selected after the refill.
    fx.answer(w(u"<2>4¹FIRE</2><2>6¹SEKS</2>"));
    rows->setCurrentRow(1);
    QVERIFY(press(*list, "cmdNew"));
    QCOMPARE(fx.opened(), QStringList{editWindow});
    QCOMPARE(selectedKey(rows), 6.0);

    fx.seams.messages->answers.enqueue(true);
    // The delete is confirmed: an empty answer to the delete, then a list holding only key 4. The
    // delete request carries 6, the selected row.
    fx.answer("");
    fx.answer(w(u"<2>4¹FIRE</2>"));
    QVERIFY(press(*list, "cmdDelete"));
    QCOMPARE(fx.seams.messages->take(), QStringList{question});
    QCOMPARE(fx.seams.messages->noWasDefault, QList<bool>{true});
    // Expected, in order: the opening list, the refill after New, the delete of key 6, and the
    // refill after the delete.
    const QByteArray listRequest = "<c>2</c><d>" + command.toLatin1() + "</d>";
    QCOMPARE(fx.requests(),
             (QList<QByteArray>{listRequest,
                                listRequest,
                                "<c>5</c><d>" + deleteCommand.toLatin1() + "</d><e>6</e>",
                                listRequest}));
}

void tst_RegisterLists::newRowSaves_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QByteArray>("save");
    QTest::addColumn<double *>("savedKey");
    // The choice name is trimmed but keeps its case in both the check and the save.
    QTest::newRow("choice keeps its case")
        << u"frmNEChoice"_s << QStringList{u"txtName= Ekstra ost "_s}
        << w(u"<c>5</c><d>VALIDCHOICE</d><e>0¹Ekstra+ost</e>")
        << w(u"<c>7</c><g>CHOICE</g><h>0</h><i>Ekstra+ost¹</i>") << &gSavedChoiceKey;
    // The group name is checked as typed and saved upper-cased.
    QTest::newRow("group") << u"frmNEMGroup"_s << QStringList{u"txtName=pizza"_s}
                           << w(u"<c>5</c><d>VALIDMGROUP</d><e>0¹pizza</e>")
                           << w(u"<c>7</c><g>MGROUP</g><h>0</h><i>PIZZA¹</i>") << &DlgMGroupKey;
    // The user ID loses its leading space and is upper-cased only in the save. Combo index 2 is
    // the 2 near the end of the save.
    QTest::newRow("administrator")
        << u"frmNEUsers"_s
        << QStringList{u"txtUserID= kh"_s,
                       u"txtName=Kari Hansen"_s,
                       u"txtPassword=hemmelig"_s,
                       u"cmbAccessLevel=2"_s}
        << w(u"<c>5</c><d>VALIDUSER</d><e>0¹kh¹Kari+Hansen</e>")
        << w(u"<c>7</c><g>USERS</g><h>0</h><i>KH¹KARI+HANSEN¹³¹³¹³¹³¹³¹HEMMELIG¹¹¹¹¹¹¹¹¹2¹</i>")
        << &gSavedUserKey;
    // With no password and no access level chosen, those two places in the save differ from the
    // administrator row.
    QTest::newRow("order taker by default")
        << u"frmNEUsers"_s << QStringList{u"txtUserID=ot"_s, u"txtName=Ole"_s}
        << w(u"<c>5</c><d>VALIDUSER</d><e>0¹ot¹Ole</e>")
        << w(u"<c>7</c><g>USERS</g><h>0</h><i>OT¹OLE¹³¹³¹³¹³¹³¹³¹¹¹¹¹¹¹¹¹³¹</i>") << &gSavedUserKey;
    // Name and address are upper-cased in the save while the check keeps the typed name. The
    // printer path is typed with surrounding spaces and backslashes.
    QTest::newRow("department")
        << u"frmNEDepa"_s
        << QStringList{u"tdbnNumber=7"_s,
                       u"txtName=Sentrum"_s,
                       u"txtAdr1=Storgata 1"_s,
                       u"txtTel=22 11"_s,
                       u"txtPassword=pw"_s,
                       u"cmbSentral=0"_s,
                       uR"(txtPrinter= \\srv\lp1 )"_s,
                       u"txtCancelPW=an"_s}
        << w(u"<c>5</c><d>VALIDDEPA</d><e>0¹7¹Sentrum</e>")
        << w(u"<c>7</c><g>DEPA</g><h>0</h>"
             u"<i>7¹SENTRUM¹STORGATA+1¹³¹³¹³¹22+11¹T¹££srv£lp1¹PW¹¹F¹¹¹¹AN¹F¹</i>")
        << &SelDepaKey;
}

void tst_RegisterLists::newRowSaves()
{
    QFETCH(QString, window);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, check);
    QFETCH(QByteArray, save);
    QFETCH(double *, savedKey);
    RegisterFixture &fx = *m_fx;
    // Answers in order: the list window's opening list (empty), the validity check, the save
    // returning key 9, and the refilled list holding row 9.
    fx.answer("");
    fx.answer(w(u"<3>T¹T</3>"));
    fx.answer(w(u"<2>9</2>"));
    fx.answer(w(u"<2>9¹NY</2>"));
    *savedKey = 5;
    fx.act(window, [&](QDialog &d) {
        fill(d, fields);
        QVERIFY(press(d, "cmdOK"));
    });
    // Opened from its list, which hands over the edit key of a new row.
    const QHash<QString, QString> lists{{u"frmNEChoice"_s, u"frmLiChoice"_s},
                                        {u"frmNEMGroup"_s, u"frmLiMGroup"_s},
                                        {u"frmNEUsers"_s, u"frmLiUser"_s},
                                        {u"frmNEDepa"_s, u"frmLiDepa"_s}};
    // lists.value gives an empty string for an unmapped window, which makeWindow turns into
    // nullptr.
    const auto list = makeWindow(lists.value(window));
    list->show();
    QVERIFY(waitActivated(*list));
    QVERIFY(press(*list, "cmdNew"));

    QCOMPARE(fx.seams.messages->shown, QStringList());
    QCOMPARE(*savedKey, 9.0);
    // mid(1, 2) skips the opening list request and stops before the refill.
    QCOMPARE(fx.requests().mid(1, 2), (QList<QByteArray>{check, save}));
    QCOMPARE(selectedKey(child<QListWidget>(*list, "lstList")), 9.0);
}

void tst_RegisterLists::departmentPrinterRoundTrip()
{
    RegisterFixture &fx = *m_fx;
    // The stored row is answered twice, once for opening and once for the fetch before saving. The
    // printer value comes back in the save as it was stored.
    const QByteArray stored = w(u"<5>8¹7¹SENTRUM¹¹¹¹¹¹T¹££srv£lp1¹PW¹X¹F¹¹¹¹AN¹T¹</5>");
    fx.answer(stored);
    fx.answer(w(u"<3>T¹T</3>"));
    fx.answer(stored);
    fx.answer("");
    gDepaKey = 8;
    frmNEDepa window;
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(window.windowTitle(), u"Endre avdeling"_s);
    QCOMPARE(child<QLineEdit>(window, "txtPrinter")->text(), uR"(\\srv\lp1)"_s);
    QCOMPARE(child<QComboBox>(window, "cmbSentral")->currentText(), u"Ja"_s);
    QCOMPARE(child<QComboBox>(window, "cmbUseBR")->currentText(), u"Nei"_s);
    QVERIFY(child<QCheckBox>(window, "chkPromo")->isChecked());
    QVERIFY(press(window, "cmdOK"));

    // Saving an edited department leaves its key, 8, in SelDepaKey.
    QCOMPARE(SelDepaKey, 8.0);
    QCOMPARE(fx.requests(),
             (QList<QByteArray>{
                 w(u"<c>6</c><g>DEPA</g><h>8</h><i></i>"),
                 w(u"<c>5</c><d>VALIDDEPA</d><e>8¹7¹SENTRUM</e>"),
                 w(u"<c>6</c><g>DEPA</g><h>8</h><i></i>"),
                 w(u"<c>7</c><g>DEPA</g><h>8</h>"
                   u"<i>7¹SENTRUM¹³¹³¹³¹³¹³¹T¹££srv£lp1¹PW¹¹F¹¹¹¹AN¹T¹</i>"),
             }));
}

void tst_RegisterLists::rowDeletedMeanwhile()
{
    RegisterFixture &fx = *m_fx;
    fx.answer(w(u"<5>5¹12¹PER¹¹¹¹¹¹T¹</5>"));
    fx.answer(w(u"<3>T¹T</3>"));
    // The empty answer to the fetch before saving means row 5 is gone. The window warns, saves
    // with key 0 and gets the new key 91.
    fx.answer("");
    fx.answer(w(u"<2>91</2>"));
    gEditDrivKey = 5;
    frmNEDriv window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(press(window, "cmdOK"));

    QCOMPARE(fx.seams.messages->take(),
             QStringList{u"Denne posten er slettet av en annen bruker i mellomtiden. Den blir "
                         u"lagret som en ny post."_s});
    // Request 3 is the save, sent with key 0 instead of 5.
    QCOMPARE(fx.requests().value(3), w(u"<c>7</c><g>DRIV</g><h>0</h><i>12¹PER¹³¹³¹³¹³¹³¹T¹</i>"));
    QCOMPARE(gSelDrivKey, 91.0);
}

void tst_RegisterLists::departmentPicker_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("chosen");
    QTest::addColumn<QStringList>("messages");
    const QByteArray two = w(u"<2>4¹  1 SENTRUM</2><2>6¹  2 NORD</2>");
    QTest::newRow("second row") << two << u"second"_s << 6.0 << QStringList();
    QTest::newRow("first row preselected, Enter") << two << u"enter"_s << 4.0 << QStringList();
    QTest::newRow("cancel") << two << u"cancel"_s << 0.0 << QStringList();
    // With no rows the picker shows its message and the key stays 0. The empty action makes the
    // scripted dialog step return without doing anything.
    QTest::newRow("no departments")
        << QByteArray() << QString() << 0.0 << QStringList{u"Ingen avdelinger funnet"_s};
}

void tst_RegisterLists::departmentPicker()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, action);
    QFETCH(double, chosen);
    QFETCH(QStringList, messages);
    RegisterFixture &fx = *m_fx;
    fx.answer(rows);
    // Preset to 99 so that the next check proves constructing the picker clears SelDepaKey before
    // anything is chosen.
    SelDepaKey = 99;
    fx.act(u"frmXSelDepa"_s, [&](QDialog &d) {
        if (action.isEmpty())
            return;
        auto *list = child<QListWidget>(d, "lstList");
        QCOMPARE(selectedKey(list), 4.0);
        if (action == u"second") {
            list->setCurrentRow(1);
            QVERIFY(press(d, "cmdOK"));
        } else if (action == u"enter") {
            QVERIFY(activate(d));
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            QVERIFY(press(d, "cmdCancel"));
        }
    });
    frmXSelDepa window;
    QCOMPARE(SelDepaKey, 0.0);
    runModal(window);

    QVERIFY(!window.isVisible());
    QCOMPARE(SelDepaKey, chosen);
    QCOMPARE(fx.seams.messages->take(), messages);
    // Only the department list is requested in every case, including cancel and the empty list.
    QCOMPARE(fx.requests(), QList<QByteArray>{"<c>2</c><d>DEPA</d>"});
}

QTEST_MAIN(tst_RegisterLists)
#include "tst_RegisterLists.moc"
