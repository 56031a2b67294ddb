/*
 * Tests the window that lists the selected customer's earlier orders. On showing, it requests the
 * list for SelectedCustKey. F2 or Vis opens the order display for the selected order, and F3 or
 * Utskrift asks, fetches the copy-printer setting and prints. F4 or Kopier sets CopyOrderKey and
 * accepts, while Esc or Avbryt rejects with CopyOrderKey reset. init resets those globals,
 * registers a frmShowOrder handler that records gOrderKey, and installs an order printer that
 * records each key and printer name; cleanup removes all three. open queues the list reply before
 * showing, so scripted request lists start with kListRequest. savedOrdersOfCustomer uses the live
 * server started once in initTestCase.
 */
#include "../registers/RegisterFixture.h"
#include "LiveServer.h"

#include "followup/FollowupWindows.h"
#include "orders/frmLiPrevOrd.h"
#include "state/FollowupState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

// What would have been printed: the order's key and the printer.
struct Printed
{
    // Order key handed to the printer function.
    double key;
    QString printer;
    // The defaulted comparison lets QCOMPARE compare whole lists of Printed.
    bool operator==(const Printed &) const = default;
};
// Needed for QList<Printed> to serve as a QTest data column in print_data.
Q_DECLARE_METATYPE(Printed)

// The previous orders of the order's customer: the list, and showing, printing and copying the
// selected order. Against the scripted server for each action and for a list that could not be
// fetched, against the real brx-server for a customer's saved orders.
class tst_frmLiPrevOrd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layout();
    void listOutcome_data();
    void listOutcome();
    void show_data();
    void show();
    void nothingSelected_data();
    void nothingSelected();
    void print_data();
    void print();
    void copy_data();
    void copy();
    void cancel_data();
    void cancel();
    void savedOrdersOfCustomer();

private:
    // Shows the window for customer 7 with the two orders listed, active once the list is in.
    void open(frmLiPrevOrd &window);

    std::unique_ptr<RegisterFixture> m_fx;
    QList<double> m_shown; // gOrderKey each time the order display opened
    QList<Printed> m_printed;
    // Started once for the whole run in initTestCase; only savedOrdersOfCustomer talks to it.
    LiveServer m_live;
};

namespace {

// Keys 11 and 12 in this order: the first row, 11, is selected on opening, and one Down moves to
// 12, the key the action tests expect.
const QByteArray kTwoOrders = w(u"<2>11¹1002      16.05.2024 18:05   345,00       0</2>"
                                u"<2>12¹1001      02.05.2024 17:40   198,00      10</2>");
// The list request for customer 7, the SelectedCustKey that init sets.
const QByteArray kListRequest = "<c>2</c><d>PREVORD</d><e>7</e>";

// A key as a person presses it, or a click on the button when key is 0.
void pressKeyOrButton(QWidget &window, int key, const char *button)
{
    // Zero in the _data tables stands for the button rows. A key goes to whichever widget has the
    // focus, as a real key press would.
    if (key != 0)
        QTest::keyClick(window.focusWidget(), Qt::Key(key));
    else
        QVERIFY(press(window, button));
}

} // namespace

void tst_frmLiPrevOrd::initTestCase()
{
    // Fails the whole run up front with the process error if the live server does not start.
    QVERIFY2(m_live.process.start(), qPrintable(m_live.process.error()));
}

void tst_frmLiPrevOrd::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    SelectedCustKey = 7;
    // Starting at 99 lets layout show that constructing the window sets CopyOrderKey back to 0.
    CopyOrderKey = 99;
    gOrderKey = 0;
    m_shown.clear();
    m_printed.clear();
    registerWindow(u"frmShowOrder"_s, [this] { m_shown << gOrderKey; });
    // Returns true and records the key and printer name it was handed, which print compares
    // against each row.
    frmLiPrevOrd::setOrderPrinter([this](double key, QString &printer) {
        m_printed << Printed{key, printer};
        return true;
    });
}

void tst_frmLiPrevOrd::cleanup()
{
    // Removed before the fixture goes, so no later test reaches a lambda that captures this.
    frmLiPrevOrd::setOrderPrinter({});
    m_fx.reset();
    unregisterAllWindows();
    setMissingWindowHandler({});
}

