/*
 * Drives the frmShowOrder dialog two ways: against a scripted fixture that queues answers and
 * records requests, and against a live server process that has a real order saved first. Each
 * check covers the single PRINTORD request the window sends for the global order key, the rows it
 * lists, the driver label and the failure label. A fresh RegisterFixture is built before each test
 * and torn down after it, along with every registered window. The live process is started once for
 * the whole run. Each test prepares the answer or saved order before building the window, because
 * the fetch has already run by the time open() returns.
 */
#include "../orders/LiveServer.h"
#include "../registers/RegisterFixture.h"

#include "followup/FollowupWindows.h"
#include "followup/frmShowOrder.h"
#include "state/FollowupState.h"
#include "state/WindowRegistry.h"

#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The order display: the receipt the server composes for an order, and its driver. Against the
// scripted server for what the window does with an answer and without one, against the real
// brx-server for the receipt of an order saved there.
class tst_frmShowOrder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsEveryRow_data();
    void showsEveryRow();
    void noAnswerIsNoReceipt_data();
    void noAnswerIsNoReceipt();
    void closes_data();
    void closes();
    void opensByName();
    void receiptOfSavedOrder_data();
    void receiptOfSavedOrder();

private:
    // Shows the window for the order, active once its fetch has run.
    void open(frmShowOrder &window);

    // Recreated in init and reset in cleanup, so queued answers, recorded requests and raised
    // messages never carry over from one data row to the next.
    std::unique_ptr<RegisterFixture> m_fx;
    // Lives for the whole run, and its process starts only in initTestCase, so orders saved by
    // receiptOfSavedOrder pile up across its rows.
    LiveServer m_live;
};

void tst_frmShowOrder::initTestCase()
{
    // A failed start aborts the run with the process's own error text instead of letting every
    // test fail later.
    QVERIFY2(m_live.process.start(), qPrintable(m_live.process.error()));
}

void tst_frmShowOrder::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    // The default key, which the expected request in showsEveryRow carries; a test that wants
    // another key must set it before the window is built.
    gOrderKey = 17;
}

void tst_frmShowOrder::cleanup()
{
    m_fx.reset();
    // Drops windows registered by opensByName so that later tests start without them.
    unregisterAllWindows();
}

void tst_frmShowOrder::open(frmShowOrder &window)
{
    window.show();
    // A failed QVERIFY here only returns from open, so the caller goes on and fails on its own
    // checks.
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmShowOrder::showsEveryRow_data()
{
    QTest::addColumn<QByteArray>("pairs");
    QTest::addColumn<QString>("driver");
    QTest::newRow("driven out") << w(u"<8>DRIVERINFO¹11 PER OLSEN</8>")
                                << u"Sjåfør:   11 PER OLSEN"_s;
    QTest::newRow("no driver yet") << QByteArray() << u"Sjåfør:   "_s;
    // A pair named DRIVER rather than DRIVERINFO must leave the label at its bare prefix.
    QTest::newRow("other pairs only") << w(u"<8>DRIVER¹11</8>") << u"Sjåfør:   "_s;
}

void tst_frmShowOrder::showsEveryRow()
{
    QFETCH(QByteArray, pairs);
    QFETCH(QString, driver);
    // The rows come as the server wrote them, an empty one and a blank-led one included.
    m_fx->answer(w(u"<2>SENTRUM</2><2>Bestilling nr: 1001</2><2></2>"
                   u"<2>  2 12 MARGHERITA (S)            198,00</2><2>     + EKSTRA OST</2>")
                 + pairs);
    frmShowOrder window;
    open(window);

    // Exactly one request is sent, and its key comes from gOrderKey as set in init.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{w(u"<c>4</c><d>PRINTORD</d><e>17¹SHOW</e>")});
    QCOMPARE(window.objectName(), u"frmShowOrder"_s);
    auto *list = child<QListWidget>(window, "lstList");
    // Rows are compared verbatim, so leading spaces and the empty row stay untrimmed, and the
    // appended pairs never appear as rows.
    QCOMPARE(rowTexts(list),
             (QStringList{u"SENTRUM"_s,
                          u"Bestilling nr: 1001"_s,
                          QString(),
                          u"  2 12 MARGHERITA (S)            198,00"_s,
                          u"     + EKSTRA OST"_s}));
    QCOMPARE(child<QLabel>(window, "lblDrivInfo")->text(), driver);
    QVERIFY(!child<QLabel>(window, "lblFailed")->isVisible());
    // The receipt's columns line up only in a fixed-pitch font.
    QVERIFY(QFontInfo(list->font()).fixedPitch());
    QCOMPARE(child<QPushButton>(window, "cmdOK")->text(), u"OK"_s);
}

void tst_frmShowOrder::noAnswerIsNoReceipt_data()
{
    QTest::addColumn<QByteArray>("reply"); // the whole reply
    QTest::addColumn<QString>("message");
    // The error page yields the generic internal-error message, while the refusal yields the
    // server's own text.
    QTest::newRow("error page") << TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]
                                << u"Intern feil 1: Kontakt systemleverandøren !"_s;
    QTest::newRow("order refused")
        << TestServer::page("<4>Posten finnes ikke.</4>") << u"Posten finnes ikke."_s;
}

