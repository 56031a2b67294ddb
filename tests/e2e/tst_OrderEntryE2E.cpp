#include "app/ServerLogin.h"
#include "app/Startup.h"
#include "app/frmMainMenu.h"
#include "controls/Grid.h"
#include "controls/NumberBox.h"
#include "dialogs/RegisterDialog.h"
#include "dialogs/ListFilling.h"
#include "orders/OrderWindows.h"
#include "orders/frmOrders.h"
#include "printing/ReceiptFile.h"
#include "records/C_CUST.h"
#include "records/C_ORDERS.h"
#include "registers/RegisterWindows.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Orders typed into the order window as an order taker types them, sent to the real brx-server
// with its demo company (clock standing at 12:34, day prices), and read back from it.
class tst_OrderEntryE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fromTheMainMenuToTheShop();
    void typedOrderIsStoredInGridOrder();
    void customerOnAccountAndCopiedOrder();
    void alternativeAddress();
    void centralShopGetsItsCopy();

private:
    double customerKey(const QString &telephone);
    void act(const QString &window, std::function<void(QDialog &)> action);
    // Opens the order window for the customer and runs the action in it once it is ready.
    void takeOrder(double customer, std::function<void(frmOrders &)> action);

    ServerProcess m_server;
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

// Types the text into the grid's current cell and commits it with Enter, as a person does: the
// first key opens the editor, which then has the focus.
void typeInGrid(Grid *grid, const QString &text)
{
    // The order window is active again once a dialog over it has closed, with the focus still
    // in the grid: the operator types on without touching the mouse.
    grid->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid->window()));
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, text.at(0).toLatin1());
    QVERIFY(grid->isEditing());
    QTRY_VERIFY(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()));
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// The grid's lines (header left out) as "number|size|name|price|disc|qty|sum".
QStringList gridLines(const Grid *grid)
{
    QStringList out;
    for (int r = 1; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= 7; ++c)
            cells << grid->textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// Picks the list entry whose text starts with the text, then OK by Enter.
void pickInList(QDialog &dialog, const QString &start)
{
    auto *list = dialog.findChild<QListWidget *>();
    QVERIFY(list);
    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().trimmed().startsWith(start))
            row = i;
    }
    QVERIFY2(row >= 0, qPrintable(start + u" not in "_s + rowTexts(list).join(u", "_s)));
    list->setCurrentRow(row);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
}

// A function key pressed in the order window, back in front after its dialogs.
void pressKey(frmOrders &window, QWidget *where, Qt::Key key)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    where->setFocus();
    QTest::keyClick(where, key);
}

bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

} // namespace

void tst_OrderEntryE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_OrderEntryE2E::init()
{
    m_seams = startClient(m_server, QDir::tempPath());
    gCheckStreets = true;
    RegisterRegisterWindows();
    RegisterOrderWindows();
    QVERIFY(logInToDemo(u"ORD"_s));
}

void tst_OrderEntryE2E::cleanup()
{
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    unregisterAllWindows();
    m_seams.reset();
}

double tst_OrderEntryE2E::customerKey(const QString &telephone)
{
    QListWidget list;
    if (FillListBox(u"CUST"_s, list, telephone) != Exchange::Answered || list.count() != 1)
        return 0;
    return list.item(0)->data(Qt::UserRole).toDouble();
}

void tst_OrderEntryE2E::act(const QString &window, std::function<void(QDialog &)> action)
{
    ::act(*m_seams->modal, window, ready, std::move(action));
}

void tst_OrderEntryE2E::takeOrder(double customer, std::function<void(frmOrders &)> action)
{
    SelectedCustKey = customer;
    bool ran = false;
    act(u"frmOrders"_s, [&](QDialog &dialog) {
        auto &window = static_cast<frmOrders &>(dialog);
        // The window gets its focus back when the transport window closes.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        action(window);
        ran = true;
    });
    QVERIFY(openWindow(u"frmOrders"_s));
    QVERIFY(ran);
}