void tst_frmLiPrevOrd::open(frmLiPrevOrd &window)
{
    // Queued before show, since the window sends the list request when it opens.
    m_fx->answer(kTwoOrders);
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmLiPrevOrd::layout()
{
    frmLiPrevOrd window;
    // Nothing is to be copied until an order is chosen.
    QCOMPARE(CopyOrderKey, 0.0);
    open(window);
    QCOMPARE(window.objectName(), u"frmLiPrevOrd"_s);
    QCOMPARE(window.windowTitle(), u"Tidligere bestillinger"_s);
    QCOMPARE(child<QLabel>(window, "lblHead")->text(),
             u"Nr        Bestillt            Beløp   O.Rab"_s);
    const QList<std::pair<const char *, QString>> buttons{{"cmdShow", u"Vis (F2)"_s},
                                                          {"cmdPrint", u"Utskrift (F3)"_s},
                                                          {"cmdCopyLines", u"Kopier (F4)"_s},
                                                          {"cmdCancel", u"Avbryt"_s}};
    for (const auto &[name, caption] : buttons) {
        QCOMPARE(child<QPushButton>(window, name)->text(), caption);
        QVERIFY2(!(child<QPushButton>(window, name)->focusPolicy() & Qt::TabFocus), name);
    }

    QCOMPARE(m_fx->requests(), QList<QByteArray>{kListRequest});
    auto *list = child<QListWidget>(window, "lstList");
    QCOMPARE(rowTexts(list),
             (QStringList{u"1002      16.05.2024 18:05   345,00       0"_s,
                          u"1001      02.05.2024 17:40   198,00      10"_s}));
    // The first order is selected, the list holds the focus, and lblListFailed stays hidden for a
    // list that was fetched.
    QCOMPARE(selectedKey(list), 11.0);
    QCOMPARE(window.focusWidget(), list);
    QVERIFY(!child<QLabel>(window, "lblListFailed")->isVisible());
}

void tst_frmLiPrevOrd::listOutcome_data()
{
    QTest::addColumn<QByteArray>("reply"); // the whole reply
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("failed");
    QTest::newRow("two orders") << TestServer::page(kTwoOrders) << QStringList() << 2 << false;
    QTest::newRow("no orders") << TestServer::page("") << QStringList() << 0 << false;
    // pieces[0] takes the raw error page, because listOutcome passes each reply through
    // TestServer::answer itself.
    QTest::newRow("error page") << TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]
                                << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s}
                                << 0 << true;
    QTest::newRow("refused") << TestServer::page("<4>Ingen tilgang.</4>")
                             << QStringList{u"Ingen tilgang."_s} << 0 << true;
}

void tst_frmLiPrevOrd::listOutcome()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, messages);
    QFETCH(int, rows);
    QFETCH(bool, failed);
    // queueReply instead of open(), so each row supplies its whole reply, error pages included.
    m_fx->server.queueReply(TestServer::answer(reply));
    frmLiPrevOrd window;
    window.show();
    QVERIFY(waitActivated(window));

    QCOMPARE(m_fx->seams.messages->take(), messages);
    QCOMPARE(child<QListWidget>(window, "lstList")->count(), rows);
    // An empty list says the customer has no earlier orders; one that could not be fetched must
    // not look the same.
    auto *label = child<QLabel>(window, "lblListFailed");
    QCOMPARE(label->isVisible(), failed);
    if (failed)
        QCOMPARE(label->text(), u"Tidligere bestillinger kunne ikke hentes fra serveren."_s);
    // Neither failure closes the window.
    QVERIFY(window.isVisible());
}

void tst_frmLiPrevOrd::show_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("F2") << int(Qt::Key_F2);
    QTest::newRow("Vis") << 0;
}

void tst_frmLiPrevOrd::show()
{
    QFETCH(int, key);
    frmLiPrevOrd window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    // One Down selects key 12. F2 or Vis passes it through gOrderKey to the order display, with no
    // further request and CopyOrderKey still 0.
    QTest::keyClick(list, Qt::Key_Down);
    pressKeyOrButton(window, key, "cmdShow");

    QCOMPARE(m_shown, QList<double>{12});
    QVERIFY(window.isVisible());
    QCOMPARE(CopyOrderKey, 0.0);
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kListRequest});
}

