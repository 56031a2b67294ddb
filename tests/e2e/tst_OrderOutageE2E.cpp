#include "controls/Grid.h"
#include "dialogs/ListFilling.h"
#include "dialogs/RegisterDialog.h"
#include "orders/OrderRecoveryPrompt.h"
#include "orders/OrderWindows.h"
#include "orders/frmOrders.h"
#include "records/C_ORDERS.h"
#include "registers/RegisterWindows.h"
#include "server/GenericCalls.h"
#include "server/TransportSettings.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include "CuttableProxy.h"
#include "LiveClient.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Orders sent to the real brx-server through a proxy that fails the way networks do: the
// connection refused before the request, the answer lost after the server did the work, the
// network back while the connection-problem window waits. Whatever happens, the order stays on
// screen until it is with its shop, and the shop gets it once, whole.
class tst_OrderOutageE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sentOnceWhateverWasLost_data();
    void sentOnceWhateverWasLost();
    void networkBackDuringTheProblemWindow();
    void killedProgramsOrderIsSentOnce();

private:
    QStringList customerOrders();
    void takeOrder(std::function<void(frmOrders &)> action);

    ServerProcess m_server;
    std::unique_ptr<CuttableProxy> m_proxy;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSeams> m_seams;
    double m_customer = 0;
};

namespace {

const QString kNotSent
    = u"Bestillingen er ikke sendt. Prøv igjen (F8) når forbindelsen er tilbake."_s;
const QString kAsk = u"Send bestilling ?"_s;

bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

void typeInGrid(Grid *grid, const QString &text)
{
    grid->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid->window()));
    QTest::keyClick(grid, text.at(0).toLatin1());
    QTRY_VERIFY(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()));
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

void pressF8(frmOrders &window)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.fgMerc->setFocus();
    QTest::keyClick(window.fgMerc, Qt::Key_F8);
}

// Four cola (above the minimum order) and a free-text line: no size or choice dialogs on the way.
void typeTheOrder(frmOrders &w)
{
    typeInGrid(w.fgMerc, u"20"_s);
    QTRY_COMPARE(w.fgMerc->col(), 6);
    typeInGrid(w.fgMerc, u"4"_s);
    QTRY_COMPARE(w.fgMerc->col(), 1);
    typeInGrid(w.fgMerc, u"*"_s);
    QTRY_COMPARE(w.fgMerc->col(), 3);
    typeInGrid(w.fgMerc, u"Ring på"_s);
    QTRY_COMPARE(w.fgMerc->rows(), 4);
}

} // namespace

void tst_OrderOutageE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_OrderOutageE2E::init()
{
    m_seams.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    m_seams = startClient(m_server, m_folder->path());
    m_proxy = std::make_unique<CuttableProxy>(m_server.port());
    gServerHost = m_proxy->address();
    // The pauses between connects and the answer limit shortened; their rules stay.
    TransportTimings &t = transportTimings();
    t.retryShortMs = 20;
    t.retryLongMs = 40;
    t.answerMs = 1500;
    RegisterRegisterWindows();
    RegisterOrderWindows();
    QVERIFY(logInToDemo(u"ORD"_s));
    QListWidget list;
    QCOMPARE(FillListBox(u"CUST"_s, list, u"90011223"_s), Exchange::Answered);
    QCOMPARE(list.count(), 1);
    m_customer = list.item(0)->data(Qt::UserRole).toDouble();
    QVERIFY(m_customer > 0);
}

void tst_OrderOutageE2E::cleanup()
{
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    transportTimings() = TransportTimings();
    unregisterAllWindows();
    m_seams.reset();
    m_proxy.reset();
}

// The customer's orders as the previous-orders window lists them.
QStringList tst_OrderOutageE2E::customerOrders()
{
    QListWidget list;
    if (FillListBox(u"PREVORD"_s, list, QString::number(m_customer)) != Exchange::Answered)
        return {u"no answer"_s};
    QStringList rows;
    for (int i = 0; i < list.count(); ++i)
        rows << list.item(i)->text();
    return rows;
}

void tst_OrderOutageE2E::takeOrder(std::function<void(frmOrders &)> action)
{
    SelectedCustKey = m_customer;
    bool ran = false;
    act(*m_seams->modal, u"frmOrders"_s, ready, [&](QDialog &dialog) {
        auto &window = static_cast<frmOrders &>(dialog);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        action(window);
        ran = true;
    });
    QVERIFY(openWindow(u"frmOrders"_s));
    QVERIFY(ran);
}

void tst_OrderOutageE2E::sentOnceWhateverWasLost_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("connection refused, Avbryt") << u"refused"_s;
    QTest::newRow("answer of the order save lost") << u"order"_s;
    QTest::newRow("answer of a line lost") << u"line"_s;
    QTest::newRow("answer of the hand-over lost") << u"handover"_s;
}

