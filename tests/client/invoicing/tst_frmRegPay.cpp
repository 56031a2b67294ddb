#include "InvoicingFixture.h"

#include "invoicing/frmRegPay.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

// The payment window against the scripted server: Enter searching only with an invoice number,
// the invoice shown with the rest proposed as the payment, the rule that nothing above the rest
// is paid, the window ready for the next invoice after a saved payment, and payments the server
// refused or never answered, which leave the invoice shown for another try.
class tst_frmRegPay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void search_data();
    void search();
    void notFound_data();
    void notFound();
    void payment_data();
    void payment();
    void readyForNextInvoice_data();
    void readyForNextInvoice();
    void paymentNotSaved_data();
    void paymentNotSaved();
    void confirmStageKeys_data();
    void confirmStageKeys();

private:
    // Shows the window; the payment date is the scripted clock's, 7 December 2026.
    void open(frmRegPay &window);
    // Types the invoice number, lets the server find the invoice with this rest, and presses
    // Enter.
    void find(frmRegPay &window, const QString &number, const QString &rest);

    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// An invoice of 2500 kroner with 1249.50 paid, as the server answers it, with the rest given.
QByteArray found(double key, const QString &rest)
{
    return w(u"<8>INVOKEY¹") + QByteArray::number(key)
           + w(u"</8><8>CUSTNAME¹KARI NORDMANN</8><8>TOTAMT¹2500</8><8>PAYAMT¹1249.5</8>"
               u"<8>REST¹")
           + rest.toLatin1() + "</8>";
}

QByteArray searchRequest(const QString &number)
{
    return "<c>5</c><d>INVOPAYSRCH</d><e>" + number.toLatin1() + "</e>";
}

// INVOPAYSAVE with "key¹amount¹date".
QByteArray saveRequest(const QString &parameters)
{
    return "<c>5</c><d>INVOPAYSAVE</d><e>" + parameters.toLatin1() + "</e>";
}

QStringList searchStage(const QString &date, const QString &number)
{
    return {u"tdbdPayDate on ["_s + date + u']',
            u"tdbnInvoNum on ["_s + number + u']',
            number.toDouble() > 0 ? u"cmdSrch on [Søk] Enter"_s : u"cmdSrch on [Søk]"_s,
            u"cmdCancel1 on [Avbryt]"_s,
            u"lblCustName on []"_s,
            u"lblInvoAmt on []"_s,
            u"lblPayed on []"_s,
            u"lblRest on []"_s,
            u"tdbnPayed off [0]"_s,
            u"cmdOK off [OK]"_s,
            u"cmdCancel2 off [Avbryt]"_s};
}

QStringList confirmStage(const QString &rest, const QString &paid)
{
    return {u"tdbdPayDate off [07.12.2026]"_s,
            u"tdbnInvoNum off [1042]"_s,
            u"cmdSrch off [Søk]"_s,
            u"cmdCancel1 off [Avbryt]"_s,
            u"lblCustName on [KARI NORDMANN]"_s,
            u"lblInvoAmt on [2500]"_s,
            u"lblPayed on [1249,5]"_s,
            u"lblRest on ["_s + rest + u']',
            u"tdbnPayed on ["_s + paid + u']',
            u"cmdOK on [OK] Enter"_s,
            u"cmdCancel2 on [Avbryt]"_s};
}

QString focusName(QWidget &window)
{
    return activate(window) && window.focusWidget() ? window.focusWidget()->objectName()
                                                    : QString();
}

} // namespace

void tst_frmRegPay::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_frmRegPay::cleanup()
{
    m_fx.reset();
}