void tst_frmLiPrevOrd::nothingSelected_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("F2") << int(Qt::Key_F2) << QByteArray("cmdShow");
    QTest::newRow("F3") << int(Qt::Key_F3) << QByteArray("cmdPrint");
    QTest::newRow("F4") << int(Qt::Key_F4) << QByteArray("cmdCopyLines");
    QTest::newRow("Vis") << 0 << QByteArray("cmdShow");
    QTest::newRow("Utskrift") << 0 << QByteArray("cmdPrint");
    QTest::newRow("Kopier") << 0 << QByteArray("cmdCopyLines");
}

void tst_frmLiPrevOrd::nothingSelected()
{
    QFETCH(int, key);
    QFETCH(QByteArray, button);
    frmLiPrevOrd window;
    open(window);
    // With the selection cleared, every action key and button must do nothing.
    child<QListWidget>(window, "lstList")->clearSelection();
    pressKeyOrButton(window, key, button.constData());

    // No question, no window, no request, and the window stays.
    QCOMPARE(m_shown, QList<double>());
    QCOMPARE(m_printed, QList<Printed>());
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kListRequest});
    QVERIFY(window.isVisible());
    QCOMPARE(CopyOrderKey, 0.0);
}

void tst_frmLiPrevOrd::print_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("setting"); // the whole reply; empty: no request
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<Printed>>("printed");
    // The same share reply serves both the F3 row and the button row.
    const QByteArray share = TestServer::page(w(u"<3>££SRV£KASSE</3>"));
    QTest::newRow("F3, yes, a share") << int(Qt::Key_F3) << true << share << QStringList()
                                      << QList<Printed>{{12, u"\\\\SRV\\KASSE"_s}};
    QTest::newRow("Utskrift, yes, a share")
        << 0 << true << share << QStringList() << QList<Printed>{{12, u"\\\\SRV\\KASSE"_s}};
    QTest::newRow("yes, a port") << int(Qt::Key_F3) << true << TestServer::page("<3>LPT2</3>")
                                 << QStringList() << QList<Printed>{{12, u"LPT2"_s}};
    // An empty setting still prints, with an empty printer name.
    QTest::newRow("yes, no printer set") << int(Qt::Key_F3) << true << TestServer::page("<3></3>")
                                         << QStringList() << QList<Printed>{{12, QString()}};
    // Answering no stops before the setting request, so no reply is queued.
    QTest::newRow("no") << int(Qt::Key_F3) << false << QByteArray() << QStringList()
                        << QList<Printed>();
    // Which printer was meant is not known: nothing is printed.
    QTest::newRow("setting not answered")
        << int(Qt::Key_F3) << true
        << TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]
        << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s} << QList<Printed>();
    QTest::newRow("setting refused")
        << int(Qt::Key_F3) << true << TestServer::page("<4>Ingen tilgang.</4>")
        << QStringList{u"Ingen tilgang."_s} << QList<Printed>();
}

void tst_frmLiPrevOrd::print()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    QFETCH(QByteArray, setting);
    QFETCH(QStringList, messages);
    QFETCH(QList<Printed>, printed);
    frmLiPrevOrd window;
    open(window);
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_Down);

    ScriptedMessages &box = *m_fx->seams.messages;
    // The question must be asked with No not as the default, which noWasDefault records, and is
    // answered from the row.
    box.expect(u"Vil du skrive ut kopi av denne bestillingen ?"_s);
    box.answers.enqueue(yes);
    if (!setting.isEmpty())
        m_fx->server.queueReply(TestServer::answer(setting));
    pressKeyOrButton(window, key, "cmdPrint");

    QCOMPARE(box.noWasDefault, QList<bool>{false});
    QCOMPARE(box.take(), messages);
    QList<QByteArray> requests{kListRequest};
    // The setting request is sent only after yes.
    if (!setting.isEmpty())
        requests << "<c>5</c><d>GETSYSSTR</d><e>PRINTER_COPY</e>";
    QCOMPARE(m_fx->requests(), requests);
    QCOMPARE(m_printed, printed);
    // Printing leaves the window open and copies nothing.
    QVERIFY(window.isVisible());
    QCOMPARE(CopyOrderKey, 0.0);
}