void tst_frmShowOrder::noAnswerIsNoReceipt()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    // The reply is queued whole rather than through answer(), so the window receives it exactly as
    // given.
    m_fx->server.queueReply(TestServer::answer(reply));
    frmShowOrder window;
    open(window);

    QCOMPARE(m_fx->seams.messages->take(), QStringList{message});
    // Neither an empty receipt nor "no driver": the window says that it has nothing.
    QCOMPARE(child<QListWidget>(window, "lstList")->count(), 0);
    QCOMPARE(child<QLabel>(window, "lblDrivInfo")->text(), QString());
    auto *failed = child<QLabel>(window, "lblFailed");
    QVERIFY(failed->isVisible());
    QCOMPARE(failed->text(), u"Bestillingen kunne ikke hentes fra serveren."_s);
    // OK still closes the window when nothing was fetched.
    QVERIFY(press(window, "cmdOK"));
    QVERIFY(!window.isVisible());
}

void tst_frmShowOrder::closes_data()
{
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::newRow("OK") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void tst_frmShowOrder::closes()
{
    QFETCH(int, key);
    m_fx->answer(w(u"<2>SENTRUM</2><2>Bestilling nr: 1001</2>"));
    frmShowOrder window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    // The list holds focus from the start, so Enter and Esc go to it rather than to the button.
    QCOMPARE(window.focusWidget(), list);
    if (key == 0)
        QVERIFY(press(window, "cmdOK"));
    else
        QTest::keyClick(list, Qt::Key(key));
    QVERIFY(!window.isVisible());
    // Esc also ends with Accepted here, unlike QDialog's default of rejecting on Escape.
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // Closing sends nothing more, so the only request is the fetch.
    QCOMPARE(m_fx->requests().size(), 1);
}

void tst_frmShowOrder::opensByName()
{
    RegisterFollowupWindows();
    QVERIFY(registeredWindows().contains(u"frmShowOrder"_s));
    m_fx->answer(w(u"<2>Bestilling nr: 1002</2>"));
    // Set after registration, so a request carrying 23 shows the key is read when openWindow
    // builds the window.
    gOrderKey = 23;
    QStringList shown;
    // The callback copies the rows and presses OK; if it never runs, shown stays empty and the
    // comparison below fails.
    m_fx->act(u"frmShowOrder"_s, [&shown](QDialog &d) {
        shown = rowTexts(child<QListWidget>(d, "lstList"));
        QVERIFY(press(d, "cmdOK"));
    });
    QVERIFY(openWindow(u"frmShowOrder"_s));
    QCOMPARE(m_fx->opened(), QStringList{u"frmShowOrder"_s});
    QCOMPARE(shown, QStringList{u"Bestilling nr: 1002"_s});
    QCOMPARE(m_fx->requests(), QList<QByteArray>{w(u"<c>4</c><d>PRINTORD</d><e>23¹SHOW</e>")});
}

void tst_frmShowOrder::receiptOfSavedOrder_data()
{
    QTest::addColumn<double>("driver");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("driverInfo");
    // The server numbers the orders 1, 2, ... in the order they are saved.
    QTest::newRow("driven out by driver 11") << 1.0 << u"1"_s << u"Sjåfør:   11 PER OLSEN"_s;
    QTest::newRow("not driven out") << 0.0 << u"2"_s << u"Sjåfør:   "_s;
}

void tst_frmShowOrder::receiptOfSavedOrder()
{
    QFETCH(double, driver);
    QFETCH(QString, number);
    QFETCH(QString, driverInfo);
    QVERIFY(m_live.logInClient(u"ORD"_s));
    // One priced line of quantity 2 at 198 is followed by two unpriced lines, and the order total
    // passed last equals that line's 198.
    const double key = LiveServer::saveOrder(1,
                                             1,
                                             driver,
                                             {{"12", "S", "MARGHERITA", 2, 198},
                                              {"$1", "", "EKSTRA OST", 0, 0},
                                              {"*", "", "SKJAER I 8", 0, 0}},
                                             198);
    // Only a positive key is taken as a saved order before the window fetches it.
    QVERIFY(key > 0);
    gOrderKey = key;
    frmShowOrder window;
    open(window);

    const QString rule(40, u'-');
    // The server wraps the saved lines in header, customer, totals and payment sections; only the
    // order number and driver label differ between data rows.
    QCOMPARE(rowTexts(child<QListWidget>(window, "lstList")),
             (QStringList{u"SENTRUM"_s,
                          u"STORGATA 12"_s,
                          u"0155 OSLO"_s,
                          u"Tlf: 22 11 22 33"_s,
                          rule,
                          u"Bestilling nr: "_s + number,
                          u"Tatt imot: 17.05.2024 12:34"_s,
                          rule,
                          u"Kunde: PER HANSEN"_s,
                          u"Tlf: 22446688"_s,
                          u"Leveres til:"_s,
                          rule,
                          u"  2 12 MARGHERITA (S)             198,00"_s,
                          u"     + EKSTRA OST"_s,
                          u"     SKJAER I 8"_s,
                          rule,
                          u"Varesum                           198,00"_s,
                          u"TOTALT                            198,00"_s,
                          rule,
                          u"Betaling: Kontant"_s}));
    QCOMPARE(child<QLabel>(window, "lblDrivInfo")->text(), driverInfo);
    QVERIFY(!child<QLabel>(window, "lblFailed")->isVisible());
}

// Generates main, which creates the application that widgets need and runs every slot with its
// data rows.
QTEST_MAIN(tst_frmShowOrder)
#include "tst_frmShowOrder.moc"
