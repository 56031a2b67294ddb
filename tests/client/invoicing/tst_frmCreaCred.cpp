#include "InvoicingFixture.h"

#include "invoicing/frmCreaCred.h"

using namespace Qt::StringLiterals;

// The credit note window against the scripted server: the search stage and the confirm stage,
// what Enter, F12 and Esc press in each, an invoice not found, the question before a paid
// invoice is credited, the credit note's number told, and a credit note the server refused or
// never answered, which leaves the invoice shown for another try.
class tst_frmCreaCred : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void credit_data();
    void credit();
    void confirmStageKeys_data();
    void confirmStageKeys();
    void notFound_data();
    void notFound();
    void creditNotDone_data();
    void creditNotDone();
    void paidInvoice_data();
    void paidInvoice();

private:
    // Shows the window with the server's date as the credit date.
    void open(frmCreaCred &window);
    // Types invoice 1042, presses Enter, and sees the invoice shown in the confirm stage.
    void find(frmCreaCred &window);

    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

const QByteArray kFound = w(u"<8>INVOKEY¹7</8><8>CUSTNAME¹KARI NORDMANN</8><8>TOTAMT¹1250.5</8>");

QByteArray searchRequest(const QString &number)
{
    return "<c>5</c><d>C_CREACREDSRCH</d><e>" + number.toLatin1() + "</e>";
}

QByteArray creditRequest(const QString &date)
{
    return w(u"<c>5</c><d>CREACRED</d><e>1042¹") + date.toLatin1() + "</e>";
}

const QStringList kConfirmStage = {u"tdbnInvoNo off [1042]"_s,
                                   u"cmdSrch off [Søk]"_s,
                                   u"cmdCancelSrch off [Avbryt]"_s,
                                   u"lblCust on [KARI NORDMANN]"_s,
                                   u"lblAmount on [1250,5]"_s,
                                   u"lblPayed on []"_s,
                                   u"tdbdCredDat on [30.11.2026]"_s,
                                   u"cmdOK on [OK (F12)]"_s,
                                   u"cmdCancel on [Avbryt]"_s};

QStringList searchStage(const QString &number)
{
    return {u"tdbnInvoNo on ["_s + number + u']',
            u"cmdSrch on [Søk] Enter"_s,
            u"cmdCancelSrch on [Avbryt]"_s,
            u"lblCust on []"_s,
            u"lblAmount on []"_s,
            u"lblPayed on []"_s,
            u"tdbdCredDat hidden [30.11.2026]"_s,
            u"cmdOK hidden [OK (F12)]"_s,
            u"cmdCancel hidden [Avbryt]"_s};
}

QString focusName(QWidget &window)
{
    return activate(window) && window.focusWidget() ? window.focusWidget()->objectName()
                                                    : QString();
}

} // namespace

void tst_frmCreaCred::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_frmCreaCred::cleanup()
{
    m_fx.reset();
}

void tst_frmCreaCred::open(frmCreaCred &window)
{
    m_fx->answer(kServerDate);
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmCreaCred::find(frmCreaCred &window)
{
    typeOver(child<NumberBox>(window, "tdbnInvoNo"), u"1042"_s);
    m_fx->answer(kFound);
    pressKey(window, Qt::Key_Return);
    QCOMPARE(controls(window), kConfirmStage);
}

void tst_frmCreaCred::credit_data()
{
    QTest::addColumn<QString>("search"); // how Søk is pressed
    QTest::addColumn<QString>("typed");  // over the credit date; empty: kept
    QTest::addColumn<QString>("ok");     // how OK is pressed
    QTest::addColumn<QString>("date");   // sent with CREACRED
    QTest::newRow("Enter searches, F12 credits")
        << u"Return"_s << QString() << u"F12"_s << u"20261130"_s;
    QTest::newRow("Enter of the keypad") << u"Enter"_s << QString() << u"F12"_s << u"20261130"_s;
    QTest::newRow("both clicked") << u"cmdSrch"_s << QString() << u"cmdOK"_s << u"20261130"_s;
    QTest::newRow("credit date typed") << u"Return"_s << u"01122026"_s << u"F12"_s << u"20261201"_s;
}

void tst_frmCreaCred::credit()
{
    QFETCH(QString, search);
    QFETCH(QString, typed);
    QFETCH(QString, ok);
    QFETCH(QString, date);
    frmCreaCred window;
    open(window);
    typeOver(child<NumberBox>(window, "tdbnInvoNo"), u"1042"_s);
    m_fx->answer(kFound);
    pressAs(window, search);

    // The invoice is shown and fixed; the credit date and OK come into view.
    QCOMPARE(controls(window), kConfirmStage);
    QCOMPARE(formRows(window).last(), u"Kredit dato: tdbdCredDat"_s);
    QCOMPARE(focusName(window), u"tdbdCredDat"_s);
    if (!typed.isEmpty())
        typeOver(child<DateBox>(window, "tdbdCredDat"), typed);
    m_fx->answer("");
    pressAs(window, ok);

    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{kDateRequest, searchRequest(u"1042"_s), creditRequest(date)}));
}

