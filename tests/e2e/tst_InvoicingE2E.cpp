#include "app/ServerLogin.h"
#include "app/Startup.h"
#include "app/frmMainMenu.h"
#include "controls/DateBox.h"
#include "controls/NumberBox.h"
#include "dialogs/RegisterDialog.h"
#include "dialogs/ListFilling.h"
#include "records/C_ORDELIN.h"
#include "records/C_ORDERS.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The back office's invoicing against the real brx-server with its demo company: the account
// customer's settled orders invoiced in two runs from the main menu, the first invoice credited,
// the second paid to the last krone, and a payment above the rest stopped before it reaches the
// server.
class tst_InvoicingE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void invoiceCreditAndPay();

private:
    void act(const QString &window, std::function<void(QDialog &)> action);
    // Runs the invoices from the main menu with the server's date in both boxes, and returns the
    // number of the one invoice the server says it made; empty when it said anything else.
    QString runInvoices(frmMainMenu &menu);
    // The payments the server has been asked to save, by its request log.
    qsizetype savedPayments() const;

    ServerProcess m_server;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSeams> m_seams;
};

namespace {

bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

// Presses the key where the focus is, in the window made active first, as the window manager
// brings it back after the transport window.
void pressKey(QWidget &window, Qt::Key key)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, key);
}

void trigger(frmMainMenu &menu, const char *entry)
{
    auto *action = menu.findChild<QAction *>(QString::fromLatin1(entry));
    QVERIFY2(action && action->isEnabled(), entry);
    action->trigger();
}

double customerKey(const QString &telephone)
{
    QListWidget list;
    if (FillListBox(u"CUST"_s, list, telephone) != Exchange::Answered || list.count() != 1)
        return 0;
    return list.item(0)->data(Qt::UserRole).toDouble();
}

double departmentKey(const QString &name)
{
    QListWidget list;
    if (FillListBox(u"DEPA"_s, list, QString()) != Exchange::Answered)
        return 0;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->text().contains(name))
            return list.item(i)->data(Qt::UserRole).toDouble();
    }
    return 0;
}

// An order on account, fetched at the shop: one pizza line of the amount.
bool saveOrder(double customer, double department, double total)
{
    C_ORDERS order;
    order.CUSTKEY(customer);
    order.DEPAKEY(department);
    order.DEL_STREET(u"KARL JOHANS GATE"_s);
    order.DEL_HOUSENO(u"10"_s);
    order.NEWDELADR(u"F"_s);
    order.TAKEOUT(u"T"_s);
    order.PAYTYPE(3);
    order.MERCAMT_F(total);
    order.TOTAMT(total);
    order.CANCELED(u"F"_s);
    if (order.Update() != Exchange::Answered || order.NUMKEY() == 0)
        return false;
    C_ORDELIN line;
    line.LINENO(1);
    line.ORDEKEY(order.NUMKEY());
    line.MERCID(u"1"_s);
    line.SIZE(u"S"_s);
    line.NAME(u"MARGHERITA"_s);
    line.QTY(1);
    line.LINETOT(total);
    return line.Update() == Exchange::Answered;
}

// The shop's settlement takes its fetched orders; only settled orders are invoiced.
bool settle(double department)
{
    return GetValue(u"DEPAZ"_s, QString::number(department)) == Exchange::Answered
           && answerMessage().isEmpty() && answerValue1().toDouble() > 0;
}

} // namespace

void tst_InvoicingE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_InvoicingE2E::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_seams = startClient(m_server, m_folder->path());
    // The server's clock stands at 17 May 2024; the local machine's is a day later.
    m_seams->clock->current = QDateTime(QDate(2024, 5, 18), QTime(9, 0));
    QVERIFY(logInToDemo(u"ADM"_s));
}

void tst_InvoicingE2E::cleanup()
{
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    unregisterAllWindows();
    m_seams.reset();
    m_folder.reset();
}

void tst_InvoicingE2E::act(const QString &window, std::function<void(QDialog &)> action)
{
    ::act(*m_seams->modal, window, ready, std::move(action));
}

