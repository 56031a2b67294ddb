/*
 * Widget tests for the street register. They cover the searched list frmLiStreet with its F2, F4
 * and F5 keys, the street window frmNEStreet with its postcode lookup from a local file, and
 * frmSetDepa, which assigns a department to a postcode range. Each test gets a fresh
 * RegisterFixture from init, queues server replies with fx.answer in the order the requests go
 * out, and checks what was sent through fx.requests(). Message boxes go through fx.seams.messages,
 * whose queued answers and shown texts the tests compare.
 */
#include "RegisterFixture.h"

#include "controls/NumberBox.h"
#include "registers/frmLiStreet.h"
#include "registers/frmNEStreet.h"
#include "registers/frmSetDepa.h"
#include "state/GlobalState.h"
#include "state/RegisterState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The street register: its searched list, the street window with the postcode lookup, and the
// department areas.
class tst_Streets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void streetList();
    void editStreet();
    void postcodeFillsCity_data();
    void postcodeFillsCity();
    void departmentAreas_data();
    void departmentAreas();

private:
    // Made anew in init and dropped in cleanup, so queued replies and recorded requests never
    // carry over between tests.
    std::unique_ptr<RegisterFixture> m_fx;
};

void tst_Streets::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_Streets::cleanup()
{
    m_fx.reset();
}

void tst_Streets::streetList()
{
    RegisterFixture &fx = *m_fx;
    frmLiStreet window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    QCOMPARE(window.windowTitle(), u"Gater"_s);
    QCOMPARE(child<QLabel>(window, "lblHeader")->text(),
             u"Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed             "
             u"Kartref    Avdeling"_s);
    // Opening the list sends nothing to the server.
    QCOMPARE(fx.server.connectionCount(), 0);

    // One character is enough, blanks do not count.
    auto *search = child<QLineEdit>(window, "txtSrch");
    auto *cmdSrch = child<QPushButton>(window, "cmdSrch");
    // The search button is enabled only when the trimmed text is non-empty.
    QVERIFY(!cmdSrch->isEnabled());
    search->setText(u"  "_s);
    QVERIFY(!cmdSrch->isEnabled());
    search->setText(u" k"_s);
    QVERIFY(cmdSrch->isEnabled());
    // An empty reply means no streets. The message quotes the search text as typed, leading blank
    // included, while the request sends it trimmed and upper-cased as K.
    fx.answer("");
    QVERIFY(press(window, "cmdSrch"));
    QCOMPARE(fx.seams.messages->take(), QStringList{u"Ingen gater funnet ved søk på:  k"_s});

    auto *list = child<QListWidget>(window, "lstList");
    search->setText(u"kirke"_s);
    fx.answer(w(u"<2>55¹KIRKEGATA    1   99</2>"));
    QVERIFY(press(window, "cmdSrch"));
    QCOMPARE(selectedKey(list), 55.0);

    // New: a blank name is refused without a word to the server; the saved street is selected.
    fx.answer(w(u"<2>56</2>"));
    fx.answer(w(u"<2>55¹KIRKEGATA    1   99</2><2>56¹KIRKEVEIEN   1   20</2>"));
    fx.act(u"frmNEStreet"_s, [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Ny gate"_s);
        QVERIFY(press(d, "cmdOK"));
        // A blank name is refused in the dialog itself, before any request, and focus moves to
        // txtName.
        QCOMPARE(fx.seams.messages->take(), QStringList{u"Navn kan ikke være blank"_s});
        QCOMPARE(d.focusWidget(), child<QLineEdit>(d, "txtName"));
        child<QLineEdit>(d, "txtName")->setText(u"kirkeveien"_s);
        child<NumberBox>(d, "tblnNumFrom")->setValue(1);
        // The upper number 120000 is accepted and sent as it is.
        child<NumberBox>(d, "tblnNumTo")->setValue(120000);
        child<QLineEdit>(d, "txtPostCode")->setText(u"0150"_s);
        child<QLineEdit>(d, "txtCity")->setText(u"oslo"_s);
        child<NumberBox>(d, "tblnDepNum")->setValue(2);
        // Name and city are upper-cased in the saved record, and key 0 in the request marks a new
        // street.
        QVERIFY(press(d, "cmdOK"));
    });
    QVERIFY(activate(window));
    // F2 opens the new-street window; afterwards gSavedStreetKey holds the saved key and the list
    // selects that row.
    QTest::keyClick(list, Qt::Key_F2);
    QCOMPARE(gSavedStreetKey, 56.0);
    QCOMPARE(selectedKey(list), 56.0);

    // The queued yes answers the delete question, the empty reply answers the delete, and the last
    // reply is the list without 56.
    fx.seams.messages->answers.enqueue(true);
    fx.answer("");
    fx.answer(w(u"<2>55¹KIRKEGATA    1   99</2>"));
    QVERIFY(activate(window));
    QTest::keyClick(list, Qt::Key_F4);
    QCOMPARE(fx.seams.messages->take(), QStringList{u"Skal denne gaten slettes ?"_s});
    // No is the default button of the delete question.
    QCOMPARE(fx.seams.messages->noWasDefault, QList<bool>{true});
    QCOMPARE(selectedKey(list), 55.0);

    // F5 opens the department areas.
    fx.act(u"frmSetDepa"_s, [](QDialog &d) { d.reject(); });
    // Empty reply for the department list that frmSetDepa loads before it is rejected.
    fx.answer("");
    QVERIFY(activate(window));
    QTest::keyClick(list, Qt::Key_F5);
    QCOMPARE(fx.opened(), (QStringList{u"frmNEStreet"_s, u"frmSetDepa"_s}));

    // The expected order is two searches, the save, a refresh, the delete of 56, a refresh, then
    // the department list from frmSetDepa.
    QCOMPARE(fx.requests(),
             (QList<QByteArray>{"<c>2</c><d>STREET</d><e>K</e>",
                                "<c>2</c><d>STREET</d><e>KIRKE</e>",
                                w(u"<c>7</c><g>STREET</g><h>0</h>"
                                  u"<i>KIRKEVEIEN¹1¹120000¹0150¹OSLO¹³¹2¹³¹</i>"),
                                "<c>2</c><d>STREET</d><e>KIRKE</e>",
                                w(u"<c>5</c><d>DELETERECORD</d><e>STREET¹56</e>"),
                                "<c>2</c><d>STREET</d><e>KIRKE</e>",
                                "<c>3</c><d>DEPA</d>"}));
}

