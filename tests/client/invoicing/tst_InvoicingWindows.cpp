/*
 * Tests that the three invoicing windows open correctly from the main menu's window registry, each
 * run against a fresh scripted server. `init` and `cleanup` bracket every data row, so each row
 * starts with a new fixture and an empty registry. Each test queues the server's answers first,
 * then hangs its checks on the window by name, and only then calls `openWindow`. The checks
 * therefore run while the modal window is up, and the `acted` flag proves that they ran at all.
 * Afterwards the server's log of requests shows what the window asked for.
 */
#include "InvoicingFixture.h"

#include "invoicing/InvoicingWindows.h"
#include "state/WindowRegistry.h"

using namespace Qt::StringLiterals;

// The three invoicing windows as the main menu opens them by name: caption, form, controls and
// their first state, the input boxes' formats and ranges, the dates they start with, centring,
// buttons that Tab passes by; and the windows that cannot start without the server's date.
class tst_InvoicingWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opening_data();
    void opening();
    void openingWithoutServerDate_data();
    void openingWithoutServerDate();
    void serverDateNotADate_data();
    void serverDateNotADate();

private:
    // Rebuilt for every data row, so queued answers and logged requests never carry over from one
    // row to the next.
    std::unique_ptr<RegisterFixture> m_fx;
};

void tst_InvoicingWindows::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    RegisterInvoicingWindows();
    // Any window name that the registry cannot open fails the test with that name, instead of
    // passing quietly with nothing shown.
    setMissingWindowHandler([](const QString &name) { QFAIL(qPrintable(name)); });
}

void tst_InvoicingWindows::cleanup()
{
    m_fx.reset();
    setMissingWindowHandler({});
    // Clears the registry and the handler that `init` set up, so the next row's
    // `RegisterInvoicingWindows` call starts from nothing.
    unregisterAllWindows();
}

void tst_InvoicingWindows::opening_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("form");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<QByteArray>>("requests");

    // Suffixes added to a box's name to form one line of `boxSettings`; for example, "tdbnInvoNo"
    // plus this string gives "tdbnInvoNo ####### ######0 0-9999999 spin off".
    const QString invoiceNumber = u" ####### ######0 0-9999999 spin off"_s;
    const QString date = u" dd.mm.yyyy dd.mm.yyyy mode 1 spin off"_s;
    QTest::newRow("invoice generation")
        << u"frmInvoGen"_s << u"Fakturagenerering"_s
        << QStringList{u"T.o.m. ordredato: tdbdTo"_s, u"Fakturadato: tdbdInvo"_s}
        << QStringList{u"tdbdTo on [30.11.2026]"_s,
                       u"tdbdInvo on [30.11.2026]"_s,
                       u"cmdOK on [OK (F12)]"_s,
                       u"cmdCancel on [Avbryt]"_s}
        << QStringList{u"tdbdTo"_s + date, u"tdbdInvo"_s + date} << u"tdbdTo"_s
        << QList<QByteArray>{kDateRequest};
    // The credit note opens in its search stage: the credit date and OK exist but are hidden,
    // their caption is shown in parentheses, and Enter is bound to Søk.
    QTest::newRow("credit note")
        << u"frmCreaCred"_s << u"Lag kreditnota"_s
        << QStringList{u"Hvilken faktura skal krediteres: tdbnInvoNo cmdSrch cmdCancelSrch"_s,
                       u"Kunde: lblCust"_s,
                       u"Beløp: lblAmount"_s,
                       u"Betalt: lblPayed"_s,
                       u"(Kredit dato): tdbdCredDat"_s}
        << QStringList{u"tdbnInvoNo on [0]"_s,
                       u"cmdSrch on [Søk] Enter"_s,
                       u"cmdCancelSrch on [Avbryt]"_s,
                       u"lblCust on []"_s,
                       u"lblAmount on []"_s,
                       u"lblPayed on []"_s,
                       u"tdbdCredDat hidden [30.11.2026]"_s,
                       u"cmdOK hidden [OK (F12)]"_s,
                       u"cmdCancel hidden [Avbryt]"_s}
        << QStringList{u"tdbnInvoNo"_s + invoiceNumber, u"tdbdCredDat"_s + date} << u"tdbnInvoNo"_s
        << QList<QByteArray>{kDateRequest};
    // The payment date is the local machine's: nothing is asked of the server.
    QTest::newRow("payment") << u"frmRegPay"_s << u"Registrer innbetaling"_s
                             << QStringList{u"Betalingsdato: tdbdPayDate"_s,
                                            u"Fakturanr: tdbnInvoNum cmdSrch cmdCancel1"_s,
                                            u"Kunde: lblCustName"_s,
                                            u"Fakturabeløp: lblInvoAmt"_s,
                                            u"Betalt tidligere: lblPayed"_s,
                                            u"Rest: lblRest"_s,
                                            u"Betalt nå: tdbnPayed"_s}
                             << QStringList{u"tdbdPayDate on [07.12.2026]"_s,
                                            u"tdbnInvoNum on [0]"_s,
                                            u"cmdSrch on [Søk]"_s,
                                            u"cmdCancel1 on [Avbryt]"_s,
                                            u"lblCustName on []"_s,
                                            u"lblInvoAmt on []"_s,
                                            u"lblPayed on []"_s,
                                            u"lblRest on []"_s,
                                            u"tdbnPayed off [0]"_s,
                                            u"cmdOK off [OK]"_s,
                                            u"cmdCancel2 off [Avbryt]"_s}
                             << QStringList{u"tdbdPayDate"_s + date,
                                            u"tdbnInvoNum"_s + invoiceNumber,
                                            u"tdbnPayed ##### ####0 0-99999 spin off"_s}
                             << u"tdbnInvoNum"_s << QList<QByteArray>();
}