void tst_frmLiPrevOrd::copy_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("F4") << int(Qt::Key_F4);
    QTest::newRow("Kopier") << 0;
}

void tst_frmLiPrevOrd::copy()
{
    QFETCH(int, key);
    frmLiPrevOrd window;
    open(window);
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_Down);
    pressKeyOrButton(window, key, "cmdCopyLines");

    // Copy hands over key 12 and closes the window as accepted, without any request.
    QCOMPARE(CopyOrderKey, 12.0);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kListRequest});
}

void tst_frmLiPrevOrd::cancel_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Avbryt") << 0;
}

void tst_frmLiPrevOrd::cancel()
{
    QFETCH(int, key);
    frmLiPrevOrd window;
    open(window);
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_Down);
    // Whatever was set meanwhile, Avbryt copies nothing.
    CopyOrderKey = 12;
    pressKeyOrButton(window, key, "cmdCancel");

    // Cancel resets CopyOrderKey to 0 and closes the window as rejected.
    QCOMPARE(CopyOrderKey, 0.0);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void tst_frmLiPrevOrd::savedOrdersOfCustomer()
{
    // Swaps the scripted frmShowOrder handler for the real followup windows before logging in to
    // the live server.
    unregisterAllWindows();
    RegisterFollowupWindows();
    QVERIFY(m_live.logInClient(u"ORD"_s));
    // Customer 2 has two orders; customer 3 none.
    const double older = LiveServer::saveOrder(2, 2, 0, {{"12", "S", "MARGHERITA", 1, 99}}, 99);
    const double newer = LiveServer::saveOrder(2, 2, 0, {{"14", "", "COLA", 2, 60}}, 109);
    QVERIFY(older > 0 && newer > older);

    // Customer 3 has no orders: the list is empty but not a failure, so lblListFailed stays
    // hidden. The block destroys that window before the second one opens.
    SelectedCustKey = 3;
    {
        frmLiPrevOrd window;
        window.show();
        QVERIFY(waitActivated(window));
        QCOMPARE(child<QListWidget>(window, "lstList")->count(), 0);
        QVERIFY(!child<QLabel>(window, "lblListFailed")->isVisible());
    }

    SelectedCustKey = 2;
    frmLiPrevOrd window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *list = child<QListWidget>(window, "lstList");
    // The newest order comes first, so the selected key is newer.
    QCOMPARE(rowTexts(list),
             (QStringList{u"2         17.05.2024 12:34   109,00       0"_s,
                          u"1         17.05.2024 12:34    99,00       0"_s}));
    QCOMPARE(selectedKey(list), newer);

    // F2 shows the newer order in the real order display.
    QStringList receipt;
    // The script waits until the order display has finished its first activation before reading
    // its list, then closes it with Esc.
    act(
        *m_fx->seams.modal,
        u"frmShowOrder"_s,
        [](QDialog &d) { return static_cast<RegisterDialog &>(d).firstActivationDone(); },
        [&receipt](QDialog &d) {
            receipt = rowTexts(child<QListWidget>(d, "lstList"));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
    QTest::keyClick(list, Qt::Key_F2);
    QCOMPARE(m_fx->opened(), QStringList{u"frmShowOrder"_s});
    QCOMPARE(gOrderKey, newer);
    QVERIFY2(receipt.contains(u"Bestilling nr: 2"_s), qPrintable(receipt.join(u'\n')));
    QVERIFY2(receipt.contains(u"  2 14 COLA                        60,00"_s),
             qPrintable(receipt.join(u'\n')));

    // F4 on the older one hands it to the order window to copy.
    QVERIFY(activate(window));
    QTest::keyClick(list, Qt::Key_Down);
    // Down moves to the older order; F4 copies it and closes the window.
    QTest::keyClick(list, Qt::Key_F4);
    QCOMPARE(CopyOrderKey, older);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_frmLiPrevOrd)
#include "tst_frmLiPrevOrd.moc"
