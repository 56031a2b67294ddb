// The commands that read orders back: an order's lines priced anew for a copy, a customer's
// previous orders, and the customer's order figures; and the order numbers of orders saved at
// the same moment. The same test is built a second time to run on PostgreSQL (BRX_ON_POSTGRES):
// every case must give the same bytes on both databases.
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "ServerRaces.h"
#include "WireHelpers.h"

#include <QSet>
#include <QTest>

#include <map>

namespace {

QByteArray rows(const QByteArrayList &rows)
{
    QByteArray body;
    for (const QByteArray &row : rows)
        body += "<2>" + row + "</2>";
    return "<1>" + body + "</1>!+!+!+";
}

// An order line: line number, order, merchandise key, number or marker, size, text, price,
// quantity, discount, total, half-rate flag, group.
QByteArray line(const QByteArray &lineNo,
                const QByteArray &order,
                const QByteArray &merchandise,
                const QByteArray &number,
                const QByteArray &size,
                const QByteArray &text,
                const QByteArray &price,
                const QByteArray &quantity,
                const QByteArray &discount,
                const QByteArray &halfTax,
                const QByteArray &group)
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
                       {10, "0"},
                       {11, halfTax},
                       {12, group}});
}

} // namespace

class tst_ServerOrders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void givesOrderLinesAtTodaysPrices_data();
    void givesOrderLinesAtTodaysPrices();
    void listsPreviousOrders_data();
    void listsPreviousOrders();
    void countsCustomerHistory_data();
    void countsCustomerHistory();
    void countsHistoryAcrossTheNewYear();
    void numbersOrdersSavedTogether();

private:
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_boss.tail()); }
    // Runs one statement on the company's database, for what no request may do: an order taken
    // on another day.
    bool operatorSql(const QString &statement) { return m_company.operatorSql(statement); }
    // A sent order: saved, then given its department as order entry does.
    QByteArray sentOrder(const QByteArray &customer, const QByteArray &total);

    ServerStore m_store{OnPostgres};
    // A company of its own, so that nothing here depends on the demo data.
    CompanyServer m_company{m_store, "2000"};
    ServerProcess &m_server = m_company.server();
    Login &m_boss = m_company.boss();
};

QByteArray tst_ServerOrders::sentOrder(const QByteArray &customer, const QByteArray &total)
{
    const QByteArray key
        = m_company.create("ORDERS", recordText(67, {{11, "BOSS"}, {14, customer}, {44, total}}));
    m_company.change("ORDERS", key, recordText(67, {{32, "1"}}));
    return key;
}

void tst_ServerOrders::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_company.start(), qPrintable(m_company.error()));

    // Merchandise: number (1), name (2), large and medium price (3, 4), half rate (5), order
    // discount (6), group (7), active (10), then promotion, night, take-out and morning prices,
    // large and medium each.
    QCOMPARE(m_company.create("MERC",
                              recordText(19,
                                         {{1, "901"},
                                          {2, "Pepperoni"},
                                          {3, "189"},
                                          {4, "149"},
                                          {5, "F"},
                                          {6, "T"},
                                          {7, "4"},
                                          {10, "T"},
                                          {11, "169"},
                                          {12, "129"},
                                          {13, "209"},
                                          {14, "169"},
                                          {15, "179"},
                                          {16, "139"},
                                          {17, "199"},
                                          {18, "159"}})),
             QByteArray("1"));
    QCOMPARE(m_company.create("MERC",
                              recordText(19,
                                         {{1, "902"},
                                          {2, "Cola"},
                                          {3, "35"},
                                          {5, "T"},
                                          {6, "F"},
                                          {7, "5"},
                                          {10, "T"},
                                          {11, "30"},
                                          {13, "40"},
                                          {15, "32.5"},
                                          {17, "36"}})),
             QByteArray("2"));

    // Customer 7: order 1 with lines saved out of their order, order 2 without lines.
    QCOMPARE(sentOrder("7", "380"), QByteArray("1"));
    m_company.create("ORDELIN",
                     line("3", "1", "-1", "*", "", w(u"RING+PÅ"), "0", "0", "0", "F", "-1"));
    m_company.create("ORDELIN",
                     line("1", "1", "1", "901", "M", "Pepperoni", "139", "2", "10", "F", "4"));
    m_company.create("ORDELIN",
                     line("2", "1", "-1", "$1", "", "EKSTRA+OST", "0", "0", "0", "F", "-1"));
    m_company.create("ORDELIN", line("4", "1", "2", "902", "", "Cola", "30", "3", "0", "T", "5"));
    m_company.create("ORDELIN",
                     line("5", "1", "1", "901", "S", "Pepperoni", "189", "1", "0", "F", "4"));
    QCOMPARE(sentOrder("7", "100.5"), QByteArray("2"));
    // Taken on other days: the last day of the month before, and of the year before.
    m_company.change("ORDERS", "2", recordText(67, {{41, "10"}}));
    QVERIFY(operatorSql(QStringLiteral("UPDATE \"ORDERS\" SET \"ORDDATE\" = '20240430',"
                                       " \"ORDTIME\" = '18:05:00' WHERE \"NUMKEY\" = 2")));
    QCOMPARE(sentOrder("7", "50"), QByteArray("3"));
    QVERIFY(operatorSql(QStringLiteral("UPDATE \"ORDERS\" SET \"ORDDATE\" = '20231231',"
                                       " \"ORDTIME\" = '23:59:59' WHERE \"NUMKEY\" = 3")));
    // Cancelled; never handed to a department; another customer's.
    QCOMPARE(sentOrder("7", "200"), QByteArray("4"));
    m_company.change("ORDERS", "4", recordText(67, {{61, "T"}}));
    QCOMPARE(m_company.create("ORDERS", recordText(67, {{11, "BOSS"}, {14, "7"}, {44, "70"}})),
             QByteArray("5"));
    QCOMPARE(sentOrder("8", "999"), QByteArray("6"));
    // Prices change after the order was taken.
    m_company.change("MERC", "1", recordText(19, {{4, "155"}, {14, "175"}}));
}