void tst_OrderOutageE2E::sentOnceWhateverWasLost()
{
    QFETCH(QString, failure);
    ScriptedMessages &messages = *m_seams->messages;
    const QStringList before = customerOrders();
    int windows = 0;
    m_seams->modal->on(u"frmNoConnect"_s, [&](QDialog &d) {
        // The first two pass by themselves; Avbryt shows at the third.
        if (++windows == 3)
            QVERIFY(press(d, "cmdEnd"));
    });
    bool lost = false;
    m_proxy->onRequest = [&](const QByteArray &request) {
        const bool save = request.contains("<c>7</c>");
        bool match = false;
        if (failure == u"order")
            match = request.contains("SENDID");
        else if (failure == u"line")
            match = save && request.contains("<g>ORDELIN</g>");
        else if (failure == u"handover")
            match = save && request.contains("<g>ORDERS</g>") && !request.contains("<h>0</h>");
        const bool lose = match && !lost;
        lost = lost || lose;
        m_proxy->setMode(lose ? CuttableProxy::Mode::LoseAnswers : CuttableProxy::Mode::Pass);
    };
    QString firstId;
    double sentKey = 0;
    takeOrder([&](frmOrders &w) {
        typeTheOrder(w);
        firstId = w.order.SendID;
        QVERIFY(!firstId.isEmpty());
        if (failure == u"refused")
            m_proxy->cut();
        messages.answers.enqueue(true);
        pressF8(w);
        const QStringList said = messages.take();
        QCOMPARE(said.join(u" | "_s), (QStringList{kAsk, kNotSent}).join(u" | "_s));
        QVERIFY(m_seams->endings.isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(w.order.SendID, firstId);
        QCOMPARE(w.fgMerc->rows(), 4);
        QVERIFY(failure == u"refused" ? windows == 3 : lost);

        // The network is back: the same order, sent again, reaches its shop.
        QVERIFY(m_proxy->restore());
        messages.answers.enqueue(true);
        pressF8(w);
        QCOMPARE(messages.take(), QStringList{kAsk});
        QVERIFY(!w.isVisible());
        sentKey = w.order.SentOrderKey;
    });

    QVERIFY(sentKey > 0);
    QCOMPARE(customerOrders().size(), before.size() + 1);
    C_ORDERS order;
    QCOMPARE(order.GetRecord(sentKey), Record::Fetch::Fetched);
    QVERIFY(order.DEPAKEY() > 0);
    QCOMPARE(order.TOTAMT(), 205.0); // four cola at 39 and the drive charge of 49
    QStringList lines;
    int count = 0;
    QCOMPARE(GetRows(u"ORDELINES"_s, lines, QString::number(sentKey), count), Exchange::Answered);
    QCOMPARE(lines.size(), 2);
}

void tst_OrderOutageE2E::networkBackDuringTheProblemWindow()
{
    ScriptedMessages &messages = *m_seams->messages;
    const QStringList before = customerOrders();
    int windows = 0;
    m_seams->modal->on(u"frmNoConnect"_s, [&](QDialog &) {
        // Nobody presses anything: the network comes back while the window waits.
        if (++windows == 1)
            QVERIFY(m_proxy->restore());
    });
    double sentKey = 0;
    takeOrder([&](frmOrders &w) {
        typeTheOrder(w);
        m_proxy->cut();
        messages.answers.enqueue(true);
        pressF8(w);
        QCOMPARE(messages.take(), QStringList{kAsk});
        QVERIFY(!w.isVisible());
        sentKey = w.order.SentOrderKey;
    });
    QCOMPARE(windows, 1);
    QVERIFY(sentKey > 0);
    QCOMPARE(customerOrders().size(), before.size() + 1);
}

void tst_OrderOutageE2E::killedProgramsOrderIsSentOnce()
{
    // The program died after the order save went out and before its answer came: the server
    // holds an order without lines or shop, and the recovery file holds the order.
    ScriptedMessages &messages = *m_seams->messages;
    const QStringList before = customerOrders();
    OrderValue kept;
    bool lost = false;
    m_proxy->onRequest = [&](const QByteArray &request) {
        const bool lose = !lost && request.contains("SENDID");
        lost = lost || lose;
        m_proxy->setMode(lose ? CuttableProxy::Mode::LoseAnswers : CuttableProxy::Mode::Pass);
    };
    takeOrder([&](frmOrders &w) {
        typeTheOrder(w);
        messages.answers.enqueue(true);
        pressF8(w);
        QCOMPARE(messages.take(), (QStringList{kAsk, kNotSent}));
        kept = w.order;
        // The window goes away as a killed program's would: without being cancelled.
        ReleaseOrders();
        w.hide();
        w.done(QDialog::Rejected);
    });
    QVERIFY(lost);
    QVERIFY(!kept.SendID.isEmpty());
    // A new start: the recovery file is offered when order taking opens, and sent once.
    ReleaseOrders();
    RecoveredOrder.reset();
    messages.answers.enqueue(true); // hent den fram
    double sentKey = 0;
    act(*m_seams->modal, u"frmOrders"_s, ready, [&](QDialog &dialog) {
        auto &w = static_cast<frmOrders &>(dialog);
        QCOMPARE(w.order.SendID, kept.SendID);
        QCOMPARE(w.fgMerc->rows(), 4);
        messages.answers.enqueue(true);
        pressF8(w);
        sentKey = w.order.SentOrderKey;
    });
    m_seams->modal->on(u"frmCustSrch"_s, [](QDialog &d) { d.reject(); });
    SearchPurpose = 3001;
    OfferUnsentOrders();
    QStringList shown = messages.take();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].startsWith(u"Det finnes en bestilling som ikke ble sendt (kunde "_s));
    QCOMPARE(shown[1], kAsk);
    QVERIFY(sentKey > 0);
    QCOMPARE(customerOrders().size(), before.size() + 1);
    QStringList lines;
    int count = 0;
    QCOMPARE(GetRows(u"ORDELINES"_s, lines, QString::number(sentKey), count), Exchange::Answered);
    QCOMPARE(lines.size(), 2);
    // Sent: nothing is offered any more.
    OfferUnsentOrders();
    QCOMPARE(messages.take(), QStringList());
}

QTEST_MAIN(tst_OrderOutageE2E)
#include "tst_OrderOutageE2E.moc"