QString tst_InvoicingE2E::runInvoices(frmMainMenu &menu)
{
    bool ran = false;
    act(u"frmInvoGen"_s, [&](QDialog &d) {
        QCOMPARE(child<DateBox>(d, "tdbdTo")->value(), QDate(2024, 5, 17));
        QCOMPARE(child<DateBox>(d, "tdbdInvo")->value(), QDate(2024, 5, 17));
        pressKey(d, Qt::Key_F12);
        ran = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    trigger(menu, "mnuInvoGen");
    if (!ran)
        return {};
    const QStringList told = m_seams->messages->take();
    static const QRegularExpression made(u"^1 faktura laget, nr (\\d+)\\.$"_s);
    const QRegularExpressionMatch match = made.match(told.value(0));
    if (told.size() != 1 || !match.hasMatch()) {
        qWarning("told: %s", qPrintable(told.join(u" | ")));
        return {};
    }
    return match.captured(1);
}

qsizetype tst_InvoicingE2E::savedPayments() const
{
    return m_server.log().count("1000 ADM 5 INVOPAYSAVE");
}

void tst_InvoicingE2E::invoiceCreditAndPay()
{
    RegisterAllWindows();
    const double customer = customerKey(u"22998877"_s); // BYGG OG ANLEGG AS, on account
    const double sentrum = departmentKey(u"SENTRUM"_s);
    QVERIFY(customer > 0 && sentrum > 0);
    frmMainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));

    // Two orders with øre on the first invoice, one on the second; each invoice gets the
    // customer's fee of 35 kroner.
    QVERIFY(saveOrder(customer, sentrum, 389));
    QVERIFY(saveOrder(customer, sentrum, 120.5));
    QVERIFY(settle(sentrum));
    const QString first = runInvoices(menu);
    QVERIFY(!first.isEmpty());
    QVERIFY(saveOrder(customer, sentrum, 250));
    QVERIFY(settle(sentrum));
    const QString second = runInvoices(menu);
    QCOMPARE(second.toInt(), first.toInt() + 1);

    // The menu offers credit notes to two other companies only; the window is opened by name.
    bool credited = false;
    act(u"frmCreaCred"_s, [&](QDialog &d) {
        typeOver(child<NumberBox>(d, "tdbnInvoNo"), first);
        pressKey(d, Qt::Key_Return);
        QCOMPARE(child<QLabel>(d, "lblCust")->text(), u"BYGG OG ANLEGG AS"_s);
        QCOMPARE(child<QLabel>(d, "lblAmount")->text(), u"544,5"_s);
        QCOMPARE(child<DateBox>(d, "tdbdCredDat")->value(), QDate(2024, 5, 17));
        // Nothing is paid on it, so no question; the server's answer names the credit note.
        m_seams->messages->expect(u"Kreditnota nr "_s + QString::number(second.toInt() + 1)
                                  + u" er laget."_s);
        pressKey(d, Qt::Key_F12);
        credited = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    QVERIFY(openWindow(u"frmCreaCred"_s));
    QVERIFY(credited);

    bool paid = false;
    act(u"frmRegPay"_s, [&](QDialog &d) {
        auto *invoice = child<NumberBox>(d, "tdbnInvoNum");
        auto *amount = child<NumberBox>(d, "tdbnPayed");
        // The credited invoice takes no payment: the server says why, the window stays.
        m_seams->messages->expect(u"Faktura nr "_s + first
                                  + u" er allerede kreditert (kreditnota nr "_s
                                  + QString::number(second.toInt() + 1) + u")."_s);
        typeOver(invoice, first);
        pressKey(d, Qt::Key_Return);
        QVERIFY(!amount->isEnabled());

        typeOver(invoice, second);
        pressKey(d, Qt::Key_Return);
        QCOMPARE(child<QLabel>(d, "lblCustName")->text(), u"BYGG OG ANLEGG AS"_s);
        QCOMPARE(child<QLabel>(d, "lblInvoAmt")->text(), u"285"_s);
        QCOMPARE(child<QLabel>(d, "lblPayed")->text(), u"0"_s);
        QCOMPARE(child<QLabel>(d, "lblRest")->text(), u"285"_s);
        QCOMPARE(amount->value(), 285.0);

        // One krone more is stopped here; had it gone out, the server's refusal would show.
        m_seams->messages->expect(u"Du kan ikke innbetale mer en restbeløp"_s);
        typeOver(amount, u"286"_s);
        pressKey(d, Qt::Key_Return);
        QVERIFY(amount->isEnabled());

        // Exactly the rest is saved; the window is ready for the next invoice, with the local
        // date still in the payment date.
        typeOver(amount, u"285"_s);
        pressKey(d, Qt::Key_Return);
        QVERIFY(!amount->isEnabled());
        QCOMPARE(invoice->value(), 0.0);
        QCOMPARE(child<DateBox>(d, "tdbdPayDate")->value(), QDate(2024, 5, 18));
        QTRY_COMPARE(savedPayments(), 1);

        // Nothing is left to pay on it.
        m_seams->messages->expect(u"Faktura nr "_s + second + u" er betalt."_s);
        typeOver(invoice, second);
        pressKey(d, Qt::Key_Return);
        QVERIFY(!amount->isEnabled());
        pressKey(d, Qt::Key_Escape);
        paid = !d.isVisible();
    });
    trigger(menu, "mnuRegPay");
    QVERIFY(paid);
    QCOMPARE(savedPayments(), 1);
    menu.hide();
}

QTEST_MAIN(tst_InvoicingE2E)
#include "tst_InvoicingE2E.moc"
