#include "app/ServerLogin.h"
#include "app/Startup.h"
#include "app/frmMainMenu.h"
#include "dialogs/RegisterDialog.h"
#include "dialogs/ListFilling.h"
#include "followup/frmDepaOrde.h"
#include "printing/PrinterAccess.h"
#include "records/C_ORDELIN.h"
#include "records/C_ORDERS.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedPrinters.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

// A shop's evening in the department window against the real brx-server with its demo company:
// orders taken, driven out by two drivers, driven back with an extra discount, the driver
// settlements and the department settlement, whose receipts must add up to the orders.
class tst_FollowupE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mainMenuOpensTheShopAndTheStatus();
    void wholeEvening();

private:
    void act(const QString &window, std::function<void(QDialog &)> action);
    // The driver types his employee number in the driver-number window and confirms his name.
    void driverTypes(const QString &number, const QString &name);
    // Selects the order's row and presses the key in the department window.
    void onOrder(frmDepaOrde &window, double order, Qt::Key key);
    // The driver's orders to settle as the drive-back window lists them (their keys), after the
    // extra discounts typed for some of them; OK settles them.
    QList<double> driveBack(frmDepaOrde &window,
                            const QString &number,
                            const QString &name,
                            const std::map<double, QString> &discounts);
    // The receipt lines the settlement key printed on the receipt printer; empty when nothing
    // was printed.
    QStringList settle(frmDepaOrde &window, Qt::Key key);

    ServerProcess m_server;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSeams> m_seams;
    ScriptedPrinters *m_printers = nullptr; // owned by the printer seam
};

namespace {

bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

// Brings the window to the front again after a dialog over it closed, as the window manager
// does, and presses the key there.
void pressKey(QWidget &window, Qt::Key key)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, key);
}

QList<double> rowKeys(const QListWidget *list)
{
    QList<double> keys;
    for (int i = 0; i < list->count(); ++i)
        keys << list->item(i)->data(Qt::UserRole).toDouble();
    return keys;
}

void selectRow(QListWidget *list, double key)
{
    const int row = int(rowKeys(list).indexOf(key));
    QVERIFY2(row >= 0, qPrintable(u"no row for order "_s + QString::number(key)));
    list->scrollToItem(list->item(row));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(selectedKey(list), key);
}

// The amount a receipt line ends in, "1234,50" or "-12,00"; the line is the first that starts
// with the label. NaN when there is none.
double amountOn(const QStringList &lines, const QString &label)
{
    for (const QString &line : lines) {
        if (!line.startsWith(label))
            continue;
        QString amount = line.section(u' ', -1);
        amount.replace(u',', u'.');
        bool ok = false;
        const double value = amount.toDouble(&ok);
        return ok ? value : qQNaN();
    }
    return qQNaN();
}

// The key of the register row whose text holds the name.
double keyOf(const QString &command, const QString &name)
{
    QListWidget list;
    if (FillListBox(command, list, QString()) != Exchange::Answered)
        return 0;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->text().contains(name))
            return list.item(i)->data(Qt::UserRole).toDouble();
    }
    return 0;
}

// An order as the order window saves it: a pizza line, its amount at the full VAT rate.
double saveOrder(double department, int payType, double total, bool takeOut, const QString &card)
{
    C_ORDERS order;
    order.CUSTKEY(1);
    order.DEPAKEY(department);
    order.DEL_STREET(u"STORGATA"_s);
    order.DEL_HOUSENO(u"15"_s);
    order.NEWDELADR(u"F"_s);
    order.TAKEOUT(takeOut ? u"T"_s : u"F"_s);
    order.PAYTYPE(payType);
    order.CCNO(card);
    order.MERCAMT_F(total);
    order.TOTAMT(total);
    order.CANCELED(u"F"_s);
    if (order.Update() != Exchange::Answered || order.NUMKEY() == 0)
        return 0;
    C_ORDELIN line;
    line.LINENO(1);
    line.ORDEKEY(order.NUMKEY());
    line.MERCID(u"1"_s);
    line.SIZE(u"S"_s);
    line.NAME(u"MARGHERITA"_s);
    line.QTY(1);
    line.LINETOT(total);
    if (line.Update() != Exchange::Answered)
        return 0;
    return order.NUMKEY();
}