void tst_OrderEntryE2E::fromTheMainMenuToTheShop()
{
    double sentKey = 0; // the key the order window got for the order it sent
    // F2 in the main menu, the telephone number, Enter, Enter on the customer, a pizza, F8.
    unregisterAllWindows();
    RegisterAllWindows();
    ScriptedMessages &messages = *m_seams->messages;
    QStringList found;
    bool searchCleared = false;
    act(u"frmCustSrch"_s, [&](QDialog &search) {
        auto *field = child<QLineEdit>(search, "txtSrch");
        QTest::keyClicks(field, u"90011223"_s);
        QTest::keyClick(field, Qt::Key_Return);
        auto *list = child<QListWidget>(search, "lstList");
        QTRY_COMPARE(list->count(), 1);
        found = rowTexts(list);
        act(u"frmOrders"_s, [&](QDialog &dialog) {
            auto &w = static_cast<frmOrders &>(dialog);
            act(u"frmXSelSize"_s, [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Return); });
            act(u"frmXSelMercCh"_s, [&](QDialog &d) {
                act(u"frmXSelMercCh"_s, [](QDialog &d2) { pickInList(d2, u"Tynn"_s); });
                pickInList(d, u"Ananas"_s);
            });
            typeInGrid(w.fgMerc, u"5"_s);
            QTRY_COMPARE(w.fgMerc->rows(), 5);
            messages.answers.enqueue(true);
            pressKey(w, w.fgMerc, Qt::Key_F8);
            QCOMPARE(messages.take(), QStringList{u"Send bestilling ?"_s});
            sentKey = w.order.SentOrderKey;
        });
        search.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&search));
        QTest::keyClick(list, Qt::Key_Return);
        searchCleared = field->text().isEmpty() && list->count() == 0;
        QVERIFY(press(search, "cmdCancel"));
    });
    {
        frmMainMenu menu;
        menu.show();
        menu.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QTest::keyClick(&menu, Qt::Key_F2);
        QCOMPARE(found.size(), 1);
        QVERIFY(found[0].startsWith(u"90011223"_s));
        QVERIFY(searchCleared);
        QVERIFY(sentKey > 0);
    }
    // Closing the menu logged out; log in again to read the order back.
    m_seams->endings.clear();
    m_seams->messages->take();
    QVERIFY(ServerLogin());

    // The order is MAJORSTUEN's, with its lines; the shop's own list comes with order follow-up.
    C_ORDERS order;
    QCOMPARE(order.GetRecord(sentKey), Record::Fetch::Fetched);
    QCOMPARE(order.DEPAKEY(), 2.0);
    QCOMPARE(order.TOTAMT(), 208.0); // Hawaii 159 at MAJORSTUEN's promotion, drive charge 49
    QStringList rows;
    int count = 0;
    QCOMPARE(GetRows(u"ORDELINES"_s, rows, QString::number(sentKey), count),
             Exchange::Answered);
    QCOMPARE(count, 3);
}

