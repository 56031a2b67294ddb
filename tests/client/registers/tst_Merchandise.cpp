/*
 * Drives the merchandise edit window, its choice-list dialog and the merchandise list through
 * their widgets against a scripted server. Each test queues the server's answers with fx.answer in
 * the order the windows ask for them, scripts any dialog a window opens with fx.act, and then
 * checks the widgets and the exact requests sent. The register globals DlgMercKey,
 * DlgMercKeyChosen and gMercChList are set before a window is constructed, because construction
 * already uses them; newItem shows the constructor clearing DlgMercKeyChosen.
 */
#include "RegisterFixture.h"

#include "controls/NumberBox.h"
#include "registers/frmLiMerc.h"
#include "registers/frmMercCh.h"
#include "registers/frmNEMerc.h"
#include "state/RegisterState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The merchandise window with its prices and the assignment of choices to its two choice lists.
class tst_Merchandise : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newItem();
    void existingItemChoices();
    void choiceAssignment_data();
    void choiceAssignment();
    void list();

private:
    // Created by init and dropped by cleanup for every test function, so queued answers, logged
    // requests and scripted dialogs never carry over from one test to the next.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// The group list answer, keyed 1 and 2. existingItemChoices expects DRIKKE, the group keyed 2, so
// a loaded item selects its group by key and not by row.
const QByteArray kGroups = w(u"<2>1¹PIZZA</2><2>2¹DRIKKE</2>");
// Four choices keyed 1, 4, 7 and 17. The gaps between the keys let choiceAssignment tell a key
// from a row, and 17 from 1 or 7, when the assigned-key string is matched.
const QByteArray kChoices = w(u"<2>1¹Løk</2><2>4¹Ekstra ost</2><2>7¹Paprika</2><2>17¹Skinke</2>");

// Collects the Qt::UserRole key of every selected row, in row order, so the result compares
// directly with a list of expected keys. An empty list, or one with no selection, gives an empty
// list.
QList<double> selectedKeys(const QListWidget *list)
{
    QList<double> keys;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            keys << list->item(i)->data(Qt::UserRole).toDouble();
    }
    return keys;
}

} // namespace

void tst_Merchandise::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_Merchandise::cleanup()
{
    m_fx.reset();
}

void tst_Merchandise::newItem()
{
    RegisterFixture &fx = *m_fx;
    // Key 0 makes the window a new item. DlgMercKeyChosen is preset to a nonzero value so that the
    // check after construction proves the constructor clears it.
    DlgMercKey = 0;
    DlgMercKeyChosen = 3;
    // Only the group list is queued, and the request log below confirms that opening a new item
    // asks for nothing else.
    fx.answer(kGroups);
    frmNEMerc window;
    QCOMPARE(DlgMercKeyChosen, 0.0);
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    QCOMPARE(window.windowTitle(), u"Ny vare"_s);
    QVERIFY(child<QCheckBox>(window, "chkHalfTax")->isChecked());
    QVERIFY(child<QCheckBox>(window, "chkDiscount")->isChecked());
    QVERIFY(child<QCheckBox>(window, "chkActive")->isChecked());
    QCOMPARE(child<NumberBox>(window, "tdbnMorningPriceSmall")->value(), 0.0);
    QCOMPARE(child<QComboBox>(window, "cmbMGroup")->currentIndex(), -1);
    QVERIFY(child<QLabel>(window, "lblMediumHint"));

    // A new item cannot get choices: the buttons and their keys do nothing.
    QVERIFY(!child<QPushButton>(window, "cmdMercCh1")->isEnabled());
    QVERIFY(!child<QPushButton>(window, "cmdMercCh2")->isEnabled());
    // F5 and F6 are sent anyway; fx.opened staying empty shows that the keys open no choice dialog
    // either.
    QTest::keyClick(&window, Qt::Key_F5);
    QTest::keyClick(&window, Qt::Key_F6);
    QCOMPARE(fx.opened(), QStringList());

    // The ID has a leading space and lowercase letters, and the name is padded. The validity check
    // carries both trimmed, as typed; the save carries the ID upper-cased and the name in its own
    // case.
    child<QLineEdit>(window, "txtID")->setText(u" 12a"_s);
    child<QLineEdit>(window, "txtName")->setText(u" Margherita "_s);
    // F12 saves. With no group chosen the save is refused before any request is sent: the message
    // appears, the focus moves to the group combo, and the connection count is still 1, from the
    // group list.
    QTest::keyClick(&window, Qt::Key_F12);
    QCOMPARE(fx.seams.messages->take(), QStringList{u"Du må velge varegruppe"_s});
    QCOMPARE(window.focusWidget(), child<QComboBox>(window, "cmbMGroup"));
    QCOMPARE(fx.server.connectionCount(), 1);

    child<QComboBox>(window, "cmbMGroup")->setCurrentIndex(0);
    child<NumberBox>(window, "tdbnPrice")->setValue(120);
    child<NumberBox>(window, "tdbnPriceSmall")->setValue(95);
    child<NumberBox>(window, "tdbnNightPrice")->setValue(130);
    child<NumberBox>(window, "tdbnMorningPriceSmall")->setValue(80);
    // Answers for the validity check and then for the save, which returns the new key 41.
    fx.answer(w(u"<3>T¹T</3>"));
    fx.answer(w(u"<2>41</2>"));
    // The window is activated again after the message so that the second F12 reaches it.
    QVERIFY(activate(window));
    QTest::keyClick(&window, Qt::Key_F12);

    QVERIFY(!window.isVisible());
    // The key the save returned is handed back in DlgMercKeyChosen.
    QCOMPARE(DlgMercKeyChosen, 41.0);
    // The choice flags are the server's: they travel empty.
    QCOMPARE(fx.requests(),
             (QList<QByteArray>{
                 "<c>3</c><d>MGROUP</d>",
                 w(u"<c>5</c><d>VALIDMERC</d><e>0¹12a¹Margherita</e>"),
                 w(u"<c>7</c><g>MERC</g><h>0</h>"
                   u"<i>12A¹Margherita¹120¹95¹T¹T¹1¹¹¹T¹³¹³¹130¹³¹³¹³¹³¹80¹</i>"),
             }));
}