void tst_frmRegPay::open(frmRegPay &window)
{
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmRegPay::find(frmRegPay &window, const QString &number, const QString &rest)
{
    typeOver(child<NumberBox>(window, "tdbnInvoNum"), number);
    m_fx->answer(found(7, rest));
    pressKey(window, Qt::Key_Return);
    QVERIFY(child<NumberBox>(window, "tdbnPayed")->isEnabled());
}

void tst_frmRegPay::search_data()
{
    QTest::addColumn<QStringList>("typed"); // typed over the invoice number, one after the other
    QTest::addColumn<QString>("how");       // how the search is asked for
    QTest::addColumn<QString>("number");    // searched for; empty: nothing sent

    QTest::newRow("Enter with a number") << QStringList{u"1042"_s} << u"Return"_s << u"1042"_s;
    QTest::newRow("Søk clicked") << QStringList{u"1042"_s} << u"cmdSrch"_s << u"1042"_s;
    QTest::newRow("Enter with the number from the date box")
        << QStringList{u"1042"_s} << u"date Return"_s << u"1042"_s;
    QTest::newRow("Enter with 0") << QStringList{u"0"_s} << u"Return"_s << QString();
    QTest::newRow("Enter with the number erased")
        << QStringList{u"1042"_s, QString()} << u"Return"_s << QString();
    QTest::newRow("Søk clicked with 0") << QStringList{u"0"_s} << u"cmdSrch"_s << QString();
}

void tst_frmRegPay::search()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, how);
    QFETCH(QString, number);
    frmRegPay window;
    open(window);
    for (const QString &text : typed)
        typeOver(child<NumberBox>(window, "tdbnInvoNum"), text);
    if (!number.isEmpty())
        m_fx->answer(found(7, u"1250.5"_s));
    if (how.startsWith(u"date ")) {
        child<DateBox>(window, "tdbdPayDate")->setFocus();
        how = how.mid(5);
    }
    pressAs(window, how);

    if (number.isEmpty()) {
        QCOMPARE(m_fx->requests(), QList<QByteArray>());
        QCOMPARE(controls(window), searchStage(u"07.12.2026"_s, u"0"_s));
        return;
    }
    QCOMPARE(m_fx->requests(), QList<QByteArray>{searchRequest(number)});
    // The rest of 1250.50 is proposed in whole kroner, never above it, to be typed over.
    QCOMPARE(controls(window), confirmStage(u"1250,5"_s, u"1250"_s));
    QCOMPARE(focusName(window), u"tdbnPayed"_s);
    auto *paid = child<NumberBox>(window, "tdbnPayed");
    QCOMPARE(paid->findChild<QLineEdit *>()->selectedText(), u"1250"_s);
}

void tst_frmRegPay::notFound_data()
{
    QTest::addColumn<QByteArray>("answer"); // to the search; empty: an error page
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("unknown invoice") << w(u"<8>INVOKEY¹0</8><4>Faktura 99 finnes ikke.</4>")
                                     << QStringList{u"Faktura 99 finnes ikke."_s};
    QTest::newRow("no INVOKEY at all") << QByteArray("<3></3>") << QStringList();
    QTest::newRow("not answered") << QByteArray() << QStringList{kTransportFailed};
}

// What finds no invoice leaves the window in its search stage with the number to be corrected;
// F12 pays nothing there, and Esc presses the search stage's Avbryt.
void tst_frmRegPay::notFound()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    frmRegPay window;
    open(window);
    typeOver(child<NumberBox>(window, "tdbnInvoNum"), u"99"_s);
    if (answer.isEmpty())
        failNext(*m_fx);
    else
        m_fx->answer(answer);
    pressKey(window, Qt::Key_Return);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    QCOMPARE(controls(window), searchStage(u"07.12.2026"_s, u"99"_s));
    QCOMPARE(focusName(window), u"tdbnInvoNum"_s);
    pressKey(window, Qt::Key_F12);
    pressKey(window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(m_fx->requests(), QList<QByteArray>{searchRequest(u"99"_s)});
}