void tst_ServerOrders::givesOrderLinesAtTodaysPrices_data()
{
    QTest::addColumn<QByteArray>("order");
    QTest::addColumn<QByteArray>("answer");
    // Key, number or marker, size, discount, quantity, text, day price, half rate, group, order
    // discount, promotion, night, take-out and morning prices.
    QTest::newRow("lines by number, priced today")
        << QByteArray("1")
        << rows({w(u"1¹901¹M¹10¹2¹Pepperoni¹155¹F¹4¹T¹129¹175¹139¹159"),
                 w(u"-1¹$1¹¹0¹0¹EKSTRA OST¹0¹F¹-1¹F¹0¹0¹0¹0"),
                 w(u"-1¹*¹¹0¹0¹RING PÅ¹0¹F¹-1¹F¹0¹0¹0¹0"),
                 w(u"2¹902¹¹0¹3¹Cola¹35¹T¹5¹F¹30¹40¹32.5¹36"),
                 w(u"1¹901¹S¹0¹1¹Pepperoni¹189¹F¹4¹T¹169¹209¹179¹199")});
    QTest::newRow("order without lines") << QByteArray("2") << rows({});
    QTest::newRow("no such order") << QByteArray("99") << rows({});
    QTest::newRow("not a key") << QByteArray("1x")
                               << messageAnswer(w(u"Feil i parametrene til ORDELINES."));
}

void tst_ServerOrders::givesOrderLinesAtTodaysPrices()
{
    QFETCH(QByteArray, order);
    QFETCH(QByteArray, answer);
    QCOMPARE(ask("<a><c>4</c><d>ORDELINES</d><e>" + order + "</e>"), answer);
}

void tst_ServerOrders::listsPreviousOrders_data()
{
    QTest::addColumn<QByteArray>("customer");
    QTest::addColumn<QByteArray>("answer");
    // Under "Nr        Bestillt            Beløp   O.Rab", the newest first.
    QTest::newRow("every order of the customer")
        << QByteArray("7")
        << rows({w(u"5¹5         17.05.2024 12:34    70,00       0"),
                 w(u"4¹4         17.05.2024 12:34   200,00       0"),
                 w(u"1¹1         17.05.2024 12:34   380,00       0"),
                 w(u"2¹2         30.04.2024 18:05   100,50      10"),
                 w(u"3¹3         31.12.2023 23:59    50,00       0")});
    QTest::newRow("one order") << QByteArray("8")
                               << rows({w(u"6¹6         17.05.2024 12:34   999,00       0")});
    QTest::newRow("no orders") << QByteArray("9") << rows({});
    QTest::newRow("not a key") << QByteArray("")
                               << messageAnswer(w(u"Feil i parametrene til PREVORD."));
}

void tst_ServerOrders::listsPreviousOrders()
{
    QFETCH(QByteArray, customer);
    QFETCH(QByteArray, answer);
    QCOMPARE(ask("<a><c>2</c><d>PREVORD</d><e>" + customer + "</e>"), answer);
}