void tst_frmCreaCred::confirmStageKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result"); // -1: still open
    // A credit note is made by F12 or OK only, never by a key pressed to finish the date.
    QTest::newRow("Enter") << u"Return"_s << -1;
    QTest::newRow("Shift+F12") << u"Shift+F12"_s << -1;
    QTest::newRow("Ctrl+F12") << u"Ctrl+F12"_s << -1;
    // Esc presses the confirm stage's Avbryt.
    QTest::newRow("Esc") << u"Esc"_s << int(QDialog::Rejected);
    QTest::newRow("Avbryt") << u"cmdCancel"_s << int(QDialog::Rejected);
}

void tst_frmCreaCred::confirmStageKeys()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    frmCreaCred window;
    open(window);
    find(window);
    pressAs(window, how);
    QCOMPARE(window.isVisible(), result < 0);
    if (result >= 0)
        QCOMPARE(window.result(), result);
    else
        QCOMPARE(controls(window), kConfirmStage);
    QCOMPARE(m_fx->requests(), (QList<QByteArray>{kDateRequest, searchRequest(u"1042"_s)}));
}

void tst_frmCreaCred::notFound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");       // how the search is asked for
    QTest::addColumn<QByteArray>("answer"); // to the search; "fail": an error page; empty: none
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("number 0: Enter sends nothing")
        << u"0"_s << u"Return"_s << QByteArray() << QStringList();
    QTest::newRow("no number: Søk sends nothing")
        << QString() << u"cmdSrch"_s << QByteArray() << QStringList();
    // F12 in the search stage never credits the number typed: the invoice is not shown yet.
    QTest::newRow("F12 instead of Søk credits nothing")
        << u"1042"_s << u"F12"_s << QByteArray() << QStringList();
    QTest::newRow("unknown invoice")
        << u"99"_s << u"Return"_s << w(u"<8>INVOKEY¹0</8><4>Faktura 99 finnes ikke.</4>")
        << QStringList{u"Faktura 99 finnes ikke."_s};
    QTest::newRow("no INVOKEY at all")
        << u"99"_s << u"cmdSrch"_s << w(u"<4>Faktura 99 er allerede kreditert.</4>")
        << QStringList{u"Faktura 99 er allerede kreditert."_s};
    QTest::newRow("not answered") << u"99"_s << u"Return"_s << QByteArray("fail")
                                  << QStringList{kTransportFailed};
}

// What finds no invoice leaves the window in its search stage, the number there to be corrected;
// F12 does nothing there, and Esc presses the search stage's Avbryt.
void tst_frmCreaCred::notFound()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    frmCreaCred window;
    open(window);
    typeOver(child<NumberBox>(window, "tdbnInvoNo"), typed);
    if (answer == "fail")
        failNext(*m_fx);
    else if (!answer.isEmpty())
        m_fx->answer(answer);
    pressAs(window, how);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    const QString number = typed.isEmpty() ? u"0"_s : typed;
    QCOMPARE(controls(window), searchStage(number));
    QCOMPARE(focusName(window), u"tdbnInvoNo"_s);
    QList<QByteArray> expected{kDateRequest};
    if (!answer.isEmpty())
        expected << searchRequest(number);
    pressKey(window, Qt::Key_F12);
    QVERIFY(window.isVisible());
    QCOMPARE(m_fx->requests(), expected);

    pressKey(window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(m_fx->requests(), expected);
}

void tst_frmCreaCred::creditNotDone_data()
{
    QTest::addColumn<QByteArray>("answer"); // to CREACRED; empty: an error page
    QTest::addColumn<QString>("message");
    QTest::newRow("not answered") << QByteArray() << kTransportFailed;
    QTest::newRow("refused by the server") << w(u"<4>Faktura 1042 er allerede kreditert.</4>")
                                           << u"Faktura 1042 er allerede kreditert."_s;
}

