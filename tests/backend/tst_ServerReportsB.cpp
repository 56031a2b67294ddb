// The reports of settlements, logs, customer accounts and invoices on the real server: each
// report's mark-up and its totals against the stored settlements, orders and log, the settlement
// reports against the settlement receipts, and the requests refused below the reports' level or
// with arguments that cannot be read. The same test is built a second time to run on PostgreSQL
// (BRX_ON_POSTGRES): every case must give the same bytes on both databases.
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ReportLines.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Separates the fields inside one argument string sent to the server; an empty field between two
// separators stands for an unset value, as the open-period cases below show.
const QByteArray Sep = "\xB9";
// The answer a value request gives when the server carries out the action; expect() compares each
// fixture step against it.
const QByteArray Accepted = value("T");

// The amount at the end of the first receipt line that starts with `label`, in øre.
qint64 receiptAmount(const QByteArrayList &lines, const QByteArray &label)
{
    // Only the first matching line counts, so the label must be a prefix that no earlier receipt
    // line shares. The amount is the text after the last space, e.g. a line ending in "639,00"
    // gives 63900 øre.
    for (const QByteArray &line : lines) {
        if (line.startsWith(label))
            return cents(line.mid(line.lastIndexOf(' ') + 1));
    }
    // qFail records the failure here; the 0 returned afterwards only lets the caller's comparison
    // run on and fail too.
    QTest::qFail(QByteArray("no receipt line " + label).constData(), __FILE__, __LINE__);
    return 0;
}

// The sum of one column over the rows before the last (the closing sum row), in øre.
qint64 columnSum(const QList<QByteArrayList> &rows, int column)
{
    // With an empty list, or with only the sum row, the loop does not run and the sum is 0.
    qint64 sum = 0;
    // r + 1 < size leaves out the last row. For rows {a, b, Sum}, only a and b are added, so the
    // result can be checked against the Sum row itself.
    for (qsizetype r = 0; r + 1 < rows.size(); ++r)
        sum += cents(rows[r].value(column));
    return sum;
}

// The fields newOrder() writes into an order record. The defaults make a delivered cash order
// whose total adds up: 340.2 at half rate + 49 drive charge - 0.2 rounding = 389. In the fixture,
// payment 1 is cash, 2 card and 3 on account.
struct Order
{
    // Left empty by default; newOrder() writes it in a second change, after the order exists.
    QByteArray department;
    // Customer "1" is PER HANSEN. newOrder() takes the name from this field, and "2" gives
    // FIRMA+AS.
    QByteArray customer = "1";
    QByteArray halfRate = "340.2";
    QByteArray fullRate = "0";
    QByteArray driveCharge = "49";
    QByteArray rounding = "-0.2";
    QByteArray total = "389";
    QByteArray payment = "1";
    // Only the card order sets it; the driver's sheet shows just the last four digits ("Kort ****
    // 2222").
    QByteArray card;
    // Written as T or F. The take-out order never goes out with a driver and is counted as
    // "Hentet" in the department settlement.
    bool takeOut = false;
};

} // namespace

// initTestCase() builds one company with drivers, customers, departments, orders and settlements.
// The cases after it only read those through reports, receipts and order numbers, and every
// expected figure below is traced from that data.
class tst_ServerReportsB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsDriverSettlements_data();
    void listsDriverSettlements();
    void listsDepartmentSettlements_data();
    void listsDepartmentSettlements();
    void showsOneDriverSettlement();
    void driverSettlementAgreesWithReceipt_data();
    void driverSettlementAgreesWithReceipt();
    void departmentSettlementAgreesWithReceipt();
    void saysSettlementIsMissing_data();
    void saysSettlementIsMissing();
    void logsExtraDiscounts_data();
    void logsExtraDiscounts();
    void logsCancellations();
    void showsCustomerAccount();
    void saysNoInvoicesExist_data();
    void saysNoInvoicesExist();
    void refusesBelowMenuLevel_data();
    void refusesBelowMenuLevel();
    void refusesUnreadableArguments_data();
    void refusesUnreadableArguments();

private:
    // Every helper request goes out with the boss's login tail. refusesBelowMenuLevel() builds its
    // request by hand so it can send the clerk's tail instead.
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_boss.tail()); }
    QByteArray askValue(const QByteArray &command, const QByteArray &parameters)
    {
        // Request kind 5 carries a command and its parameters and answers with a single value.
        // number() and settleDriver() cut that value out of the wrapping.
        return ask("<a><c>5</c><d>" + command + "</d>" + parameter(parameters));
    }
    QByteArray askReport(const QByteArray &command, const QByteArray &arguments)
    {
        // Request kind 8 asks for a report; refusesUnreadableArguments() compares its raw answer,
        // while report() parses it.
        return ask("<a><c>8</c><d>" + command + "</d>" + parameter(arguments));
    }
    Lines report(const QByteArray &command, const QByteArray &arguments)
    {
        return reportLines(askReport(command, arguments));
    }
    QByteArrayList receipt(const QByteArray &command, const QByteArray &number)
    {
        // Request kind 4 with the settlement number and SHOW returns the receipt text. It is split
        // into lines for receiptAmount() to search.
        return rowsOf(ask("<a><c>4</c><d>" + command + "</d><e>" + number + Sep + "SHOW</e>"));
    }
    QByteArray number(const QByteArray &order);
    QByteArray newOrder(const Order &order);
    void expect(const QByteArray &body, const QByteArray &wanted);
    QByteArray settleDriver(const QByteArray &department, const QByteArray &driver);
    // Runs SQL straight on the company's database, bypassing the server's commands; initTestCase()
    // uses it to move settlement times.
    bool operatorSql(const QString &statement) { return m_company.operatorSql(statement); }

    // OnPostgres decides which database the store uses, so the same source tests both builds.
    ServerStore m_store{OnPostgres};
    // A company of its own, so that nothing here depends on the demo data.
    CompanyServer m_company{m_store, "2300"};
    // Both references point into m_company, which is declared above them and so is built first;
    // members are initialised in declaration order.
    ServerProcess &m_server = m_company.server();
    Login &m_boss = m_company.boss();
    // A login that initTestCase() adds with level 0, too low for any of the reports.
    Login m_clerk{"2300", "CLERK", "pw2"};

    // The fixture's orders (keys) and their numbers.
    QByteArray m_cash, m_card, m_pickUp, m_account, m_cancelled, m_out, m_north;
};