double orderField(const char *field, double order)
{
    return GetDblField(u"ORDERS"_s, QString::fromLatin1(field), order);
}

} // namespace

void tst_FollowupE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_FollowupE2E::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_seams = startClient(m_server, m_folder->path());
    auto printers = std::make_unique<ScriptedPrinters>();
    m_printers = printers.get();
    m_printers->printers = {u"Kontor HP"_s, u"KASSE-1 Epson"_s};
    setPrinterSystem(std::move(printers));
    // The shop's receipt printer, set up by the back office.
    QVERIFY(logInToDemo(u"ADM"_s));
    QCOMPARE(PutSysStr(u"PRINTER_Z"_s, u"kasse"_s), Exchange::Answered);
    QCOMPARE(PutSysStr(u"PRINTER_COPY"_s, u"kontor"_s), Exchange::Answered);
    QVERIFY(logInToDemo(u"ORD"_s));
}

void tst_FollowupE2E::cleanup()
{
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    unregisterAllWindows();
    m_seams.reset();
    setPrinterSystem(nullptr);
    m_printers = nullptr;
    m_folder.reset();
}

void tst_FollowupE2E::act(const QString &window, std::function<void(QDialog &)> action)
{
    ::act(*m_seams->modal, window, ready, std::move(action));
}

void tst_FollowupE2E::driverTypes(const QString &number, const QString &name)
{
    m_seams->messages->answers << true;
    m_seams->messages->expect(name);
    act(u"frmDrivNum"_s, [number](QDialog &d) {
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *box = child<QLineEdit>(d, "txtEmpNum");
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!d.isVisible());
    });
}

void tst_FollowupE2E::onOrder(frmDepaOrde &window, double order, Qt::Key key)
{
    selectRow(window.lstList, order);
    pressKey(window, key);
}

QList<double> tst_FollowupE2E::driveBack(frmDepaOrde &window,
                                         const QString &number,
                                         const QString &name,
                                         const std::map<double, QString> &discounts)
{
    driverTypes(number, name);
    QList<double> listed;
    bool settled = false;
    act(u"frmDrivBack"_s, [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Leveringsoppgjør for: "_s + number + u" - "_s + name);
        auto *list = child<QListWidget>(d, "lstList");
        for (const auto &[order, typed] : discounts) {
            const QString text = typed;
            act(u"frmXDisc"_s, [text](QDialog &x) {
                x.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&x));
                auto *box = child<QLineEdit>(x, "txtXDisc");
                QCOMPARE(box->text(), u"0"_s);
                QTest::keyClicks(box, text);
                QTest::keyClick(&x, Qt::Key_F12);
                QVERIFY(!x.isVisible());
            });
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            selectRow(list, order);
            QTest::keyClick(&d, Qt::Key_F4);
            // The list comes again with the discount, the order still selected.
            QCOMPARE(selectedKey(list), order);
        }
        listed = rowKeys(list);
        pressKey(d, Qt::Key_F12);
        settled = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    pressKey(window, Qt::Key_F4);
    [&] {
        QVERIFY(settled);
    }();
    return listed;
}

QStringList tst_FollowupE2E::settle(frmDepaOrde &window, Qt::Key key)
{
    const qsizetype before = m_printers->jobs.size();
    pressKey(window, key);
    if (m_printers->jobs.size() == before)
        return {};
    [&] {
        QCOMPARE(m_printers->jobs.size(), before + 1);
    }();
    const PrintJob &job = m_printers->jobs.last();
    [&] {
        QCOMPARE(job.printer, u"KASSE-1 Epson"_s);
    }();
    return job.lines;
}