void tst_Streets::editStreet()
{
    RegisterFixture &fx = *m_fx;
    // Three replies for the three requests: the stored record twice, once for loading and once for
    // the first request sent on OK, then an empty answer to the save.
    const QByteArray stored = w(u"<5>55¹KIRKEGATA¹1¹99¹0150¹OSLO¹A1¹2¹5¹</5>");
    fx.answer(stored);
    fx.answer(stored);
    fx.answer("");
    // A non-zero gEditStreetKey opens the window in edit mode on that key; postcodeFillsCity sets
    // 0 for a new street.
    gEditStreetKey = 55;
    frmNEStreet window;
    window.show();
    QVERIFY(waitActivated(window));
    QCOMPARE(window.windowTitle(), u"Endre gate"_s);
    QCOMPARE(child<QLineEdit>(window, "txtName")->text(), u"KIRKEGATA"_s);
    QCOMPARE(child<NumberBox>(window, "tblnNumTo")->value(), 99.0);
    QCOMPARE(child<NumberBox>(window, "tblnKM")->value(), 5.0);
    QCOMPARE(child<QLabel>(window, "lblOneWay")->text(), u"( En vei )"_s);
    // The map reference is sent trimmed and upper-cased as B2.
    child<QLineEdit>(window, "txtMapRef")->setText(u" b2 "_s);
    QVERIFY(press(window, "cmdOK"));

    QCOMPARE(gSavedStreetKey, 55.0);
    // The load request is skipped and only the two requests sent on OK are compared.
    QCOMPARE(fx.requests().mid(1),
             (QList<QByteArray>{"<c>6</c><g>STREET</g><h>55</h><i></i>",
                                w(u"<c>7</c><g>STREET</g><h>55</h>"
                                  u"<i>KIRKEGATA¹1¹99¹0150¹OSLO¹B2¹2¹5¹</i>")}));
}

void tst_Streets::postcodeFillsCity_data()
{
    QTest::addColumn<QString>("postcode");
    QTest::addColumn<QString>("city");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("cityAfter");
    QTest::addColumn<QString>("focus");
    // Enter or Tab in the postcode looks up the city in the local post file and moves focus to the
    // map reference. A filled city is left alone and focus stays. An unknown code leaves the city
    // empty and moves focus to it.
    QTest::newRow("Enter finds the place")
        << u"0150"_s << QString() << int(Qt::Key_Return) << u"OSLO"_s << u"txtMapRef"_s;
    QTest::newRow("Tab finds the place")
        << u"0150"_s << QString() << int(Qt::Key_Tab) << u"OSLO"_s << u"txtMapRef"_s;
    QTest::newRow("a filled city is left alone")
        << u"0150"_s << u"BERGEN"_s << int(Qt::Key_Return) << u"BERGEN"_s << u"txtPostCode"_s;
    QTest::newRow("unknown postcode")
        << u"0151"_s << QString() << int(Qt::Key_Return) << QString() << u"txtCity"_s;
}