void tst_OrderEntryE2E::typedOrderIsStoredInGridOrder()
{
    double sentKey = 0; // the key the order window got for the order it sent
    const double ingrid = customerKey(u"90011223"_s);
    QVERIFY(ingrid > 0);
    ScriptedMessages &messages = *m_seams->messages;

    takeOrder(ingrid, [&](frmOrders &w) {
        // Her own department runs its promotion; the drive charge is on; the grid has the focus.
        QCOMPARE(w.cmbDepa->currentText(), u"MAJORSTUEN (Kampanje)"_s);
        QCOMPARE(w.lblCust->text().section(u"  "_s, 1), u"INGRID DAHL"_s);
        QVERIFY(w.chkDrivChg->isChecked());
        QVERIFY(!w.chkTakeout->isChecked());
        QCOMPARE(w.lblDrivChg->text(), u"49,00"_s);
        QCOMPARE(w.cmbPayType->currentText(), u"1-Kontant"_s);
        QCOMPARE(QApplication::focusWidget(), w.fgMerc);
        Grid *grid = w.fgMerc;
        QCOMPARE(grid->row(), 1);
        QCOMPARE(grid->col(), 1);

        // A Margherita, medium, with one choice of each list: three lines, choice 1 first.
        act(u"frmXSelSize"_s, [](QDialog &d) { pickInList(d, u"Medium"_s); });
        act(u"frmXSelMercCh"_s, [&](QDialog &d) {
            QCOMPARE(DlgChoiceList, short(1));
            act(u"frmXSelMercCh"_s, [](QDialog &d2) { pickInList(d2, u"Tynn bunn"_s); });
            pickInList(d, u"Ekstra ost"_s);
        });
        typeInGrid(grid, u"1"_s);
        QTRY_COMPARE(grid->rows(), 5);
        QCOMPARE(grid->row(), 1);
        QCOMPARE(grid->col(), 6);
        // Two of them.
        typeInGrid(grid, u"2"_s);
        QTRY_COMPARE(grid->row(), 2);
        QCOMPARE(grid->col(), 3); // a choice line is only read
        // Down to the entry line, a free text.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->row(), 4);
        QCOMPARE(grid->col(), 1);
        typeInGrid(grid, u"*"_s);
        QTRY_COMPARE(grid->col(), 3);
        typeInGrid(grid, u"Ring på"_s);
        QTRY_COMPARE(grid->row(), 5);
        QCOMPARE(grid->col(), 1);
        // A group name opens the merchandise picker of that group.
        act(u"frmSelMerc"_s, [](QDialog &d) { pickInList(d, u"20"_s); });
        typeInGrid(grid, u"ikke"_s); // the end of DRIKKE; the column holds five characters
        QTRY_COMPARE(grid->rows(), 7);
        // Enter on the quantity without typing goes to the entry line.
        QCOMPARE(grid->col(), 6);
        pressKey(w, grid, Qt::Key_Return);
        QCOMPARE(grid->row(), 6);
        QCOMPARE(grid->col(), 1);

        QCOMPARE(gridLines(grid),
                 (QStringList{u"1|M|Margherita|99|0|2|198"_s,
                              u"$1||Ekstra ost|0|0|0|0"_s,
                              u"$1||Tynn bunn|0|0|0|0"_s,
                              u"*||Ring på|0|0|0|0"_s,
                              u"20||Cola 0,5 l|39|0|1|39"_s,
                              u"||||||"_s}));
        QCOMPARE(w.lblMercTot->text(), u"237,00"_s);
        QCOMPARE(w.lblTotal->text(), u"286,00"_s);

        messages.answers.enqueue(true);
        pressKey(w, grid, Qt::Key_F8);
        QCOMPARE(messages.take(), QStringList{u"Send bestilling ?"_s});
        sentKey = w.order.SentOrderKey;
        QVERIFY(!w.isVisible());
    });

    QVERIFY(sentKey > 0);
    C_ORDERS order;
    QCOMPARE(order.GetRecord(sentKey), Record::Fetch::Fetched);
    QCOMPARE(order.CUSTKEY(), ingrid);
    QCOMPARE(order.DEPAKEY(), 2.0 /* MAJORSTUEN's key in the demo */);
    QCOMPARE(order.TOTAMT(), 286.0);
    QCOMPARE(order.DRIVCHG(), 49.0);
    QCOMPARE(order.PAYTYPE(), 1.0);
    QCOMPARE(order.USERID(), u"ORD"_s);
    QVERIFY(order.NUMBER() > 0);
    QCOMPARE(order.NEWDELADR(), u"F"_s);
    QCOMPARE(order.DEL_STREET(), u"SORGENFRIGATA"_s);

    // The lines come back in grid order, numbered from 1; marker lines carry no price.
    QStringList rows;
    int count = 0;
    QCOMPARE(GetRows(u"ORDELINES"_s, rows, QString::number(sentKey), count),
             Exchange::Answered);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].section(u'\u00B9', 1, 5), u"1¹M¹0¹2¹Margherita"_s);
    QCOMPARE(rows[1].section(u'\u00B9', 0, 5), u"-1¹$1¹¹0¹0¹Ekstra ost"_s);
    QCOMPARE(rows[2].section(u'\u00B9', 1, 5), u"$1¹¹0¹0¹Tynn bunn"_s);
    QCOMPARE(rows[3].section(u'\u00B9', 1, 5), u"*¹¹0¹0¹Ring på"_s);
    QCOMPARE(rows[4].section(u'\u00B9', 1, 5), u"20¹¹0¹1¹Cola 0,5 l"_s);
}