void tst_ServerReportsB::expect(const QByteArray &body, const QByteArray &wanted)
{
    // The server's answer goes into the failure message, so a refused fixture step shows why.
    if (body != wanted)
        QTest::qFail(QByteArray("refused: " + body).constData(), __FILE__, __LINE__);
}

QByteArray tst_ServerReportsB::number(const QByteArray &order)
{
    // Orders are addressed by key, but reports show the order number, so each expected row gets
    // its number from the server.
    const QByteArray body = askValue("GETDBLFLD", "ORDERS" + Sep + "NUMBER" + Sep + order);
    // Skips the first six bytes of the answer and stops before "</3>": if "</3>" is at byte 9, the
    // value is bytes 6 to 8.
    return body.mid(6, body.indexOf("</3>") - 6);
}

QByteArray tst_ServerReportsB::newOrder(const Order &o)
{
    // Positions: user ID 11, customer 14, name 17, street 19, house number 20, merchandise at
    // full and half rate 35 and 36, take-out 38, drive charge 39, rounding 43, total 44, payment
    // 48, card 49.
    const QByteArray key
        = m_company.create("ORDERS",
                           recordText(67,
                                      {{11, "BOSS"},
                                       {14, o.customer},
                                       {17, o.customer == "2" ? "FIRMA+AS" : "PER+HANSEN"},
                                       {19, "STORGATA"},
                                       {20, "12"},
                                       {35, o.fullRate},
                                       {36, o.halfRate},
                                       {38, o.takeOut ? "T" : "F"},
                                       {39, o.driveCharge},
                                       {43, o.rounding},
                                       {44, o.total},
                                       {48, o.payment},
                                       {49, o.card}}));
    // The department is set at position 32 by a separate change after the create, so create() sees
    // the order without it.
    m_company.change("ORDERS", key, recordText(67, {{32, o.department}}));
    return key;
}

QByteArray tst_ServerReportsB::settleDriver(const QByteArray &department, const QByteArray &driver)
{
    // EMPZ settles one driver of one department and answers with the new settlement's number;
    // initTestCase() checks that the numbers come out as 1, 2 and 3.
    const QByteArray body = askValue("EMPZ", department + Sep + driver);
    return body.mid(6, body.indexOf("</3>") - 6);
}

