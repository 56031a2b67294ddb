/*
 * Runs one end-to-end test of the client against a server started with a TLS certificate and key.
 * initTestCase makes the certificates and starts the server once for all tests. init points the
 * client at an https address on the server's port and names the CA file it trusts. The test then
 * logs in through the login window, takes an order in the order window, and reads that order back
 * from the server. The act helper ties an action to a window name and the ready check, so each
 * scripted window is driven once it has opened.
 */
#include "app/frmLogin.h"
#include "controls/Grid.h"
#include "dialogs/RegisterDialog.h"
#include "dialogs/ListFilling.h"
#include "orders/OrderWindows.h"
#include "orders/frmOrders.h"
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
#include "TestCertificates.h"
#include "WidgetHelpers.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSslSocket>
#include <QTest>

using namespace Qt::StringLiterals;

// The client against the real brx-server over TLS, with the server's certificate from a private
// authority that the client trusts through its cafile setting: the login window, an order taken
// in the order window, and the order read back.
class tst_TlsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logInAndTakeAnOrder();

private:
    void act(const QString &window, std::function<void(QDialog &)> action);

    TestCertificates m_certificates;
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

// A window counts as ready once its first activation is done; every window that act waits for is
// cast to RegisterDialog here.
bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

// Types the text into the grid's current cell and commits it with Enter, as a person does: the
// first key opens the editor, which then has the focus.
void typeInGrid(Grid *grid, const QString &text)
{
    // Keys need an active window, and the grid must already hold the focus so that the first key
    // reaches it and opens the editor.
    grid->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid->window()));
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, text.at(0).toLatin1());
    // Waits until the focus has moved to a widget inside the grid, which is the editor opened by
    // the first key; the rest of the text and Enter go there.
    QTRY_VERIFY(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()));
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// Takes the first row whose trimmed text starts with start and confirms it with Return; when no
// row matches, the failure lists every row's text.
void pickInList(QDialog &dialog, const QString &start)
{
    auto *list = dialog.findChild<QListWidget *>();
    QVERIFY(list);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().trimmed().startsWith(start)) {
            list->setCurrentRow(i);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            return;
        }
    }
    QFAIL(qPrintable(start + u" not in "_s + rowTexts(list).join(u", "_s)));
}

} // namespace

void tst_TlsE2E::initTestCase()
{
    // Checked first, so that without TLS support the run stops with the reason instead of failing
    // later on the https connection.
    QVERIFY2(QSslSocket::supportsSsl(), "Qt's TLS plug-in (libqt6network6) or libssl3 missing");
    QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
    // The demo arguments plus the certificate and key files made just above.
    m_server = std::make_unique<ServerProcess>(ServerProcess::demoArguments()
                                               + QStringList{u"--tls-cert"_s,
                                                             m_certificates.serverCertFile(),
                                                             u"--tls-key"_s,
                                                             m_certificates.serverKeyFile()});
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

void tst_TlsE2E::init()
{
    m_seams = startClient(*m_server, QDir::tempPath());
    gCheckStreets = true;
    gServerHost = u"https://localhost:"_s + QString::number(m_server->port());
    gServerCaFile = m_certificates.caFile();
    RegisterRegisterWindows();
    RegisterOrderWindows();
}

void tst_TlsE2E::cleanup()
{
    // Fails when the modal seams met a window that no action was set up for; the windows are
    // unregistered and the seams dropped in either case.
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    unregisterAllWindows();
    m_seams.reset();
}

void tst_TlsE2E::act(const QString &window, std::function<void(QDialog &)> action)
{
    ::act(*m_seams->modal, window, ready, std::move(action));
}

void tst_TlsE2E::logInAndTakeAnOrder()
{
    // Stays 0 unless the order window's action ran, so the check below that it is above 0 also
    // proves the send happened.
    double sentKey = 0; // the key the order window got for the order it sent
    {
        // Scoped so that the login window is destroyed after OK; gLoggedIn and a 32-character
        // gLoginRef show that the login went through.
        frmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QTest::keyClicks(login.findChild<QLineEdit *>(u"txtCompID"_s), u"1000"_s);
        QTest::keyClicks(login.findChild<QLineEdit *>(u"txtUserID"_s), u"ORD"_s);
        QTest::keyClicks(login.findChild<QLineEdit *>(u"txtPW"_s), u"ORD"_s);
        QVERIFY(press(login, "cmdOK"));
    }
    QVERIFY(gLoggedIn);
    QCOMPARE(gLoginRef.size(), 32);

    // The phone number must find exactly one customer; its key, taken from UserRole, is what the
    // saved order's CUSTKEY is later compared with.
    QListWidget customers;
    QCOMPARE(FillListBox(u"CUST"_s, customers, u"90011223"_s), Exchange::Answered);
    QCOMPARE(customers.count(), 1);
    SelectedCustKey = customers.item(0)->data(Qt::UserRole).toDouble();

    ScriptedMessages &messages = *m_seams->messages;
    bool sent = false;
    // The actions for the size and choice windows are set up inside the order window's action,
    // before the grid input that opens those windows.
    act(u"frmOrders"_s, [&](QDialog &dialog) {
        auto &w = static_cast<frmOrders &>(dialog);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Grid *grid = w.fgMerc;
        QCOMPARE(QApplication::focusWidget(), grid);
        // Margheritas, medium, with their two choices.
        act(u"frmXSelSize"_s, [](QDialog &d) { pickInList(d, u"Medium"_s); });
        // The second choice window's action is set up from inside the first one's action, before
        // its pick, so that it applies to the choice window that opens next.
        act(u"frmXSelMercCh"_s, [&](QDialog &d) {
            act(u"frmXSelMercCh"_s, [](QDialog &d2) { pickInList(d2, u"Tynn bunn"_s); });
            pickInList(d, u"Ekstra ost"_s);
        });
        // Item 1, then two of them: above the minimum order.
        typeInGrid(grid, u"1"_s);
        // After item 1 the grid has 5 rows and the current column is 6, where "2" is typed as the
        // count; 247,00 is two at 99 plus the drive charge of 49.
        QTRY_COMPARE(grid->rows(), 5);
        QCOMPARE(grid->col(), 6);
        typeInGrid(grid, u"2"_s);
        QTRY_COMPARE(w.lblTotal->text(), u"247,00"_s);
        // The queued true answers the "Send bestilling ?" question that F8 raises; take() then
        // shows that exactly this one question was asked.
        messages.answers.enqueue(true);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F8);
        QCOMPARE(messages.take(), QStringList{u"Send bestilling ?"_s});
        // Both are read inside the action: sent is true only when the window has hidden itself
        // after the send.
        sentKey = w.order.SentOrderKey;
        sent = !w.isVisible();
    });
    // The actions above run while the window is open, so sent and sentKey are only set once
    // openWindow returns.
    QVERIFY(openWindow(u"frmOrders"_s));
    QVERIFY(sent);

    QVERIFY(sentKey > 0);
    // Reads the order back by its key and checks the customer, the total of 247 and the user ORD.
    C_ORDERS order;
    QCOMPARE(order.GetRecord(sentKey), Record::Fetch::Fetched);
    QCOMPARE(order.CUSTKEY(), SelectedCustKey);
    QCOMPARE(order.TOTAMT(), 247.0); // two Margheritas at 99 and the drive charge 49
    QCOMPARE(order.USERID(), u"ORD"_s);
}

QTEST_MAIN(tst_TlsE2E)
#include "tst_TlsE2E.moc"