void tst_FollowupE2E::mainMenuOpensTheShopAndTheStatus()
{
    RegisterAllWindows();
    QString caption;
    act(u"frmXSelDepa"_s, [](QDialog &d) {
        auto *list = d.findChild<QListWidget *>();
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().contains(u"MAJORSTUEN"_s))
                list->setCurrentRow(i);
        }
        QTest::keyClick(list, Qt::Key_Return);
    });
    act(u"frmDepaOrde"_s, [&caption](QDialog &d) {
        caption = d.windowTitle();
        QVERIFY(press(d, "cmdExit"));
    });
    QStringList status;
    act(u"frmDepaStatus"_s, [&status](QDialog &d) {
        status = rowTexts(child<QListWidget>(d, "lstList"));
        QVERIFY(press(d, "cmdExit"));
    });
    frmMainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QTest::keyClick(&menu, Qt::Key_F3);
    QCOMPARE(caption, u"Avdeling: MAJORSTUEN"_s);
    pressKey(menu, Qt::Key_F5);
    QStringList opened = m_seams->modal->opened;
    opened.removeAll(u"frmSock"_s);
    QCOMPARE(opened, (QStringList{u"frmXSelDepa"_s, u"frmDepaOrde"_s, u"frmDepaStatus"_s}));
    // Every department, the one just heard from with this program's version and the time.
    QCOMPARE(status.size(), 3);
    QVERIFY2(status.filter(u"MAJORSTUEN"_s).value(0).contains(u"1.07A"_s),
             qPrintable(status.join(u'\n')));
    QVERIFY2(status.filter(u"MAJORSTUEN"_s).value(0).contains(u"17.05.2024 12:34"_s),
             qPrintable(status.join(u'\n')));
    menu.hide();
}