void tst_ServerReportsB::initTestCase()
{
    // On the PostgreSQL build without a local PostgreSQL, every case is skipped rather than
    // failed.
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    // The company must be running before any record is created; the error text explains a failed
    // start.
    QVERIFY2(m_company.start(), qPrintable(m_company.error()));
    // The drivers get keys 1 and 2 but numbers 11 and 12 in field 1. Commands take the key, while
    // reports print the number and name, e.g. "11 PER OLSEN".
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "11"}, {2, "PER+OLSEN"}, {8, "T"}})), "1");
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "12"}, {2, "AHMED+KHAN"}, {8, "T"}})),
             "2");
    QCOMPARE(
        m_company.create("CUST", recordText(55, {{1, "1"}, {2, "22446688"}, {3, "PER+HANSEN"}})),
        "1");
    // An account customer with an invoice address.
    QCOMPARE(m_company.create("CUST",
                              recordText(55,
                                         {{1, "0"},
                                          {2, "22334455"},
                                          {3, "FIRMA+AS"},
                                          {18, "POSTBOKS+7"},
                                          {21, "0101"},
                                          {22, "OSLO"}})),
             "2");
    // Department keys 1 and 2 are the ones every department argument below refers to: 1 is SENTRUM
    // and 2 is NORD.
    QCOMPARE(m_company.create("DEPA", recordText(18, {{1, "1"}, {2, "SENTRUM"}})), "1");
    QCOMPARE(m_company.create("DEPA", recordText(18, {{1, "2"}, {2, "NORD"}})), "2");
    // An order taker, below the reports' level.
    QVERIFY(m_company.addUser(m_clerk, "KARI", 0));

    // SENTRUM: driver 11 brings back an order paid in cash, with an extra discount of 20, and
    // one paid by card; driver 12 one on account. A take-out order, a cancelled one, and one
    // still out when the shop is settled.
    Order cash;
    // The cash order keeps the default total of 389; the orders after it copy it and change only
    // what differs.
    cash.department = "1";
    m_cash = newOrder(cash);
    Order card = cash;
    card.payment = "2";
    card.card = "4925000011112222";
    // 100 at full rate + 150 at half rate, with no drive charge or rounding, gives the total of
    // 250.
    card.fullRate = "100";
    card.halfRate = "150";
    card.driveCharge = "0";
    card.rounding = "0";
    card.total = "250";
    m_card = newOrder(card);
    Order pickUp = cash;
    pickUp.takeOut = true;
    // Collected in the shop, so there is no drive charge: its total is just the 27 at half rate.
    pickUp.halfRate = "27";
    pickUp.driveCharge = "0";
    pickUp.rounding = "0";
    pickUp.total = "27";
    m_pickUp = newOrder(pickUp);
    Order account = cash;
    account.customer = "2";
    // On account for the company customer, 389 like the cash order; it becomes the only row of the
    // account statement.
    account.payment = "3";
    m_account = newOrder(account);
    m_cancelled = newOrder(cash);
    // Field 61 set to T cancels this copy of the cash order; R_CANLOG lists it and no settlement
    // counts it.
    m_company.change("ORDERS", m_cancelled, recordText(67, {{61, "T"}}));
    // Taken out by driver 2 below but never brought back, so the department settlement reports it
    // as still waiting.
    m_out = newOrder(cash);

    // DRIVEOUT takes the order key and the driver key.
    expect(askValue("DRIVEOUT", m_cash + Sep + "1"), Accepted);
    expect(askValue("DRIVEOUT", m_card + Sep + "1"), Accepted);
    expect(askValue("DRIVEOUT", m_account + Sep + "2"), Accepted);
    expect(askValue("DRIVEOUT", m_out + Sep + "2"), Accepted);
    // DRIVEBACK takes one or more order keys, separated by Sep.
    expect(askValue("DRIVEBACK", m_cash + Sep + m_card), Accepted);
    expect(askValue("DRIVEBACK", m_account), Accepted);
    // An extra discount of 20 on the cash order: its 389 becomes 369 in the settlements and the
    // discount log.
    expect(askValue("XDISC", m_cash + Sep + "20"), Accepted);
    // Settlement 1 takes driver 1's returned orders in SENTRUM: 389 + 250 = 639 ordered, less 20 =
    // 619, of which 369 is cash.
    QCOMPARE(settleDriver("1", "1"), "1");
    // Settlement 2 holds only the account order, 389. The order still out with the same driver is
    // not in it.
    QCOMPARE(settleDriver("1", "2"), "2");
    // Settles SENTRUM: 389 + 250 + 389 + 27 = 1055 ordered, less 20 = 1035. Cash is 369 + 27 =
    // 396, and one order is still waiting.
    QCOMPARE(askValue("DEPAZ", "1"), value("1"));

    // NORD: one order of driver 11, settled a week earlier.
    Order north = cash;
    north.department = "2";
    m_north = newOrder(north);
    expect(askValue("DRIVEOUT", m_north + Sep + "1"), Accepted);
    expect(askValue("DRIVEBACK", m_north), Accepted);
    // NORD's single order makes driver settlement 3, so the two departments' settlements can be
    // told apart in the lists.
    QCOMPARE(settleDriver("2", "1"), "3");
    QCOMPARE(askValue("DEPAZ", "2"), value("2"));
    // Only NORD's driver settlement 3 and department settlement 2 are moved to an earlier day. The
    // period filters can then split them from SENTRUM's, which keep the time they were made.
    QVERIFY(operatorSql(QStringLiteral(
        "UPDATE settlements SET at = '20240510 18:00:00' WHERE number = 3 AND kind = 'EMPZ'")));
    QVERIFY(operatorSql(QStringLiteral(
        "UPDATE settlements SET at = '20240510 18:05:00' WHERE number = 2 AND kind = 'DEPAZ'")));
}

void tst_ServerReportsB::listsDriverSettlements_data()
{
    QTest::addColumn<QByteArray>("arguments");
    // Each row's arguments are department, first date and last date; department 0 means all
    // ("Avdeling: %Alle").
    QTest::addColumn<QByteArrayList>("numbers"); // the settlements listed, in order
    QTest::addColumn<QByteArray>("info");

    QTest::newRow("all departments, open period")
        << "0" + Sep + Sep << QByteArrayList{"1", "2", "3"}
        << QByteArray("I Avdeling: %Alle$Periode: % - ");
    QTest::newRow("one department")
        << "1" + Sep + "20240501" + Sep + "20240531" << QByteArrayList{"1", "2"}
        << QByteArray("I Avdeling: %SENTRUM$Periode: %01.05.2024 - 31.05.2024");
    // A period of one day still takes in a settlement made during that day, so both ends are
    // inclusive.
    QTest::newRow("the day of the settlement, both ends counting")
        << "0" + Sep + "20240510" + Sep + "20240510" << QByteArrayList{"3"}
        << QByteArray("I Avdeling: %Alle$Periode: %10.05.2024 - 10.05.2024");
    QTest::newRow("from a date on") << "0" + Sep + "20240511" + Sep << QByteArrayList{"1", "2"}
                                    << QByteArray("I Avdeling: %Alle$Periode: %11.05.2024 - ");
    // NORD's only settlement lies before this period, so the list is empty.
    QTest::newRow("none in the period")
        << "2" + Sep + "20240511" + Sep + "20240531" << QByteArrayList{}
        << QByteArray("I Avdeling: %NORD$Periode: %11.05.2024 - 31.05.2024");
}

