#include "InvoicingFixture.h"

#include "invoicing/frmInvoGen.h"

using namespace Qt::StringLiterals;

// Invoice generation against the scripted server: what F12, OK and the other keys send with the
// two dates, and a run the server refused or never answered, which leaves the window open for
// another try.
class tst_frmInvoGen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void tellsWhatWasMade_data();
    void tellsWhatWasMade();
    void notDone_data();
    void notDone();

private:
    // Shows the window with the server's date in both boxes.
    void open(frmInvoGen &window);

    std::unique_ptr<RegisterFixture> m_fx;
};

void tst_frmInvoGen::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_frmInvoGen::cleanup()
{
    m_fx.reset();
}

void tst_frmInvoGen::open(frmInvoGen &window)
{
    m_fx->answer(kServerDate);
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmInvoGen::keys_data()
{
    QTest::addColumn<QStringList>("typed"); // "box=text", typed over in order
    QTest::addColumn<QString>("how");       // a key, or a button clicked
    QTest::addColumn<QString>("sent");      // the parameters of INVOGEN; empty: nothing sent
    QTest::addColumn<int>("result");        // the window's result; -1: still open

    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    const QString serverDates = u"20261130¹20261130"_s;
    QTest::newRow("F12: the server's date twice")
        << QStringList() << u"F12"_s << serverDates << accepted;
    QTest::newRow("OK clicked") << QStringList() << u"cmdOK"_s << serverDates << accepted;
    QTest::newRow("F12 with both dates typed")
        << QStringList{u"tdbdTo=15112026"_s, u"tdbdInvo=01122026"_s} << u"F12"_s
        << u"20261115¹20261201"_s << accepted;
    // F12 in a date typed only in part: the box goes back to its last whole date, as on leaving.
    QTest::newRow("F12 in a half-typed date")
        << QStringList{u"tdbdInvo=0112"_s} << u"F12"_s << serverDates << accepted;
    QTest::newRow("an emptied date goes as empty")
        << QStringList{u"tdbdTo="_s} << u"F12"_s << u"¹20261130"_s << accepted;
    QTest::newRow("Shift+F12") << QStringList() << u"Shift+F12"_s << QString() << -1;
    QTest::newRow("Ctrl+F12") << QStringList() << u"Ctrl+F12"_s << QString() << -1;
    QTest::newRow("Alt+F12") << QStringList() << u"Alt+F12"_s << QString() << -1;
    QTest::newRow("Enter finishes a date, runs nothing")
        << QStringList{u"tdbdTo=15112026"_s} << u"Return"_s << QString() << -1;
    QTest::newRow("Esc") << QStringList() << u"Esc"_s << QString() << rejected;
    QTest::newRow("Avbryt") << QStringList() << u"cmdCancel"_s << QString() << rejected;
}

void tst_frmInvoGen::keys()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, how);
    QFETCH(QString, sent);
    QFETCH(int, result);
    frmInvoGen window;
    open(window);
    for (const QString &step : typed)
        typeOver(child<QWidget>(window, qPrintable(step.section(u'=', 0, 0))),
                 step.section(u'=', 1));
    if (!sent.isEmpty())
        m_fx->answer("");
    pressAs(window, how);

    QList<QByteArray> expected{kDateRequest};
    if (!sent.isEmpty())
        expected << "<c>5</c><d>INVOGEN</d><e>" + sent.toLatin1() + "</e>";
    QCOMPARE(m_fx->requests(), expected);
    QCOMPARE(window.isVisible(), result < 0);
    if (result >= 0)
        QCOMPARE(window.result(), result);
}

void tst_frmInvoGen::tellsWhatWasMade_data()
{
    QTest::addColumn<QByteArray>("answer"); // to INVOGEN
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("invoices made") << w(u"<3>2 fakturaer laget, nr 12 - 13.</3>")
                                   << QStringList{u"2 fakturaer laget, nr 12 - 13."_s};
    QTest::newRow("nothing to invoice")
        << w(u"<3>Ingen ordrer å fakturere.</3>") << QStringList{u"Ingen ordrer å fakturere."_s};
    QTest::newRow("an answer without a text") << QByteArray() << QStringList();
}

// The server answers a run with a text that says what it made; the user reads it, and the
// window closes.
void tst_frmInvoGen::tellsWhatWasMade()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    frmInvoGen window;
    open(window);
    m_fx->answer(answer);
    pressKey(window, Qt::Key_F12);
    QCOMPARE(m_fx->seams.messages->take(), messages);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(m_fx->requests().size(), 2);
}

void tst_frmInvoGen::notDone_data()
{
    QTest::addColumn<QByteArray>("answer"); // to INVOGEN; empty: an error page
    QTest::addColumn<QString>("message");
    QTest::newRow("not answered") << QByteArray() << kTransportFailed;
    QTest::newRow("refused by the server") << w(u"<4>Fakturadato kan ikke være før ordredato.</4>")
                                           << u"Fakturadato kan ikke være før ordredato."_s;
}

// A run that was refused or never answered is not done: the window stays with its dates, for
// another try or Avbryt.
void tst_frmInvoGen::notDone()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    frmInvoGen window;
    open(window);
    typeOver(child<DateBox>(window, "tdbdTo"), u"15112026"_s);
    if (answer.isEmpty())
        failNext(*m_fx);
    else
        m_fx->answer(answer);
    pressKey(window, Qt::Key_F12);
    QCOMPARE(m_fx->seams.messages->take(), QStringList{message});
    QVERIFY(window.isVisible());
    QCOMPARE(controls(window),
             (QStringList{u"tdbdTo on [15.11.2026]"_s,
                          u"tdbdInvo on [30.11.2026]"_s,
                          u"cmdOK on [OK (F12)]"_s,
                          u"cmdCancel on [Avbryt]"_s}));

    m_fx->answer("");
    pressKey(window, Qt::Key_F12);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    const QByteArray run = w(u"<c>5</c><d>INVOGEN</d><e>20261115¹20261130</e>");
    QCOMPARE(m_fx->requests(), (QList<QByteArray>{kDateRequest, run, run}));
}

QTEST_MAIN(tst_frmInvoGen)
#include "tst_frmInvoGen.moc"