void tst_OrderEntryE2E::customerOnAccountAndCopiedOrder()
{
    double sentKey = 0; // the key the order window got for the order it sent
    const double company = customerKey(u"22998877"_s);
    QVERIFY(company > 0);
    ScriptedMessages &messages = *m_seams->messages;

    // First order: a large Pepperoni on account; a reference is required for it.
    takeOrder(company, [&](frmOrders &w) {
        QCOMPARE(w.cmbPayType->currentText(), u"3-Konto"_s);
        QCOMPARE(w.tdbnDiscount->value(), 10.0);
        act(u"frmXSelSize"_s, [](QDialog &d) { pickInList(d, u"Stor"_s); });
        act(u"frmXSelMercCh"_s, [&](QDialog &d) {
            act(u"frmXSelMercCh"_s, [](QDialog &d2) { pickInList(d2, u"Glutenfri"_s); });
            pickInList(d, u"Ananas"_s);
        });
        w.fgMerc->setFocus();
        typeInGrid(w.fgMerc, u"2"_s);
        QTRY_COMPARE(w.fgMerc->rows(), 5);
        w.txtDelRef->clear();
        pressKey(w, w.fgMerc, Qt::Key_F8);
        QCOMPARE(messages.take(), QStringList{u"Du må oppgi referanse"_s});
        QCOMPARE(QApplication::focusWidget(), w.txtDelRef);
        QTest::keyClicks(w.txtDelRef, u"ola"_s);
        messages.answers.enqueue(true);
        pressKey(w, w.txtDelRef, Qt::Key_F8);
        QCOMPARE(messages.take(), QStringList{u"Send bestilling ?"_s});
        sentKey = w.order.SentOrderKey;
        QVERIFY(!w.isVisible());
    });
    const double first = sentKey;
    QVERIFY(first > 0);
    C_CUST cust;
    QCOMPARE(cust.GetRecord(company), Record::Fetch::Fetched);
    QCOMPARE(cust.DEL_REFPER(), u"OLA"_s);

    // Second order: the previous one copied by F6 and F4, priced anew.
    takeOrder(company, [&](frmOrders &w) {
        act(u"frmLiPrevOrd"_s, [&](QDialog &d) {
            auto *list = d.findChild<QListWidget *>(u"lstList"_s);
            QVERIFY(list->count() >= 1);
            QCOMPARE(selectedKey(list), first);
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(list, Qt::Key_F4);
        });
        pressKey(w, w.fgMerc, Qt::Key_F6);
        QTRY_COMPARE(w.fgMerc->rows(), 5);
        QCOMPARE(gridLines(w.fgMerc).mid(0, 3),
                 (QStringList{u"2|S|Pepperoni|189|0|1|189"_s,
                              u"$1||Ananas|0|0|0|0"_s,
                              u"$1||Glutenfri bunn|0|0|0|0"_s}));
        // 189 less 10 % order discount, and the drive charge.
        QCOMPARE(w.lblDiscount->text(), u"18,90"_s);
        messages.answers.enqueue(true);
        pressKey(w, w.fgMerc, Qt::Key_F8);
        QCOMPARE(messages.take(), QStringList{u"Send bestilling ?"_s});
        sentKey = w.order.SentOrderKey;
    });
    QVERIFY(sentKey > first);
    C_ORDERS order;
    QCOMPARE(order.GetRecord(sentKey), Record::Fetch::Fetched);
    QCOMPARE(order.DEL_REFPER(), u"OLA"_s);
    QCOMPARE(order.PAYTYPE(), 3.0);
}

