// An order's receipt as the server composes it ("PRINTORD"): for the printer, padded to the
// receipt length, and for the order display, with the driver. The same test is built a second
// time to run on PostgreSQL (BRX_ON_POSTGRES): every case must give the same bytes on both.
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QTest>

#include <map>

namespace {

QByteArray element(char tag, const QByteArray &text)
{
    return '<' + QByteArray(1, tag) + '>' + text + "</" + QByteArray(1, tag) + '>';
}

// An answer of receipt lines and, when given, the driver pair.
QByteArray receipt(const QByteArrayList &lines, const QByteArray &driver = {})
{
    QByteArray body;
    for (const QByteArray &line : lines)
        body += element('2', line);
    if (!driver.isNull())
        body += element('8', "DRIVERINFO\xB9" + driver);
    return "<1>" + body + "</1>!+!+!+";
}

// An order line: line number, order, merchandise key, number or marker, size, text, price,
// quantity, discount, line total.
QByteArray line(const QByteArray &lineNo,
                const QByteArray &order,
                const QByteArray &merchandise,
                const QByteArray &number,
                const QByteArray &size,
                const QByteArray &text,
                const QByteArray &price,
                const QByteArray &quantity,
                const QByteArray &discount,
                const QByteArray &total)
{
    return recordText(13,
                      {{1, lineNo},
                       {2, order},
                       {3, merchandise},
                       {4, number},
                       {5, size},
                       {6, text},
                       {7, price},
                       {8, quantity},
                       {9, discount},
                       {10, total},
                       {11, "F"},
                       {12, "-1"}});
}

// The receipt of the delivered order, the same for the printer and the display.
const QByteArrayList DeliveredOrder = {
    "SENTRUM PIZZA",
    "STORGATA 5",
    "0155 OSLO",
    "Tlf: 22110000",
    "----------------------------------------",
    "Bestilling nr: 1",
    "Tatt imot: 17.05.2024 12:34",
    "----------------------------------------",
    "Kunde: PER HANSEN",
    "Tlf: 22446688",
    "Leveres til:",
    "STORGATA 12 B",
    "Etasje: 3",
    "0155 OSLO",
    "Ref: KARI 91234567",
    w(u"RING PÅ"),
    "----------------------------------------",
    "  2 901 Pepperoni (M)             250,20",
    "     Rabatt 10 %",
    "     + EKSTRA OST",
    w(u"     UTEN LØK"),
    "  3 902 Cola                       90,00",
    "----------------------------------------",
    "Varesum                           340,20",
    w(u"Kjøretillegg                       49,00"),
    "Avrunding                          -0,20",
    "TOTALT                            389,00",
    "----------------------------------------",
    "Betaling: Kontant",
    "Merknad:",
    "SKAL BETALE MED 500-LAPP",
};

// The receipt of the take-out order paid by card, taken with no shop yet.
const QByteArrayList CardOrder = {
    "----------------------------------------",
    "Bestilling nr: 2",
    "Tatt imot: 17.05.2024 12:34",
    "----------------------------------------",
    "Kunde: PER HANSEN",
    "Tlf: 22446688",
    "HENTES",
    "----------------------------------------",
    "  1 902 Cola                       30,00",
    "----------------------------------------",
    "Varesum                            30,00",
    "Rabatt 10 %                        -3,00",
    "TOTALT                             27,00",
    "----------------------------------------",
    "Betaling: Kort",
    "Kortnr: ****1234",
};

} // namespace

class tst_ServerReceipts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void composesReceipt_data();
    void composesReceipt();
    void showsCardNumberOnlyByItsLastDigits();

private:
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_boss.tail()); }
    QByteArray printOrder(const QByteArray &parameters)
    {
        return ask("<a><c>4</c><d>PRINTORD</d><e>" + parameters + "</e>");
    }

    ServerStore m_store{OnPostgres};
    // A company of its own, so that nothing here depends on the demo data.
    CompanyServer m_company{m_store, "2100"};
    ServerProcess &m_server = m_company.server();
    Login &m_boss = m_company.boss();
};