// A credit note that was refused or never answered is not made: the window stays in the confirm
// stage with the invoice shown, and F12 tries again.
void tst_frmCreaCred::creditNotDone()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    frmCreaCred window;
    open(window);
    find(window);
    if (answer.isEmpty())
        failNext(*m_fx);
    else
        m_fx->answer(answer);
    pressKey(window, Qt::Key_F12);
    QCOMPARE(m_fx->seams.messages->take(), QStringList{message});
    QVERIFY(window.isVisible());
    QCOMPARE(controls(window), kConfirmStage);
    QCOMPARE(focusName(window), u"tdbdCredDat"_s);

    m_fx->answer("");
    pressKey(window, Qt::Key_F12);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    const QByteArray credit = creditRequest(u"20261130"_s);
    QCOMPARE(m_fx->requests(),
             (QList<QByteArray>{kDateRequest, searchRequest(u"1042"_s), credit, credit}));
}

void tst_frmCreaCred::paidInvoice_data()
{
    QTest::addColumn<QByteArray>("paid");     // "PAYAMT" of the search; empty: no such pair
    QTest::addColumn<QList<bool>>("answers"); // to the question, Yes true
    QTest::addColumn<QByteArray>("answer");   // to CREACRED; "fail": an error page
    QTest::addColumn<bool>("sent");           // CREACRED was sent
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("closed");

    const auto question = [](const QString &amount) -> QString {
        return u"Det er betalt kr "_s + amount
               + u" på faktura nr 1042. Vil du likevel lage kreditnota ?"_s;
    };
    const QString made = u"Kreditnota nr 1043 er laget."_s;
    const QByteArray number = "<3>1043</3>";
    QTest::newRow("nothing paid: no question, the number told")
        << QByteArray("0") << QList<bool>() << number << true << QStringList{made} << true;
    QTest::newRow("partly paid, Yes") << QByteArray("100.5") << QList<bool>{true} << number << true
                                      << QStringList{question(u"100,50"_s), made} << true;
    QTest::newRow("paid, No: nothing sent")
        << QByteArray("1250.5") << QList<bool>{false} << QByteArray() << false
        << QStringList{question(u"1\u00A0250,50"_s)} << false;
    QTest::newRow("paid, Yes, refused")
        << QByteArray("100.5") << QList<bool>{true}
        << w(u"<4>Faktura 1042 er allerede kreditert.</4>") << true
        << QStringList{question(u"100,50"_s), u"Faktura 1042 er allerede kreditert."_s} << false;
    QTest::newRow("paid, Yes, not answered")
        << QByteArray("100.5") << QList<bool>{true} << QByteArray("fail") << true
        << QStringList{question(u"100,50"_s), kTransportFailed} << false;
    // A server that tells neither what is paid nor the credit note's number.
    QTest::newRow("older server") << QByteArray() << QList<bool>() << QByteArray() << true
                                  << QStringList() << true;
    QTest::newRow("an answer that is no number")
        << QByteArray("0") << QList<bool>() << QByteArray("<3>T</3>") << true << QStringList()
        << true;
}

// What is paid is shown with the invoice; crediting a paid invoice asks first, No the default,
// and No sends nothing. A credit note made is told by the number the server gave it.
void tst_frmCreaCred::paidInvoice()
{
    QFETCH(QByteArray, paid);
    QFETCH(QList<bool>, answers);
    QFETCH(QByteArray, answer);
    QFETCH(bool, sent);
    QFETCH(QStringList, messages);
    QFETCH(bool, closed);
    frmCreaCred window;
    open(window);
    typeOver(child<NumberBox>(window, "tdbnInvoNo"), u"1042"_s);
    QByteArray found = kFound;
    if (!paid.isEmpty())
        found += w(u"<8>PAYAMT¹") + paid + w(u"</8><8>REST¹1</8>");
    m_fx->answer(found);
    pressKey(window, Qt::Key_Return);
    QCOMPARE(child<QLabel>(window, "lblPayed")->text(),
             QString::fromLatin1(paid).replace(u'.', u','));

    for (bool yes : answers)
        m_fx->seams.messages->answers.enqueue(yes);
    if (answer == "fail")
        failNext(*m_fx);
    else if (sent)
        m_fx->answer(answer);
    pressKey(window, Qt::Key_F12);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>(answers.size(), true));
    QCOMPARE(window.isVisible(), !closed);
    if (closed)
        QCOMPARE(window.result(), int(QDialog::Accepted));
    else
        QCOMPARE(focusName(window), u"tdbdCredDat"_s);
    QList<QByteArray> expected{kDateRequest, searchRequest(u"1042"_s)};
    if (sent)
        expected << creditRequest(u"20261130"_s);
    QCOMPARE(m_fx->requests(), expected);
}

QTEST_MAIN(tst_frmCreaCred)
#include "tst_frmCreaCred.moc"