void tst_frmRegPay::payment_data()
{
    QTest::addColumn<QString>("rest");     // as the server writes it
    QTest::addColumn<QString>("shown");    // in lblRest
    QTest::addColumn<QString>("proposed"); // in tdbnPayed
    QTest::addColumn<QString>("typed");    // over the proposal; empty: kept
    QTest::addColumn<QString>("how");      // how OK is pressed
    QTest::addColumn<QString>("sent");     // the amount saved; empty: nothing sent
    QTest::addColumn<QStringList>("messages");

    const QStringList tooMuch{u"Du kan ikke innbetale mer en restbeløp"_s};
    QTest::newRow("exactly the rest, Enter") << u"1250"_s << u"1250"_s << u"1250"_s << QString()
                                             << u"Return"_s << u"1250"_s << QStringList();
    QTest::newRow("exactly the rest typed, F12") << u"1250"_s << u"1250"_s << u"1250"_s << u"1250"_s
                                                 << u"F12"_s << u"1250"_s << QStringList();
    QTest::newRow("one krone more")
        << u"1250"_s << u"1250"_s << u"1250"_s << u"1251"_s << u"Return"_s << QString() << tooMuch;
    QTest::newRow("part of the rest, OK clicked")
        << u"1250"_s << u"1250"_s << u"1250"_s << u"1000"_s << u"cmdOK"_s << u"1000"_s
        << QStringList();
    // A rest with øre: the whole kroner of it are proposed and can be paid, one more cannot.
    QTest::newRow("a rest with øre, the proposal")
        << u"1250.5"_s << u"1250,5"_s << u"1250"_s << QString() << u"Return"_s << u"1250"_s
        << QStringList();
    QTest::newRow("a rest with øre, its next krone")
        << u"1250.5"_s << u"1250,5"_s << u"1250"_s << u"1251"_s << u"Return"_s << QString()
        << tooMuch;
    QTest::newRow("a rest of 0.99")
        << u"0.99"_s << u"0,99"_s << u"0"_s << u"1"_s << u"Return"_s << QString() << tooMuch;
    QTest::newRow("nothing left: 0 pays nothing")
        << u"0"_s << u"0"_s << u"0"_s << QString() << u"Return"_s << QString() << QStringList();
    QTest::newRow("0 typed pays nothing")
        << u"1250"_s << u"1250"_s << u"1250"_s << u"0"_s << u"F12"_s << QString() << QStringList();
    QTest::newRow("overpaid invoice")
        << u"-50"_s << u"-50"_s << u"0"_s << u"10"_s << u"Return"_s << QString() << tooMuch;
    QTest::newRow("a rest above what the box holds")
        << u"250000"_s << u"250000"_s << u"99999"_s << QString() << u"Return"_s << u"99999"_s
        << QStringList();
}

void tst_frmRegPay::payment()
{
    QFETCH(QString, rest);
    QFETCH(QString, shown);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, sent);
    QFETCH(QStringList, messages);
    frmRegPay window;
    open(window);
    find(window, u"1042"_s, rest);
    QCOMPARE(controls(window), confirmStage(shown, proposed));
    auto *paid = child<NumberBox>(window, "tdbnPayed");
    if (!typed.isEmpty())
        typeOver(paid, typed);
    if (!sent.isEmpty())
        m_fx->answer("");
    pressAs(window, how);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    QList<QByteArray> expected{searchRequest(u"1042"_s)};
    if (!sent.isEmpty())
        expected << saveRequest(u"7¹"_s + sent + u"¹20261207"_s);
    QCOMPARE(m_fx->requests(), expected);
    // Saved: back to the search stage. Not saved: the amount stays to be corrected.
    QCOMPARE(paid->isEnabled(), sent.isEmpty());
    if (sent.isEmpty()) {
        QCOMPARE(paid->value(), (typed.isEmpty() ? proposed : typed).toDouble());
        QCOMPARE(focusName(window), u"tdbnPayed"_s);
    }
}

void tst_frmRegPay::readyForNextInvoice_data()
{
    QTest::addColumn<QString>("typedDate"); // over the payment date first; empty: today's
    QTest::addColumn<QString>("date");      // shown and sent
    QTest::newRow("today's date") << QString() << u"07.12.2026"_s;
    QTest::newRow("a date typed") << u"05122026"_s << u"05.12.2026"_s;
}