void tst_OrderEntryE2E::alternativeAddress()
{
    double sentKey = 0; // the key the order window got for the order it sent
    const double per = customerKey(u"22446688"_s);
    QVERIFY(per > 0);
    ScriptedMessages &messages = *m_seams->messages;
    takeOrder(per, [&](frmOrders &w) {
        // OK looks the typed street up first; the operator keeps it as typed.
        act(u"frmSelStreet"_s, [](QDialog &d) { QVERIFY(press(d, "cmdCancel")); });
        act(u"frmNewDelAdr"_s, [&](QDialog &d) {
            child<QLineEdit>(d, "txtDelName")->setText(u"kari hansen"_s);
            child<QLineEdit>(d, "txtDelStreet")->setText(u"tøyengata"_s);
            child<QLineEdit>(d, "txtDelHouseNo")->setText(u"12"_s);
            child<QLineEdit>(d, "txtDelPostCode")->setText(u"0190"_s);
            child<QLineEdit>(d, "txtDelCity")->setText(u"oslo"_s);
            child<QLineEdit>(d, "txtDelRemark1")->setText(u"bakdør"_s);
            QVERIFY(press(d, "cmdOK"));
        });
        pressKey(w, w.fgMerc, Qt::Key_F7);
        QCOMPARE(w.lblDelName->text(), u"KARI HANSEN"_s);
        QCOMPARE(w.lblDelAdr->text(), u"TØYENGATA  12"_s);
        QCOMPARE(w.lblDelRemark1->text(), u"BAKDØR"_s);
        w.fgMerc->setFocus();
        typeInGrid(w.fgMerc, u"22"_s);
        QTRY_COMPARE(w.fgMerc->rows(), 3);
        w.cmbDepa->setCurrentIndex(0);
        messages.answers.enqueue(true);
        pressKey(w, w.fgMerc, Qt::Key_F8);
        // 35 is below the minimum order of 150.
        QCOMPARE(messages.take(), QStringList{u"Varesum er lavere enn minimumsordre (150)"_s});
        QVERIFY(w.isVisible());
        QTest::mouseClick(w.chkTakeout, Qt::LeftButton);
        QVERIFY(!w.chkDrivChg->isChecked());
        pressKey(w, w.fgMerc, Qt::Key_F8);
        QCOMPARE(messages.take(), QStringList{u"Send bestilling ?"_s});
        sentKey = w.order.SentOrderKey;
    });
    C_ORDERS order;
    QCOMPARE(order.GetRecord(sentKey), Record::Fetch::Fetched);
    QCOMPARE(order.NEWDELADR(), u"T"_s);
    QCOMPARE(order.DEL_NAME(), u"KARI HANSEN"_s);
    QCOMPARE(order.DEL_STREET(), u"TØYENGATA"_s);
    QCOMPARE(order.DEL_REMARK1(), u"BAKDØR"_s);
    QCOMPARE(order.TAKEOUT(), u"T"_s);
    QCOMPARE(order.DRIVCHG(), 0.0);
}

void tst_OrderEntryE2E::centralShopGetsItsCopy()
{
    // GRØNLAND is marked for a printed copy on its receipt printer port (lpt1, the default).
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(u"dev"_s));
    QFile port(folder.filePath(u"dev/lp0"_s));
    QVERIFY(port.open(QIODevice::WriteOnly));
    port.close();
    setPortDeviceFolder(folder.filePath(u"dev"_s));
    gAppPath = folder.path() + u'/';

    const double anne = customerKey(u"48151623"_s);
    QVERIFY(anne > 0);
    ScriptedMessages &messages = *m_seams->messages;
    takeOrder(anne, [&](frmOrders &w) {
        QCOMPARE(w.cmbDepa->currentText(), u"GRØNLAND"_s);
        act(u"frmXSelSize"_s, [](QDialog &d) { pickInList(d, u"Stor"_s); });
        act(u"frmXSelMercCh"_s, [&](QDialog &d) {
            act(u"frmXSelMercCh"_s, [](QDialog &d2) { pickInList(d2, u"Uten"_s); });
            pickInList(d, u"Jalape"_s);
        });
        typeInGrid(w.fgMerc, u"4"_s);
        QTRY_COMPARE(w.fgMerc->rows(), 5);
        messages.answers.enqueue(true);
        pressKey(w, w.fgMerc, Qt::Key_F8);
        QCOMPARE(messages.take(), QStringList{u"Send bestilling ?"_s});
    });
    setPortDeviceFolder({});

    QFile receipt(folder.filePath(u"PRINT.TXT"_s));
    QVERIFY(receipt.open(QIODevice::ReadOnly));
    const QByteArray bytes = receipt.readAll();
    QVERIFY(bytes.startsWith('\x0f'));
    QVERIFY(bytes.contains("Kebabpizza"));
    QVERIFY(bytes.contains("Jalape"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(m_seams->launcher->starts.size(), 1);
    QCOMPARE(m_seams->launcher->starts[0].program, u"cp"_s);
    QCOMPARE(m_seams->launcher->starts[0].arguments.last(), folder.filePath(u"dev/lp0"_s));
}

QTEST_MAIN(tst_OrderEntryE2E)
#include "tst_OrderEntryE2E.moc"