void tst_ServerReportsB::listsDriverSettlements()
{
    QFETCH(QByteArray, arguments);
    QFETCH(QByteArrayList, numbers);
    QFETCH(QByteArray, info);
    // The first three lines are the title, the information line and the landscape layout, in that
    // order.
    const Lines lines = report("R_DRIVZLIST", arguments);
    QCOMPARE(lines.value(0), w(u"T Ansattoppgjør - Liste"));
    QCOMPARE(lines.value(1), info);
    QCOMPARE(lines.value(2), "Z LANDSCAPE");
    const QList<QList<QByteArrayList>> tables = tablesOf(lines);
    QCOMPARE(tables.size(), 1);
    if (numbers.isEmpty()) {
        // With nothing to list there is still one table, with no rows, followed by one text line.
        QCOMPARE(tables[0].size(), 0);
        QCOMPARE(textsOf(lines), QByteArrayList{w(u"Ingen ansattoppgjør i perioden.")});
        return;
    }
    QVERIFY(lines.contains("O 1"));
    // The column heading is the line just before the table starts.
    QCOMPARE(lines.value(lines.indexOf("Z STARTTABLE") - 1),
             w(u"H Nr|Tid|Avdeling|Sjåfør|Antall|Bestilt|Ekstrarabatt|Sum|Kontant"));
    const QList<QByteArrayList> &rows = tables[0];
    // One row per settlement, plus the closing sum row.
    QCOMPARE(rows.size(), numbers.size() + 1);
    int orders = 0;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QCOMPARE(rows[i].value(0), numbers[i]);
        // Settlement 2 is driver 12's order on account; 1 and 3 are driver 11's.
        QCOMPARE(rows[i].value(3), numbers[i] == "2" ? "12 AHMED KHAN" : "11 PER OLSEN");
        // What was taken, less the extra discounts, is the sum.
        QCOMPARE(cents(rows[i][5]) + cents(rows[i][6]), cents(rows[i][7]));
        // Counts the orders so the sum row's count can be checked below.
        orders += rows[i].value(4).toInt();
    }
    // Settlement 1: 389 in cash with 20 off and 250 by card; 2: 389 on account; 3: 389 in cash.
    const std::map<QByteArray, QByteArrayList> expected = {
        {"1", {"2", "639,00", "-20,00", "619,00", "369,00"}},
        {"2", {"1", "389,00", "0,00", "389,00", "0,00"}},
        {"3", {"1", "389,00", "0,00", "389,00", "389,00"}},
    };
    // Columns 4 to 8 are count, ordered, extra discount, sum and cash; settlement 2 has no cash
    // because its order is on account.
    for (qsizetype i = 0; i < numbers.size(); ++i)
        QCOMPARE(rows[i].mid(4), expected.at(numbers[i]));
    const QByteArrayList &sum = rows.last();
    QCOMPARE(sum.value(0), "Sum");
    // The sum row names the number of settlements in column 3 instead of a driver.
    QCOMPARE(sum.value(3), QByteArray::number(numbers.size()) + w(u" oppgjør"));
    QCOMPARE(sum.value(4).toInt(), orders);
    // Each money column of the sum row equals the rows above it, e.g. cash 369 + 0 + 389 = 758
    // when all three are listed.
    for (int column = 5; column <= 8; ++column)
        QCOMPARE(cents(sum.value(column)), columnSum(rows, column));
}

void tst_ServerReportsB::listsDepartmentSettlements_data()
{
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<QByteArrayList>("numbers");

    QTest::newRow("all") << "0" + Sep + Sep << QByteArrayList{"1", "2"};
    QTest::newRow("one department") << "2" + Sep + Sep << QByteArrayList{"2"};
    // Only SENTRUM's settlement was made that day, since NORD's was moved to an earlier one.
    QTest::newRow("one day") << "0" + Sep + "20240517" + Sep + "20240517" << QByteArrayList{"1"};
    // An open end after the start date; no settlement is that late.
    QTest::newRow("none") << "0" + Sep + "20240601" + Sep << QByteArrayList{};
}