void tst_ServerOrders::countsCustomerHistory_data()
{
    QTest::addColumn<QByteArray>("customer");
    QTest::addColumn<QByteArray>("answer");
    const auto history = [](const QByteArrayList &figures) -> QByteArray {
        QByteArray pairs = "<8>THISMONTHNAME\xB9Mai</8><8>PREVMONTHNAME\xB9"
                           "April</8>"
                           "<8>THISYRNAME\xB9"
                           "2024</8><8>PREVYRNAME\xB9"
                           "2023</8>";
        const char *names[] = {"THISMONTHNUMORD",
                               "THISMONTHAMOUNT",
                               "PREVMONTHNUMORD",
                               "PREVMONTHAMOUNT",
                               "THISYRNUMORD",
                               "THISYRAMOUNT",
                               "PREVYRNUMORD",
                               "PREVYRAMOUNT"};
        for (int i = 0; i < 8; ++i)
            pairs += "<8>" + QByteArray(names[i]) + "\xB9" + figures.value(i) + "</8>";
        return "<1>" + pairs + "</1>!+!+!+";
    };
    // Cancelled orders and orders never handed to a department do not count.
    QTest::newRow("orders in every period")
        << QByteArray("7") << history({"1", "380,00", "1", "100,50", "2", "480,50", "1", "50,00"});
    QTest::newRow("this month only")
        << QByteArray("8") << history({"1", "999,00", "0", "0,00", "1", "999,00", "0", "0,00"});
    QTest::newRow("no orders") << QByteArray("9")
                               << history({"0", "0,00", "0", "0,00", "0", "0,00", "0", "0,00"});
    QTest::newRow("not a key") << QByteArray("-1")
                               << messageAnswer(w(u"Feil i parametrene til C_CUSTHIST."));
}

void tst_ServerOrders::countsCustomerHistory()
{
    QFETCH(QByteArray, customer);
    QFETCH(QByteArray, answer);
    QCOMPARE(ask("<a><c>5</c><d>C_CUSTHIST</d><e>" + customer + "</e>"), answer);
}

void tst_ServerOrders::countsHistoryAcrossTheNewYear()
{
    // In January the month before is December of the year before.
    CompanyServer company(m_store, "2000", "20250115080000");
    QVERIFY2(company.start(), qPrintable(company.error()));
    const auto ask = [&](const QByteArray &request) {
        return company.ask(request);
    };
    for (const QByteArray total : {"10", "20", "40"}) {
        const QByteArray key = rowsOf(ask("<a><c>7</c><g>ORDERS</g><h>0</h><i>"
                                          + recordText(67, {{14, "7"}, {44, total}}) + "</i>"))
                                   .value(0);
        QVERIFY(!key.isEmpty());
        QCOMPARE(ask("<a><c>7</c><g>ORDERS</g><h>" + key + "</h><i>" + recordText(67, {{32, "1"}})
                     + "</i>"),
                 QByteArray("<1></1>!+!+!+"));
    }
    // The first order on New Year's Day, the second on New Year's Eve; the third today.
    QVERIFY(company.operatorSql(QStringLiteral("UPDATE \"ORDERS\" SET \"ORDDATE\" = '20250101'"
                                               " WHERE \"NUMKEY\" = 1")));
    QVERIFY(company.operatorSql(QStringLiteral("UPDATE \"ORDERS\" SET \"ORDDATE\" = '20241231'"
                                               " WHERE \"NUMKEY\" = 2")));
    QCOMPARE(ask("<a><c>5</c><d>C_CUSTHIST</d><e>7</e>"),
             QByteArray("<1><8>THISMONTHNAME\xB9Januar</8><8>PREVMONTHNAME\xB9"
                        "Desember</8><8>THISYRNAME\xB9"
                        "2025</8><8>PREVYRNAME\xB9"
                        "2024</8><8>THISMONTHNUMORD\xB9"
                        "2</8><8>THISMONTHAMOUNT\xB9"
                        "50,00</8><8>PREVMONTHNUMORD\xB9"
                        "1</8><8>PREVMONTHAMOUNT\xB9"
                        "20,00</8><8>THISYRNUMORD\xB9"
                        "2</8><8>THISYRAMOUNT\xB9"
                        "50,00</8><8>PREVYRNUMORD\xB9"
                        "1</8><8>PREVYRAMOUNT\xB9"
                        "20,00</8></1>!+!+!+"));
}

void tst_ServerOrders::numbersOrdersSavedTogether()
{
    // Four order takers save two orders each at the same moment; every order gets a number of
    // its own, following the numbers already given.
    const QByteArray save = "<a><c>7</c><g>ORDERS</g><h>0</h><i>"
                            + recordText(67, {{11, "BOSS"}, {14, "9"}}) + "</i>" + m_boss.tail();
    const QList<QList<QByteArray>> answers
        = askTogether(m_server, QList<QList<QByteArray>>(4, QList<QByteArray>{save, save}));
    QSet<QByteArray> numbers;
    for (const QList<QByteArray> &client : answers) {
        for (const QByteArray &answer : client) {
            const QByteArray key = rowsOf(answer).value(0);
            QVERIFY2(!key.isEmpty(), answer.constData());
            const QByteArray number
                = ask("<a><c>5</c><d>GETSTRFLD</d><e>ORDERS\xB9NUMBER\xB9" + key + "</e>");
            numbers.insert(number);
        }
    }
    QSet<QByteArray> expected;
    for (int n = 7; n <= 14; ++n)
        expected.insert("<1><3>" + QByteArray::number(n) + "</3></1>!+!+!+");
    QCOMPARE(numbers, expected);
}

QTEST_GUILESS_MAIN(tst_ServerOrders)
#include "tst_ServerOrders.moc"