void tst_InvoicingWindows::opening()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QStringList, form);
    QFETCH(QStringList, controls);
    QFETCH(QStringList, boxes);
    QFETCH(QString, focus);
    QFETCH(QList<QByteArray>, requests);
    // A window that asks for the server's date finds the answer already queued; rows with no
    // expected requests queue nothing, so any request from them would show up in the final
    // comparison.
    if (!requests.isEmpty())
        m_fx->answer(kServerDate);
    bool acted = false;
    // The callback runs while the modal window is open; `openWindow` returns only after it closes.
    m_fx->act(window, [&](QDialog &d) {
        acted = true;
        QVERIFY(activate(d));
        QVERIFY(d.isModal());
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(formRows(d), form);
        // Written with `::` because the fetched `controls` list hides the fixture's function of
        // the same name.
        QCOMPARE(::controls(d), controls);
        QCOMPARE(boxSettings(d), boxes);
        QVERIFY(isCentred(d));
        QVERIFY(d.focusWidget());
        QCOMPARE(d.focusWidget()->objectName(), focus);
        // Tab moves between the input fields only.
        for (QPushButton *button : d.findChildren<QPushButton *>())
            QVERIFY2(!(button->focusPolicy() & Qt::TabFocus), qPrintable(button->objectName()));
        // Esc gives up without a word to the server.
        pressKey(d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        // Rejected, not merely hidden: the caller sees that the user gave up.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    });
    QVERIFY(openWindow(window));
    QVERIFY(acted);
    // Since Esc sends nothing, the only request logged is the date request that opening made, or
    // none at all for the payment window.
    QCOMPARE(m_fx->requests(), requests);
}

void tst_InvoicingWindows::openingWithoutServerDate_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("invoice generation") << u"frmInvoGen"_s;
    QTest::newRow("credit note") << u"frmCreaCred"_s;
}

// Without the server's date nothing can be invoiced or credited: the window closes at once, the
// transport having told the user why.
void tst_InvoicingWindows::openingWithoutServerDate()
{
    QFETCH(QString, window);
    // The date request gets an error page, so the transport shows its message and the window gets
    // no date.
    failNext(*m_fx);
    bool acted = false;
    // `on` only observes the window, unlike `act`; the window closes by itself, so the callback
    // waits for that rather than pressing anything.
    m_fx->seams.modal->on(window, [&](QDialog &d) {
        acted = true;
        QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }));
        QCOMPARE(d.result(), int(QDialog::Rejected));
    });
    QVERIFY(openWindow(window));
    QVERIFY(acted);
    QCOMPARE(m_fx->seams.messages->take(), QStringList{kTransportFailed});
    // Exactly one request, the failed date request, and no retry after it.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kDateRequest});
}

void tst_InvoicingWindows::serverDateNotADate_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("dates");
    QTest::newRow("invoice generation")
        << u"frmInvoGen"_s << QStringList{u"tdbdTo"_s, u"tdbdInvo"_s};
    QTest::newRow("credit note") << u"frmCreaCred"_s << QStringList{u"tdbdCredDat"_s};
}

// A date answer that is no date is told to the user; the dates stay empty, to be typed.
void tst_InvoicingWindows::serverDateNotADate()
{
    QFETCH(QString, window);
    QFETCH(QStringList, dates);
    // Seven digits, one short of the yyyyMMdd form that `kServerDate` uses, so the answer cannot
    // be read as a date.
    m_fx->answer("<3>2026113</3>");
    bool acted = false;
    m_fx->act(window, [&](QDialog &d) {
        acted = true;
        QVERIFY(d.isVisible());
        // The error is already shown while the window is still open, so the window goes on after
        // the bad answer instead of closing as it does when no answer came.
        QCOMPARE(m_fx->seams.messages->take(), QStringList{u"FEIL I: SrvGetDatStr"_s});
        for (const QString &name : dates)
            QVERIFY2(child<DateBox>(d, qPrintable(name))->value().isNull(), qPrintable(name));
    });
    QVERIFY(openWindow(window));
    QVERIFY(acted);
}

// Creates the application and runs the slots; the `.moc` include supplies the meta-object code for
// the `Q_OBJECT` class declared in this file.
QTEST_MAIN(tst_InvoicingWindows)
#include "tst_InvoicingWindows.moc"