void tst_ServerReportsB::listsDepartmentSettlements()
{
    QFETCH(QByteArray, arguments);
    QFETCH(QByteArrayList, numbers);
    const Lines lines = report("R_DEPAZLIST", arguments);
    QCOMPARE(lines.value(0), w(u"T Avdelingsoppgjør - Liste"));
    const QList<QList<QByteArrayList>> tables = tablesOf(lines);
    QCOMPARE(tables.size(), 1);
    if (numbers.isEmpty()) {
        QCOMPARE(textsOf(lines), QByteArrayList{w(u"Ingen avdelingsoppgjør i perioden.")});
        return;
    }
    // After Sum come the payment columns 8 to 11 (cash, card, account, Forh.bet) and then Venter,
    // the count of orders still out.
    QCOMPARE(lines.value(lines.indexOf("Z STARTTABLE") - 1),
             "H Nr|Tid|Avdeling|Av|Antall|Bestilt|Ekstrarabatt|Sum|Kontant|Kort|Konto|Forh.bet|"
             "Venter");
    // SENTRUM: the cash and card orders, the one on account and the take-out order, one order
    // still out; NORD: one order in cash.
    const std::map<QByteArray, QByteArrayList> expected = {
        {"1",
         {"1",
          "17.05.2024 12:34",
          "SENTRUM",
          "BOSS",
          "4",
          "1055,00",
          "-20,00",
          "1035,00",
          "396,00",
          "250,00",
          "389,00",
          "0,00",
          "1"}},
        {"2",
         {"2",
          "10.05.2024 18:05",
          "NORD",
          "BOSS",
          "1",
          "389,00",
          "0,00",
          "389,00",
          "389,00",
          "0,00",
          "0,00",
          "0,00",
          "0"}},
    };
    const QList<QByteArrayList> &rows = tables[0];
    // One row per settlement, plus the sum row.
    QCOMPARE(rows.size(), numbers.size() + 1);
    for (qsizetype i = 0; i < numbers.size(); ++i)
        QCOMPARE(rows[i], expected.at(numbers[i]));
    const QByteArrayList &sum = rows.last();
    QCOMPARE(sum.value(0), "Sum");
    // Column 12 is a count and is left out; columns 5 to 11 are checked against columnSum().
    for (int column = 5; column <= 11; ++column)
        QCOMPARE(cents(sum.value(column)), columnSum(rows, column));
    // The payment columns add up to the sum.
    for (const QByteArrayList &row : rows)
        QCOMPARE(cents(row[8]) + cents(row[9]) + cents(row[10]) + cents(row[11]), cents(row[7]));
}

void tst_ServerReportsB::showsOneDriverSettlement()
{
    // The rows show order numbers, not keys, so both are asked for before building the expected
    // lines.
    const QByteArray cash = number(m_cash);
    const QByteArray card = number(m_card);
    // The whole sheet is compared line by line: a heading table, the orders with their sum, and
    // the payments by type with their sum. The amount the driver owes, 369,00, equals the Kontant
    // row.
    QCOMPARE(report("R_DRIVZONE", "1"),
             Lines({w(u"T Ansattoppgjør nr 1"),
                    w(u"I Avdeling: %SENTRUM$Sjåfør: %11 PER OLSEN$Tid: %17.05.2024 12:34$Oppgjort "
                      u"av: %BOSS"),
                    "Z VERSION_3",
                    "F <9000",
                    "H ",
                    "Z STARTTABLE",
                    w(u"D Ansattoppgjør nr 1"),
                    "D Avdeling: SENTRUM",
                    w(u"D Sjåfør: 11 PER OLSEN"),
                    "D Tid: 17.05.2024 12:34",
                    "D Oppgjort av: BOSS",
                    "Z ENDTABLE",
                    "X ",
                    "O 1",
                    "F <1000|<2200|<3800|>1400|>1400|>1400",
                    w(u"H Nr|Betaling|Levert til|Bestilt|Ekstrarabatt|Betalt"),
                    "Z STARTTABLE",
                    "D " + cash
                        + "\xB7Kontant\xB7STORGATA 12\xB7"
                          "389,00\xB7-20,00\xB7"
                          "369,00",
                    "D " + card
                        + "\xB7Kort **** 2222\xB7STORGATA 12\xB7"
                          "250,00\xB7"
                          "0,00\xB7"
                          "250,00",
                    "D Sum\xB7"
                    "2 bestillinger\xB7\xB7"
                    "639,00\xB7-20,00\xB7"
                    "619,00",
                    "Z ENDTABLE",
                    "X ",
                    "F <3000|>1000|>1600",
                    w(u"H Betaling|Antall|Beløp"),
                    "Z STARTTABLE",
                    "D Kontant\xB7"
                    "1\xB7"
                    "369,00",
                    "D Kort\xB7"
                    "1\xB7"
                    "250,00",
                    "D Sum\xB7"
                    "2\xB7"
                    "619,00",
                    "Z ENDTABLE",
                    "X ",
                    w(u"X Sjåføren skal betale: 369,00")}));
}

void tst_ServerReportsB::driverSettlementAgreesWithReceipt_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::newRow("cash, card and an extra discount") << QByteArray("1");
    QTest::newRow("on account") << QByteArray("2");
    QTest::newRow("another shop") << QByteArray("3");
}

void tst_ServerReportsB::driverSettlementAgreesWithReceipt()
{
    QFETCH(QByteArray, number);
    // The first table is the heading (title and information) of the driver's sheet.
    const QList<QList<QByteArrayList>> tables = tablesOf(report("R_DRIVZONE", number)).mid(1);
    QCOMPARE(tables.size(), 2);
    // The same settlement's receipt; each total on the sheet must appear on it under the matching
    // label.
    const QByteArrayList receiptLines = receipt("PRINTEMPZ", number);
    const QByteArrayList &sum = tables[0].last();
    // The sum row's columns 3, 4 and 5 are ordered, extra discount and paid.
    QCOMPARE(cents(sum[3]), receiptAmount(receiptLines, "Bestilt"));
    QCOMPARE(cents(sum[4]), receiptAmount(receiptLines, "Ekstrarabatt"));
    QCOMPARE(cents(sum[5]), receiptAmount(receiptLines, "Sum"));
    QCOMPARE(cents(sum[5]), columnSum(tables[0], 5));
    // The payments table ends with the same total as the orders table.
    QCOMPARE(cents(tables[1].last()[2]), cents(sum[5]));
    // The receipt labels each payment type with its count, e.g. "Kontant (1)", which is built here
    // from the row's first two cells.
    for (const QByteArrayList &row : tables[1].mid(0, tables[1].size() - 1))
        QCOMPARE(cents(row[2]), receiptAmount(receiptLines, row[0] + " (" + row[1] + ")"));
    const QByteArrayList texts = textsOf(report("R_DRIVZONE", number));
    // The amount after the last space of the sheet's last text line.
    QCOMPARE(cents(texts.last().mid(texts.last().lastIndexOf(' ') + 1)),
             receiptAmount(receiptLines, w(u"Sjåføren skal betale")));
}