void tst_Merchandise::existingItemChoices()
{
    RegisterFixture &fx = *m_fx;
    // A nonzero key loads item 40. Four answers are queued in load order: the groups, the item
    // row, choice list 1 with two rows, and an empty choice list 2.
    DlgMercKey = 40;
    fx.answer(kGroups);
    fx.answer(w(u"<5>40¹12¹Margherita¹120¹95¹F¹T¹2¹T¹F¹T¹0¹0¹130¹0¹0¹0¹0¹0¹</5>"));
    fx.answer(w(u"<2>4¹Ekstra ost</2><2>17¹Skinke</2>"));
    fx.answer("");
    frmNEMerc window;
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(window.windowTitle(), u"Endre vare"_s);
    QCOMPARE(child<QLineEdit>(window, "txtName")->text(), u"Margherita"_s);
    QCOMPARE(child<QComboBox>(window, "cmbMGroup")->currentText(), u"DRIKKE"_s);
    QVERIFY(!child<QCheckBox>(window, "chkHalfTax")->isChecked());
    QVERIFY(child<QCheckBox>(window, "chkDiscount")->isChecked());
    QCOMPARE(child<NumberBox>(window, "tdbnNightPrice")->value(), 130.0);
    auto *choices1 = child<QListWidget>(window, "lstMercCh1");
    QCOMPARE(rowTexts(choices1), (QStringList{u"Ekstra ost"_s, u"Skinke"_s}));
    QCOMPARE(child<QListWidget>(window, "lstMercCh2")->count(), 0);

    // F5 opens the choices of list 1 for this item and shows them again afterwards.
    fx.act(u"frmMercCh"_s, [](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Varevalg 1"_s);
        d.reject();
    });
    // The assigned keys and all choices feed the frmMercCh dialog that F5 opens. Then comes the
    // reloaded list 1, which now holds only key 4.
    fx.answer(w(u"<3>$4$</3>"));
    fx.answer(kChoices);
    fx.answer(w(u"<2>4¹Ekstra ost</2>"));
    // Cleared here so that the check below proves F5 puts the item key 40 back into DlgMercKey.
    DlgMercKey = 0;
    QVERIFY(activate(window));
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(rowTexts(choices1), QStringList{u"Ekstra ost"_s});
    QCOMPARE(DlgMercKey, 40.0);
    // mid(2) skips the group and item requests made on opening. The last request shows that only
    // list 1 is reloaded after the dialog closes.
    QCOMPARE(fx.requests().mid(2),
             (QList<QByteArray>{"<c>2</c><d>MERCCH1</d><e>40</e>",
                                "<c>2</c><d>MERCCH2</d><e>40</e>",
                                "<c>5</c><d>MERCCH1STR</d><e>40</e>",
                                "<c>2</c><d>CHOICE</d>",
                                "<c>2</c><d>MERCCH1</d><e>40</e>"}));
}