// After a saved payment the window is ready for the next invoice, the payment date kept: the
// next payment is made the same way and saved with the same date.
void tst_frmRegPay::readyForNextInvoice()
{
    QFETCH(QString, typedDate);
    QFETCH(QString, date);
    frmRegPay window;
    open(window);
    if (!typedDate.isEmpty())
        typeOver(child<DateBox>(window, "tdbdPayDate"), typedDate);
    find(window, u"1042"_s, u"1250"_s);
    m_fx->answer("");
    pressKey(window, Qt::Key_Return);

    QCOMPARE(controls(window), searchStage(date, u"0"_s));
    QCOMPARE(focusName(window), u"tdbnInvoNum"_s);
    // With the number at 0 Enter searches nothing.
    pressKey(window, Qt::Key_Return);
    QCOMPARE(m_fx->requests().size(), 2);

    typeOver(child<NumberBox>(window, "tdbnInvoNum"), u"1043"_s);
    m_fx->answer(found(8, u"300"_s));
    pressKey(window, Qt::Key_Return);
    m_fx->answer("");
    pressKey(window, Qt::Key_F12);
    QCOMPARE(controls(window), searchStage(date, u"0"_s));
    // Esc presses the search stage's Avbryt again.
    pressKey(window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());

    const QString ymd = QDate::fromString(date, u"dd.MM.yyyy").toString(u"yyyyMMdd");
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{searchRequest(u"1042"_s),
                                saveRequest(u"7¹1250¹"_s + ymd),
                                searchRequest(u"1043"_s),
                                saveRequest(u"8¹300¹"_s + ymd)}));
}

void tst_frmRegPay::paymentNotSaved_data()
{
    QTest::addColumn<QByteArray>("answer"); // to INVOPAYSAVE; empty: an error page
    QTest::addColumn<QString>("message");
    QTest::newRow("not answered") << QByteArray() << kTransportFailed;
    QTest::newRow("refused by the server")
        << w(u"<4>Beløpet er større enn resten på fakturaen.</4>")
        << u"Beløpet er større enn resten på fakturaen."_s;
}

// A payment that was refused or never answered is not taken as saved: the invoice and the amount
// stay for another try, which saves it.
void tst_frmRegPay::paymentNotSaved()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    frmRegPay window;
    open(window);
    find(window, u"1042"_s, u"1250.5"_s);
    typeOver(child<NumberBox>(window, "tdbnPayed"), u"1000"_s);
    if (answer.isEmpty())
        failNext(*m_fx);
    else
        m_fx->answer(answer);
    pressKey(window, Qt::Key_Return);

    QCOMPARE(m_fx->seams.messages->take(), QStringList{message});
    QCOMPARE(controls(window), confirmStage(u"1250,5"_s, u"1000"_s));
    QCOMPARE(focusName(window), u"tdbnPayed"_s);

    m_fx->answer("");
    pressKey(window, Qt::Key_Return);
    QCOMPARE(controls(window), searchStage(u"07.12.2026"_s, u"0"_s));
    const QByteArray save = saveRequest(u"7¹1000¹20261207"_s);
    QCOMPARE(m_fx->requests(), (QList<QByteArray>{searchRequest(u"1042"_s), save, save}));
}

void tst_frmRegPay::confirmStageKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result"); // -1: still open
    QTest::newRow("Shift+F12") << u"Shift+F12"_s << -1;
    QTest::newRow("Alt+F12") << u"Alt+F12"_s << -1;
    // Esc presses the confirm stage's Avbryt, which closes the window.
    QTest::newRow("Esc") << u"Esc"_s << int(QDialog::Rejected);
    QTest::newRow("Avbryt") << u"cmdCancel2"_s << int(QDialog::Rejected);
}

void tst_frmRegPay::confirmStageKeys()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    frmRegPay window;
    open(window);
    find(window, u"1042"_s, u"1250"_s);
    pressAs(window, how);
    QCOMPARE(window.isVisible(), result < 0);
    if (result >= 0)
        QCOMPARE(window.result(), result);
    else
        QCOMPARE(controls(window), confirmStage(u"1250"_s, u"1250"_s));
    QCOMPARE(m_fx->requests(), QList<QByteArray>{searchRequest(u"1042"_s)});
}

QTEST_MAIN(tst_frmRegPay)
#include "tst_frmRegPay.moc"