void tst_ServerReportsB::departmentSettlementAgreesWithReceipt()
{
    const Lines lines = report("R_DEPAZONE", "1");
    QCOMPARE(lines.value(0), w(u"T Avdelingsoppgjør nr 1"));
    // Besides the settlement, the information names the span of the settled orders' dates.
    QCOMPARE(lines.value(1),
             "I Avdeling: %SENTRUM$Tid: %17.05.2024 12:34$Oppgjort av: %BOSS$Bestillinger: "
             "%17.05.2024 - "
             "17.05.2024");
    const QList<QList<QByteArrayList>> tables = tablesOf(lines);
    // Totals, payments by type, VAT and deliveries by driver, in that order.
    QCOMPARE(tables.size(), 4);
    // Totals: 1055 ordered, one extra discount of -20, and 1035 in all over 4 orders.
    QCOMPARE(tables[0],
             QList<QByteArrayList>({{"Bestilt", "4", "1055,00"},
                                    {"Ekstrarabatt", "1", "-20,00"},
                                    {"Sum", "4", "1035,00"}}));
    const QByteArrayList r = receipt("PRINTDEPAZ", "1");
    QCOMPARE(cents(tables[0][0][2]), receiptAmount(r, "Bestilt"));
    QCOMPARE(cents(tables[0][2][2]), receiptAmount(r, "Sum"));
    // By payment type, as on the receipt.
    QCOMPARE(tables[1],
             QList<QByteArrayList>({{"Kontant", "2", "396,00"},
                                    {"Kort", "1", "250,00"},
                                    {"Konto", "1", "389,00"},
                                    {"Sum", "4", "1035,00"}}));
    // The three payment rows, without the sum, each match a receipt line such as "Kort (1)".
    for (const QByteArrayList &row : tables[1].mid(0, 3))
        QCOMPARE(cents(row[2]), receiptAmount(r, row[0] + " (" + row[1] + ")"));
    // The VAT table: its sum row holds the receipt's sum line, gross with the rounding.
    const QByteArrayList &vatSum = tables[2].last();
    QCOMPARE(vatSum[0], "Sum");
    QCOMPARE(cents(vatSum[1]), cents(tables[0][2][2]));
    QByteArray receiptSum;
    // A prefix with spaces picks the receipt's VAT sum line and not other lines that begin with
    // "Sum". When several match, the last one wins.
    for (const QByteArray &line : r) {
        if (line.startsWith("Sum     "))
            receiptSum = line.simplified();
    }
    // simplified() collapses the receipt's runs of spaces, so the line can be compared with the
    // cells joined by single spaces.
    QCOMPARE(receiptSum, ("Sum " + vatSum[1] + ' ' + vatSum[2] + ' ' + vatSum[3]));
    for (const QByteArrayList &row : tables[2].mid(0, tables[2].size() - 1)) {
        // The rounding row is left out. Every other VAT row must satisfy column 1 less column 2
        // equals column 3.
        if (row[0] != "Avrunding")
            QCOMPARE(cents(row[1]) - cents(row[2]), cents(row[3]));
    }
    // The VAT rows, rounding included, add up to the sum row.
    QCOMPARE(cents(vatSum[1]), columnSum(tables[2], 1));
    // Delivered by each driver, and collected in the shop.
    QCOMPARE(tables[3],
             QList<QByteArrayList>({{"11 PER OLSEN", "2", "619,00"},
                                    {"12 AHMED KHAN", "1", "389,00"},
                                    {"Hentet", "1", "27,00"},
                                    {"Sum", "4", "1035,00"}}));
    QCOMPARE(cents(tables[3][2][2]), receiptAmount(r, "Hentet"));
    // The one order still out with driver 12 is not in the settlement and is reported as waiting.
    QCOMPARE(textsOf(lines).last(), w(u"Ikke med, venter på sjåfør: 1"));
}

void tst_ServerReportsB::saysSettlementIsMissing_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("driver") << QByteArray("R_DRIVZONE") << w(u"T Ansattoppgjør nr 99")
                            << w(u"Ansattoppgjør nr 99 finnes ikke.");
    QTest::newRow("department") << QByteArray("R_DEPAZONE") << w(u"T Avdelingsoppgjør nr 99")
                                << w(u"Avdelingsoppgjør nr 99 finnes ikke.");
}