void tst_ServerReceipts::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_company.start(), qPrintable(m_company.error()));

    // Department: number, name, four address lines, telephone.
    QCOMPARE(m_company.create("DEPA",
                              recordText(18,
                                         {{1, "1"},
                                          {2, "SENTRUM+PIZZA"},
                                          {3, "STORGATA+5"},
                                          {4, "0155+OSLO"},
                                          {7, "22110000"}})),
             QByteArray("1"));
    // Driver: number, name, active.
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "12"}, {2, "OLA+NORDMANN"}, {8, "T"}})),
             QByteArray("1"));
    // Customer: type, telephone, name.
    QCOMPARE(
        m_company.create("CUST", recordText(55, {{1, "1"}, {2, "22446688"}, {3, "PER+HANSEN"}})),
        QByteArray("1"));
    QCOMPARE(
        m_company.create(
            "MERC",
            recordText(
                19, {{1, "901"}, {2, "Pepperoni"}, {3, "189"}, {4, "139"}, {7, "4"}, {10, "T"}})),
        QByteArray("1"));
    QCOMPARE(
        m_company.create("MERC", recordText(19, {{1, "902"}, {2, "Cola"}, {3, "30"}, {10, "T"}})),
        QByteArray("2"));

    // A delivered order paid in cash: two merchandise lines, one with a line discount, a choice
    // and a free text; drive charge and rounding; a driver; the shop set by the second save.
    QCOMPARE(m_company.create(
                 "ORDERS", recordText(67, {{11, "BOSS"},        {12, "1"},
                                           {13, "12"},          {14, "1"},
                                           {16, "22446688"},    {17, "PER+HANSEN"},
                                           {19, "STORGATA"},    {20, "12"},
                                           {21, "B"},           {22, "3"},
                                           {23, "0155"},        {24, "OSLO"},
                                           {26, "KARI"},        {27, "91234567"},
                                           {28, w(u"RING+PÅ")}, {39, "49"},
                                           {43, "-0.2"},        {44, "389"},
                                           {48, "1"},           {57, "SKAL+BETALE+MED+500-LAPP"}})),
             QByteArray("1"));
    m_company.create("ORDELIN",
                     line("1", "1", "1", "901", "M", "Pepperoni", "139", "2", "10", "250.2"));
    m_company.create("ORDELIN", line("2", "1", "-1", "$1", "", "EKSTRA+OST", "0", "0", "0", "0"));
    m_company.create("ORDELIN", line("3", "1", "-1", "*", "", w(u"UTEN+LØK"), "0", "0", "0", "0"));
    m_company.create("ORDELIN", line("4", "1", "2", "902", "", "Cola", "30", "3", "0", "90"));
    m_company.change("ORDERS", "1", recordText(67, {{32, "1"}}));

    // A take-out order paid by card with an order discount, not yet handed to a shop, no driver.
    QCOMPARE(m_company.create("ORDERS",
                              recordText(67,
                                         {{11, "BOSS"},
                                          {14, "1"},
                                          {38, "T"},
                                          {41, "10"},
                                          {42, "3"},
                                          {44, "27"},
                                          {48, "2"},
                                          {49, "4925000000001234"},
                                          {50, "1226"}})),
             QByteArray("2"));
    m_company.create("ORDELIN", line("1", "2", "2", "902", "", "Cola", "30", "1", "0", "30"));
}

void tst_ServerReceipts::composesReceipt_data()
{
    QTest::addColumn<QByteArray>("receiptLength");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("answer");

    QByteArrayList padded = DeliveredOrder;
    while (padded.size() < 40)
        padded << QByteArray();
    QTest::newRow("print, padded to the receipt length")
        << QByteArray("40") << w(u"1¹PRINT") << receipt(padded);
    QTest::newRow("print, longer than the receipt length")
        << QByteArray("10") << w(u"1¹PRINT") << receipt(DeliveredOrder);
    QTest::newRow("print, no receipt length")
        << QByteArray("0") << w(u"1¹print") << receipt(DeliveredOrder);
    QTest::newRow("show with the driver, never padded")
        << QByteArray("40") << w(u"1¹SHOW") << receipt(DeliveredOrder, "12 OLA NORDMANN");
    QTest::newRow("show without a driver")
        << QByteArray("40") << w(u"2¹SHOW") << receipt(CardOrder);
    QTest::newRow("print a card order") << QByteArray("0") << w(u"2¹PRINT") << receipt(CardOrder);
    QTest::newRow("unknown order")
        << QByteArray("0") << w(u"99¹PRINT") << messageAnswer("Posten finnes ikke.");
    QTest::newRow("unknown order to show")
        << QByteArray("0") << w(u"99¹SHOW") << messageAnswer("Posten finnes ikke.");
    QTest::newRow("neither print nor show")
        << QByteArray("0") << w(u"1¹COPY") << messageAnswer("Feil i parametrene til PRINTORD.");
    QTest::newRow("no mode") << QByteArray("0") << QByteArray("1")
                             << messageAnswer("Feil i parametrene til PRINTORD.");
    QTest::newRow("not a key") << QByteArray("0") << w(u"1x¹PRINT")
                               << messageAnswer("Feil i parametrene til PRINTORD.");
}

void tst_ServerReceipts::composesReceipt()
{
    QFETCH(QByteArray, receiptLength);
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, answer);
    QCOMPARE(ask("<a><c>5</c><d>PUTSYSDBL</d><e>NUMLINONRECEIPT\xB9" + receiptLength + "</e>"),
             QByteArray("<1></1>!+!+!+"));
    QCOMPARE(printOrder(parameters), answer);
}

void tst_ServerReceipts::showsCardNumberOnlyByItsLastDigits()
{
    // The card number stays in the order for the client to read back, but no receipt shows
    // more of it than its last four digits.
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>ORDERS\xB9"
                 "CCNO\xB9"
                 "2</e>"),
             QByteArray("<1><3>4925000000001234</3></1>!+!+!+"));
    for (const char *mode : {"PRINT", "SHOW"}) {
        const QByteArray body = printOrder("2\xB9" + QByteArray(mode));
        QVERIFY2(body.contains("****1234"), body.constData());
        QVERIFY2(!body.contains("49250"), body.constData());
    }
}

QTEST_GUILESS_MAIN(tst_ServerReceipts)
#include "tst_ServerReceipts.moc"