void tst_Streets::postcodeFillsCity()
{
    QFETCH(QString, postcode);
    QFETCH(QString, city);
    QFETCH(int, key);
    QFETCH(QString, cityAfter);
    QFETCH(QString, focus);
    QTemporaryDir folder;
    // The rows rely on the file written here knowing 0150 and not 0151.
    QVERIFY(writePostFile(folder.path()));

    gEditStreetKey = 0;
    frmNEStreet window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *txtPostCode = child<QLineEdit>(window, "txtPostCode");
    child<QLineEdit>(window, "txtCity")->setText(city);
    txtPostCode->setFocus();
    QTest::keyClicks(txtPostCode, postcode);
    QTest::keyClick(txtPostCode, Qt::Key(key));
    // QTRY waits for the lookup to change the city, and processEvents lets the focus move settle
    // before it is compared.
    QTRY_COMPARE(child<QLineEdit>(window, "txtCity")->text(), cityAfter);
    QCoreApplication::processEvents();
    QCOMPARE(window.focusWidget()->objectName(), focus);
    QVERIFY(window.isVisible());
    // The lookup uses only the local file, never the server.
    QCOMPARE(m_fx->server.connectionCount(), 0);
}

void tst_Streets::departmentAreas_data()
{
    QTest::addColumn<int>("department"); // entry index, -1 for the last
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QByteArray>("request"); // empty when nothing is sent
    const QString sure = u"Er du sikker ?"_s;
    // Local checks run in the order department, from postcode, to postcode. A refusal keeps the
    // window open, focuses the field and sends nothing.
    QTest::newRow("no department chosen")
        << 0 << u"A123"_s << u"1"_s << QList<bool>() << QStringList{u"Du må velge avdeling"_s}
        << u"cmbDepa"_s << QByteArray();
    QTest::newRow("from sorts after 9999")
        << 1 << u"A123"_s << u"0199"_s << QList<bool>() << QStringList{u"Ugyldig fra nr"_s}
        << u"txtFrom"_s << QByteArray();
    QTest::newRow("to of 3 characters")
        << 1 << u"0150"_s << u"199"_s << QList<bool>() << QStringList{u"Ugyldig til nr"_s}
        << u"txtTo"_s << QByteArray();
    // Answering No to the confirmation keeps the window and sends nothing.
    QTest::newRow("No keeps the window") << 1 << u"0150"_s << u"0199"_s << QList<bool>{false}
                                         << QStringList{sure} << QString() << QByteArray();
    // Index 2 is NORD, so its key 15 is sent with both postcodes.
    QTest::newRow("department") << 2 << u"0150"_s << u"0199"_s << QList<bool>{true}
                                << QStringList{sure, u"FERDIG !"_s} << QString()
                                << w(u"<c>5</c><d>SETSTREETDEPA</d><e>15¹0150¹0199</e>");
    // The last entry is <Ingen>, which sends key 0.
    QTest::newRow("<Ingen> sends 0")
        << -1 << u"0000"_s << u"9999"_s << QList<bool>{true} << QStringList{sure, u"FERDIG !"_s}
        << QString() << w(u"<c>5</c><d>SETSTREETDEPA</d><e>0¹0000¹9999</e>");
}

void tst_Streets::departmentAreas()
{
    QFETCH(int, department);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(QByteArray, request);
    RegisterFixture &fx = *m_fx;
    // First the department list for the combo, then an empty reply to the assignment.
    fx.answer(w(u"<2>14¹SENTRUM</2><2>15¹NORD</2>"));
    fx.answer("");
    frmSetDepa window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    QCOMPARE(window.windowTitle(), u"Set Avdeling"_s);
    auto *cmbDepa = child<QComboBox>(window, "cmbDepa");
    QCOMPARE(cmbDepa->currentIndex(), 0);
    QStringList entries;
    for (int i = 0; i < cmbDepa->count(); ++i)
        entries << cmbDepa->itemText(i) + u' ' + cmbDepa->itemData(i).toString();
    // The placeholder and <Ingen> both carry 0, yet only index 0 is refused, so the choice goes by
    // position rather than by the stored key.
    QCOMPARE(entries,
             (QStringList{u"<Velg avdeling> 0"_s, u"SENTRUM 14"_s, u"NORD 15"_s, u"<Ingen> 0"_s}));

    cmbDepa->setCurrentIndex(department < 0 ? cmbDepa->count() - 1 : department);
    child<QLineEdit>(window, "txtFrom")->setText(from);
    child<QLineEdit>(window, "txtTo")->setText(to);
    for (bool answer : answers)
        fx.seams.messages->answers.enqueue(answer);
    // F12 starts the checks and the save.
    QTest::keyClick(&window, Qt::Key_F12);

    QCOMPARE(fx.seams.messages->take(), messages);
    // Every confirmation shown defaults to No.
    QCOMPARE(fx.seams.messages->noWasDefault, QList<bool>(answers.size(), true));
    if (!focus.isEmpty())
        QCOMPARE(window.focusWidget()->objectName(), focus);
    // The window closes only when the assignment was sent.
    QCOMPARE(window.isVisible(), request.isEmpty());
    QList<QByteArray> expected{"<c>3</c><d>DEPA</d>"};
    if (!request.isEmpty())
        expected << request;
    QCOMPARE(fx.requests(), expected);
}

QTEST_MAIN(tst_Streets)
#include "tst_Streets.moc"