void tst_ServerReportsB::saysSettlementIsMissing()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, text);
    // A settlement that does not exist gives the report's skeleton, with empty information, format
    // and heading lines, an empty table and one text.
    QCOMPARE(report(command, "99"),
             Lines({title, "I ", "F ", "H ", "Z STARTTABLE", "Z ENDTABLE", "X " + text}));
}

void tst_ServerReportsB::logsExtraDiscounts_data()
{
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<bool>("listed");
    // The arguments are the first and last date; an empty field leaves that end open.
    QTest::newRow("the day") << "20240517" + Sep + "20240517" << true;
    QTest::newRow("open period") << Sep << true;
    // Ends the day before the discount, so nothing is listed; the next row starts the day after.
    QTest::newRow("before") << Sep + "20240516" << false;
    QTest::newRow("after") << "20240518" + Sep << false;
}

void tst_ServerReportsB::logsExtraDiscounts()
{
    QFETCH(QByteArray, arguments);
    QFETCH(bool, listed);
    const Lines lines = report("R_XDISCLOG", arguments);
    QCOMPARE(lines.value(0), "T X-Rabatt logg");
    if (!listed) {
        QCOMPARE(textsOf(lines), QByteArrayList{"Ingen ekstrarabatter i perioden."});
        return;
    }
    // The single discount: the cash order with 389 ordered and 20 off. The sum row counts one
    // change and adds the last column.
    QCOMPARE(tablesOf(lines),
             QList<QList<QByteArrayList>>({{{"17.05.2024 12:34",
                                             number(m_cash),
                                             "SENTRUM",
                                             "BOSS",
                                             "389,00",
                                             "0,00",
                                             "20,00",
                                             "20,00"},
                                            {"Sum", "1 endr.", "", "", "", "", "", "20,00"}}}));
}

void tst_ServerReportsB::logsCancellations()
{
    // The cancelled copy of the cash order, listed by its number with customer, user and its 389.
    const Lines lines = report("R_CANLOG", "20240517" + Sep + "20240517");
    QCOMPARE(lines.mid(0, 2), Lines({"T Annulering logg", "I Periode: %17.05.2024 - 17.05.2024"}));
    QCOMPARE(lines.value(lines.indexOf("Z STARTTABLE") - 1),
             w(u"H Tid|Bestilling|Dato|Avdeling|Kunde|Bruker|Beløp"));
    QCOMPARE(tablesOf(lines),
             QList<QList<QByteArrayList>>({{{"17.05.2024 12:34",
                                             number(m_cancelled),
                                             "17.05.2024",
                                             "SENTRUM",
                                             "PER HANSEN",
                                             "BOSS",
                                             "389,00"},
                                            {"Sum", "1 best.", "", "", "", "", "389,00"}}}));
    // A period with no cancellations gives just the text and no rows.
    QCOMPARE(textsOf(report("R_CANLOG", "20240101" + Sep + "20240131")),
             QByteArrayList{"Ingen annullerte bestillinger i perioden."});
}

void tst_ServerReportsB::showsCustomerAccount()
{
    // Customer 2 is the account customer; the information line is built from its name, phone and
    // invoice address fields.
    const Lines lines = report("R_CUSTACCOUNT", "2");
    QCOMPARE(
        lines.mid(0, 2),
        Lines({"T Kontoutskrift",
               "I Kunde: %FIRMA AS$Kunde ID: %22334455$Fakturaadresse: %POSTBOKS 7 0101 OSLO"}));
    // A letter: the heading table first (no page headers in this layout).
    QVERIFY(lines.contains("Z VERSION_2"));
    QCOMPARE(tablesOf(lines).value(0).value(0), QByteArrayList{"Kontoutskrift"});
    // Only the order on account; the customer owes it, none of it invoiced yet.
    QCOMPARE(tablesOf(lines).mid(1),
             QList<QList<QByteArrayList>>(
                 {{{"17.05.2024", number(m_account), "STORGATA 12", "", "389,00"},
                   {"Sum", "1", w(u"bestillinger på konto"), "", "389,00"}},
                  {{"Ikke fakturert", "389,00"},
                   {"Fakturert, ikke betalt", "0,00"},
                   {"Skyldig", "389,00"}}}));
    QVERIFY(textsOf(lines).contains("Kunden har ingen fakturaer."));

    // A customer without orders on account.
    const QList<QList<QByteArrayList>> none = tablesOf(report("R_CUSTACCOUNT", "1"));
    QCOMPARE(none.value(1),
             QList<QByteArrayList>({{"Sum", "0", w(u"bestillinger på konto"), "", "0,00"}}));
    // An unknown customer gives one text line instead of the tables.
    QCOMPARE(textsOf(report("R_CUSTACCOUNT", "99")), QByteArrayList{"Kunden finnes ikke."});
}