void tst_FollowupE2E::wholeEvening()
{
    const double sentrum = keyOf(u"DEPA"_s, u"SENTRUM"_s);
    const double majorstuen = keyOf(u"DEPA"_s, u"MAJORSTUEN"_s);
    QVERIFY(sentrum > 0 && majorstuen > 0);

    // The evening's orders: three to deliver, one to fetch, and one of another shop.
    const double cash1 = saveOrder(sentrum, 1, 198, false, {});
    const double card = saveOrder(sentrum, 2, 349, false, u"4111 1111 1111 1111"_s);
    const double cash2 = saveOrder(sentrum, 1, 120, false, {});
    const double fetched = saveOrder(sentrum, 1, 99, true, {});
    const double other = saveOrder(majorstuen, 1, 250, false, {});
    for (double key : {cash1, card, cash2, fetched, other})
        QVERIFY(key > 0);

    gDepaKey = sentrum;
    frmDepaOrde window;
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.firstActivationDone(); }));
    QCOMPARE(window.windowTitle(), u"Avdeling: SENTRUM"_s);
    QCOMPARE(rowKeys(window.lstList), (QList<double>{cash1, card, cash2, fetched}));

    // A copy of an order for the shop's files.
    m_seams->messages->answers << true;
    m_seams->messages->expect(u"Vil du skrive ut kopi av denne bestillingen ?"_s);
    onOrder(window, card, Qt::Key_F7);
    QCOMPARE(m_printers->jobs.size(), 1);
    QCOMPARE(m_printers->jobs[0].printer, u"Kontor HP"_s);
    QVERIFY(m_printers->jobs[0].lines.join(u'\n').contains(u"MARGHERITA"_s));

    // PER OLSEN takes the first two, AHMED KHAN the third; each leaves the list.
    driverTypes(u"11"_s, u"PER OLSEN"_s);
    onOrder(window, cash1, Qt::Key_F3);
    driverTypes(u"11"_s, u"PER OLSEN"_s);
    onOrder(window, card, Qt::Key_F3);
    driverTypes(u"12"_s, u"AHMED KHAN"_s);
    onOrder(window, cash2, Qt::Key_F3);
    QCOMPARE(rowKeys(window.lstList), QList<double>{fetched});
    for (double key : {cash1, card, cash2})
        QCOMPARE(orderField("ORD_STATUS", key), 1.0);
    QCOMPARE(orderField("DRIVKEY", cash1), orderField("DRIVKEY", card));
    QVERIFY(orderField("DRIVKEY", cash2) != orderField("DRIVKEY", cash1));

    // PER OLSEN comes back; the card customer gets an extra discount, typed as 12,5.
    QCOMPARE(driveBack(window, u"11"_s, u"PER OLSEN"_s, {{card, u"12,5"_s}}),
             (QList<double>{cash1, card}));
    QCOMPARE(orderField("XDISCOUNT", card), 12.0);
    QCOMPARE(orderField("ORD_STATUS", card), 2.0);
    QCOMPARE(driveBack(window, u"12"_s, u"AHMED KHAN"_s, {}), QList<double>{cash2});

    // The driver settlements: what each brought back, and the cash each owes the shop.
    driverTypes(u"11"_s, u"PER OLSEN"_s);
    const QStringList per = settle(window, Qt::Key_F5);
    QVERIFY(!per.isEmpty());
    const QString perText = per.join(u'\n');
    QCOMPARE(amountOn(per, u"Bestilt"_s), 198.0 + 349.0);
    QCOMPARE(amountOn(per, u"Sum"_s), 198.0 + 349.0 - 12.0);
    QCOMPARE(amountOn(per, u"Kontant (1)"_s), 198.0);
    QCOMPARE(amountOn(per, u"Kort (1)"_s), 349.0 - 12.0);
    QCOMPARE(amountOn(per, u"Sjåføren skal betale"_s), 198.0);
    QVERIFY2(perText.contains(u"****1111"_s) && !perText.contains(u"4111"_s), qPrintable(perText));

    driverTypes(u"12"_s, u"AHMED KHAN"_s);
    const QStringList ahmed = settle(window, Qt::Key_F5);
    QCOMPARE(amountOn(ahmed, u"Sum"_s), 120.0);
    QCOMPARE(amountOn(ahmed, u"Sjåføren skal betale"_s), 120.0);
    for (double key : {cash1, card, cash2})
        QCOMPARE(orderField("ORD_STATUS", key), 3.0);
    QVERIFY(orderField("ZDRIV", cash1) != orderField("ZDRIV", cash2));

    // Nothing is settled twice: a second settlement of PER OLSEN prints nothing.
    driverTypes(u"11"_s, u"PER OLSEN"_s);
    m_seams->messages->expect(
        u"Sjåfør 11 PER OLSEN har ingen tilbakeleverte bestillinger å gjøre opp i avdelingen."_s);
    QCOMPARE(settle(window, Qt::Key_F5), QStringList());

    // The department settlement: the day's totals add up to the orders, by payment type and by
    // who brought the money in.
    m_seams->messages->answers << true;
    m_seams->messages->expect(u"Vil du kjøre avdelingsoppgjør ?"_s);
    const QStringList shop = settle(window, Qt::Key_F6);
    QVERIFY(!shop.isEmpty());
    const double taken = 198 + 349 + 120 + 99;
    QCOMPARE(amountOn(shop, u"Bestilt"_s), taken);
    QCOMPARE(amountOn(shop, u"Ekstrarabatt"_s), -12.0);
    QCOMPARE(amountOn(shop, u"Sum"_s), taken - 12);
    QCOMPARE(amountOn(shop, u"Kontant (3)"_s), 198.0 + 120 + 99);
    QCOMPARE(amountOn(shop, u"Kort (1)"_s), 349.0 - 12);
    QCOMPARE(amountOn(shop, u"11 PER OLSEN (2)"_s), 198.0 + 349 - 12);
    QCOMPARE(amountOn(shop, u"12 AHMED KHAN (1)"_s), 120.0);
    QCOMPARE(amountOn(shop, u"Hentet (1)"_s), 99.0);
    // Every order is at the full rate: its line holds the whole sum, net and VAT adding up.
    const QStringList vat = shop.filter(QRegularExpression(u"^25 %"_s));
    QCOMPARE(vat.size(), 1);
    const QStringList columns = vat[0].mid(4).split(u' ', Qt::SkipEmptyParts);
    QCOMPARE(columns.size(), 3);
    const auto number = [](QString text) {
        return text.replace(u',', u'.').toDouble();
    };
    QCOMPARE(number(columns[0]), taken - 12);
    QCOMPARE(number(columns[1]) + number(columns[2]), taken - 12);
    for (double key : {cash1, card, cash2, fetched})
        QCOMPARE(orderField("ORD_STATUS", key), 4.0);
    QCOMPARE(orderField("ORD_STATUS", other), 0.0);

    // And a second one finds nothing.
    m_seams->messages->answers << true;
    m_seams->messages->expect(u"Vil du kjøre avdelingsoppgjør ?"_s);
    m_seams->messages->expect(u"Avdeling SENTRUM har ingen bestillinger å gjøre opp."_s);
    QCOMPARE(settle(window, Qt::Key_F6), QStringList());
    QCOMPARE(m_printers->jobs.size(), 4);
}

QTEST_MAIN(tst_FollowupE2E)
#include "tst_FollowupE2E.moc"