void tst_Merchandise::choiceAssignment_data()
{
    QTest::addColumn<int>("choiceList");
    QTest::addColumn<QByteArray>("assigned");
    QTest::addColumn<QList<double>>("selected");
    QTest::addColumn<QList<int>>("toggledRows");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("saved"); // empty when nothing is saved
    // Worked case: $4$17$ preselects rows 1 and 3 (keys 4 and 17) but not row 0 (key 1). A click
    // on row 3 drops 17 and a click on row 2 adds 7, so the save carries 4 and 7.
    QTest::newRow("$4$17$ selects 4 and 17, not 1")
        << 1 << w(u"<3>$4$17$</3>") << QList<double>{4, 17} << QList<int>{3, 2} << u"cmdOK"_s
        << w(u"<c>5</c><d>MERCCH1SAVE</d><e>40¹4¹7</e>");
    // An empty answer selects nothing, and saving list 2 then carries only the item key.
    QTest::newRow("none chosen clears list 2")
        << 2 << QByteArray() << QList<double>() << QList<int>() << u"cmdOK"_s
        << QByteArray("<c>5</c><d>MERCCH2SAVE</d><e>40</e>");
    // Cancel after toggling row 0 still leaves the two loading requests but sends no save.
    QTest::newRow("cancel saves nothing") << 1 << w(u"<3>$1$</3>") << QList<double>{1}
                                          << QList<int>{1} << u"cmdCancel"_s << QByteArray();
}

void tst_Merchandise::choiceAssignment()
{
    QFETCH(int, choiceList);
    QFETCH(QByteArray, assigned);
    QFETCH(QList<double>, selected);
    QFETCH(QList<int>, toggledRows);
    QFETCH(QString, button);
    QFETCH(QByteArray, saved);
    RegisterFixture &fx = *m_fx;
    DlgMercKey = 40;
    // Picks which of the two lists the dialog edits. The number appears in the title and in the
    // MERCCHnSTR and MERCCHnSAVE commands.
    gMercChList = short(choiceList);
    fx.answer(assigned);
    fx.answer(kChoices);
    // An empty answer for the save, queued even for the row that expects no save.
    fx.answer("");
    frmMercCh window;
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(window.windowTitle(), u"Varevalg "_s + QString::number(choiceList));
    auto *list = child<QListWidget>(window, "lstList");
    QCOMPARE(selectedKeys(list), selected);
    // The current row starts at 0 whichever rows are preselected.
    QCOMPARE(list->currentRow(), 0);

    // Plain clicks toggle single rows without clearing the others, as the expected save in the
    // first row proves.
    for (int row : toggledRows)
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QVERIFY(press(window, button.toLatin1().constData()));

    QVERIFY(!window.isVisible());
    // Every case starts with the same two loading requests; the save follows only when one is
    // expected.
    const QByteArray str = "MERCCH" + QByteArray::number(choiceList) + "STR";
    QList<QByteArray> expected{"<c>5</c><d>" + str + "</d><e>40</e>", "<c>2</c><d>CHOICE</d>"};
    if (!saved.isEmpty())
        expected << saved;
    QCOMPARE(fx.requests(), expected);
}

void tst_Merchandise::list()
{
    RegisterFixture &fx = *m_fx;
    fx.answer(w(u"<2>40¹Margherita     12</2>"));
    frmLiMerc window;
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(window.windowTitle(), u"Varer"_s);
    QCOMPARE(child<QLabel>(window, "lblHeader")->text(),
             u"Navn                              Kode    Stor  Med   Lav-MVA   Rab   Aktiv"_s);

    // Answers for the edit window that cmdEdit opens (groups, the item, two empty choice lists),
    // followed by the refilled list once that window closes.
    fx.answer(kGroups);
    fx.answer(w(u"<5>40¹12¹Margherita¹120¹95¹F¹T¹2¹T¹F¹T¹0¹0¹130¹0¹0¹0¹0¹0¹</5>"));
    fx.answer("");
    fx.answer("");
    fx.answer(w(u"<2>40¹Margherita     12</2>"));
    fx.act(u"frmNEMerc"_s, [](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Endre vare"_s);
        d.reject();
    });
    QVERIFY(press(window, "cmdEdit"));
    QCOMPARE(DlgMercKey, 40.0);

    // Yes to the delete question, then an empty answer for the delete and an empty answer for the
    // refill.
    fx.seams.messages->answers.enqueue(true);
    fx.answer("");
    fx.answer("");
    QVERIFY(press(window, "cmdDelete"));
    QCOMPARE(fx.seams.messages->take(),
             QStringList{u"Er du sikker på at denne varen skal slettes ?"_s});
    QCOMPARE(fx.seams.messages->noWasDefault, QList<bool>{true});
    // mid(6) skips the opening list, the edit window's four loads and the refill that follows it.
    QCOMPARE(fx.requests().mid(6),
             (QList<QByteArray>{"<c>5</c><d>DEL_MERC</d><e>40</e>", "<c>2</c><d>MERC</d>"}));
}

QTEST_MAIN(tst_Merchandise)
#include "tst_Merchandise.moc"