void tst_ServerReportsB::saysNoInvoicesExist_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<Lines>("lines");
    // Builds the skeleton every invoice report gives here, since the company has no invoices:
    // title, information, empty format and heading, an empty table and one text.
    const auto nothing =
        [](const QByteArray &title, const QByteArray &info, const QByteArray &text) {
            return Lines(
                {"T " + title, "I " + info, "F ", "H ", "Z STARTTABLE", "Z ENDTABLE", "X " + text});
        };
    QTest::newRow("journal") << QByteArray("R_INVOJO") << "20240501" + Sep + "20240531"
                             << nothing("Fakturajournal",
                                        "Fakturadato: %01.05.2024 - 31.05.2024",
                                        "Ingen fakturaer med fakturadato i perioden.");
    QTest::newRow("invoices") << QByteArray("R_INVOICE") << "1" + Sep + "5"
                              << nothing("Fakturaer",
                                         "Fakturanr: %1 - 5",
                                         "Ingen fakturaer med fakturanr 1 - 5.");
    QTest::newRow("reminder list")
        << QByteArray("R_REMLIST") << QByteArray("20240517")
        << nothing("Purreliste",
                   "Forfallsdato t. o. m.: %17.05.2024",
                   "Ingen ubetalte fakturaer med forfall t. o. m. 17.05.2024.");
    // Without a date the information ends after "%", and the text leaves out the due date.
    QTest::newRow("reminder list without a date")
        << QByteArray("R_REMLIST") << QByteArray()
        << nothing("Purreliste", "Forfallsdato t. o. m.: %", "Ingen ubetalte fakturaer.");
    QTest::newRow("reminder") << QByteArray("R_REM") << QByteArray("7")
                              << nothing("Purring", "Fakturanr: %7", "Faktura nr 7 finnes ikke.");
    // Invoice 0 is read as a number and reported missing, while R_DRIVZONE with 0 is refused as
    // unreadable.
    QTest::newRow("reminder of 0")
        << QByteArray("R_REM") << QByteArray("0")
        << nothing("Purring", "Fakturanr: %0", "Faktura nr 0 finnes ikke.");
}

void tst_ServerReportsB::saysNoInvoicesExist()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, arguments);
    QFETCH(Lines, lines);
    QCOMPARE(report(command, arguments), lines);
}

void tst_ServerReportsB::refusesBelowMenuLevel_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("arguments");
    const QByteArray period = "20240501" + Sep + "20240531";
    // One row per report command, each with arguments the boss's request accepts.
    QTest::newRow("driver settlements") << QByteArray("R_DRIVZLIST") << "0" + Sep + period;
    QTest::newRow("one driver settlement") << QByteArray("R_DRIVZONE") << QByteArray("1");
    QTest::newRow("department settlements") << QByteArray("R_DEPAZLIST") << "0" + Sep + period;
    QTest::newRow("one department settlement") << QByteArray("R_DEPAZONE") << QByteArray("1");
    QTest::newRow("extra discount log") << QByteArray("R_XDISCLOG") << period;
    QTest::newRow("cancellation log") << QByteArray("R_CANLOG") << period;
    QTest::newRow("account statement") << QByteArray("R_CUSTACCOUNT") << QByteArray("2");
    QTest::newRow("invoice journal") << QByteArray("R_INVOJO") << period;
    QTest::newRow("invoices") << QByteArray("R_INVOICE") << "1" + Sep + "5";
    QTest::newRow("reminder list") << QByteArray("R_REMLIST") << QByteArray("20240517");
    QTest::newRow("reminder") << QByteArray("R_REM") << QByteArray("1");
}

void tst_ServerReportsB::refusesBelowMenuLevel()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, arguments);
    QCOMPARE(
        m_server.ask("<a><c>8</c><d>" + command + "</d><e>" + arguments + "</e>" + m_clerk.tail()),
        messageAnswer("Du har ikke tilgang til dette !"));
    // The same request of an extended user gives a report.
    QVERIFY(report(command, arguments).size() > 3);
}

void tst_ServerReportsB::refusesUnreadableArguments_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("arguments");
    // The department is missing, so the dates take its place.
    QTest::newRow("list without department") << QByteArray("R_DRIVZLIST") << "20240501" + Sep;
    QTest::newRow("list with a date that is none")
        << QByteArray("R_DEPAZLIST") << "0" + Sep + "20240231" + Sep + "20240301";
    QTest::newRow("list with a negative department")
        << QByteArray("R_DEPAZLIST") << "-1" + Sep + Sep;
    QTest::newRow("settlement 0") << QByteArray("R_DRIVZONE") << QByteArray("0");
    QTest::newRow("settlement not a number") << QByteArray("R_DEPAZONE") << QByteArray("1x");
    QTest::newRow("settlement missing") << QByteArray("R_DEPAZONE") << QByteArray();
    // The logs need two date fields, even when empty, and one is given here.
    QTest::newRow("log with one date") << QByteArray("R_XDISCLOG") << QByteArray("20240501");
    QTest::newRow("log with a short date") << QByteArray("R_CANLOG") << "2024051" + Sep;
    QTest::newRow("customer 0") << QByteArray("R_CUSTACCOUNT") << QByteArray("0");
    QTest::newRow("invoice numbers not numbers") << QByteArray("R_INVOICE") << "a" + Sep + "b";
    QTest::newRow("reminder list date") << QByteArray("R_REMLIST") << QByteArray("17.05.2024");
    // The reminder takes one invoice number, and two fields are refused.
    QTest::newRow("reminder of two") << QByteArray("R_REM") << "1" + Sep + "2";
}

void tst_ServerReportsB::refusesUnreadableArguments()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, arguments);
    // The refusal message names the command that was asked for.
    QCOMPARE(askReport(command, arguments),
             messageAnswer("Feil i parametrene til " + command + '.'));
}

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ServerReportsB)
#include "tst_ServerReportsB.moc"
