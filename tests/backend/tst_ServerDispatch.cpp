// The shop's commands on the real server: the orders waiting to go out, drivers by employee
// number, drive-out, drive-back in both forms, the extra discount and its log, the driver and
// department settlements with their receipts, the department status list, a whole day of a shop,
// and two shops doing the same thing at the same moment. The same test is built a second time to
// run on PostgreSQL (BRX_ON_POSTGRES): every case must give the same bytes on both databases.
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "ServerRaces.h"
#include "WireHelpers.h"

#include <QRegularExpression>
#include <QTest>

#include <map>

namespace {

// Joins the parameters of one request, such as order key, Sep, driver key. It also splits each
// list row the server returns into the row's key and its display line.
const QByteArray Sep = "\xB9";
// The whole answer to a value request that succeeded. Cases compare the complete answer with this,
// so any message that came with it would fail the comparison.
const QByteArray Accepted = value("T");
// Two requests meet inside the server in only some rounds of a race; a broken rule shows within
// a few dozen.
constexpr int Rounds = 60;

// Builds a whole list answer as the server sends it: each row inside <2> tags, all rows inside
// <1>, then the closing marker. An empty list gives "<1></1>!+!+!+", which is what UNDELIV and the
// DRIVEBACK list return once nothing is left.
QByteArray rows(const QByteArrayList &rows)
{
    QByteArray body;
    for (const QByteArray &row : rows)
        body += "<2>" + row + "</2>";
    return "<1>" + body + "</1>!+!+!+";
}

// An answer of a value and a message.
QByteArray valueAndMessage(const QByteArray &v, const QByteArray &message)
{
    // Carries both a <3> value and a <4> message. EMPZ and DEPAZ answer this way with value "0"
    // and the reason when nothing is left to settle, so a caller tells a refusal from a settlement
    // number by the value.
    return "<1><3>" + v + "</3><4>" + message + "</4></1>!+!+!+";
}

// What an order is made of, as order entry saves it.
struct Order
{
    QByteArray department; // empty: not yet sent to a shop
    // The defaults make one delivery order whose amounts agree: half rate 340.2 plus drive charge
    // 49 plus rounding -0.2 gives the total 389. Lists and refusal messages show that figure as
    // 389,00. Text fields use + for a blank, which the server shows as a space.
    QByteArray street = "STORGATA";
    QByteArray houseNo = "12";
    QByteArray entrance;
    QByteArray mapRef;
    QByteArray customer = "PER+HANSEN";
    QByteArray fullRate = "0"; // merchandise amounts
    QByteArray halfRate = "340.2";
    QByteArray driveCharge = "49";
    QByteArray rounding = "-0.2";
    // An extra discount may equal this total but not exceed it. givesExtraDiscount accepts 389 and
    // refuses 390 with a message naming 389,00.
    QByteArray total = "389";
    // Payment 1 is listed and printed as Kontant and 2 as Kort. In runsAFullDay, 3 is printed as
    // Konto and 4 as Forhåndsbetalt.
    QByteArray payment = "1";
    // The driver receipt shows only the last four digits of this number after Kort.
    QByteArray card;
    // A take-out order is listed with HENTES and the customer's name in place of an address.
    // DRIVEOUT refuses it, and DEPAZ settles it without any driver settlement.
    bool takeOut = false;
};

// How far an order has come before a case starts.
enum State { Taken, Cancelled, DrivenOut, DrivenBack, DriverSettled, TakeOut, NoShop };

// The amount at the end of a receipt line, in øre: "   Ekstrarabatt   -20,00" gives -2000.
qint64 amountOf(const QByteArray &line)
{
    // Matches the last amount on a line: an optional minus, whole kroner, a comma and exactly two
    // decimals at the very end. Being static, the pattern object is built only once for all calls.
    static const QRegularExpression amount(QStringLiteral("(-?\\d+),(\\d\\d)$"));
    const QRegularExpressionMatch m = amount.match(QString::fromLatin1(line));
    // A line with no such amount counts as 0, so a missing figure shows up as a wrong sum in the
    // comparisons.
    if (!m.hasMatch())
        return 0;
    const qint64 whole = m.captured(1).toLongLong();
    const qint64 cents = m.captured(2).toLongLong();
    // The minus sits on the whole part only, so the cents take the sign from the text. "-20,00"
    // gives -20*100 - 0 = -2000. "-0,50" gives whole 0, yet -50, which is why the sign is read
    // from the text and not from the parsed number.
    return whole * 100 + (m.captured(1).startsWith(u'-') ? -cents : cents);
}

// The amount of the first line that starts with `label`.
qint64 amountAfter(const QByteArrayList &lines, const QByteArray &label)
{
    // Only the first line with the prefix counts. In the department receipt "Sum " matches the
    // totals line, which comes before the VAT table's own Sum row.
    for (const QByteArray &line : lines) {
        if (line.startsWith(label))
            return amountOf(line);
    }
    // qFail records the failure and returns, so the caller goes on with 0 and its own comparison
    // fails as well.
    QTest::qFail(QByteArray("no line " + label).constData(), __FILE__, __LINE__);
    return 0;
}

} // namespace

// Every slot except runsAFullDay works on one shared server, and nothing is cleaned up between
// slots. Each case therefore makes its own department and orders and checks only those. Counters
// such as settlement numbers carry over from earlier cases, which is why settlements are checked
// as "greater than 0" and "one more", never as fixed numbers.
class tst_ServerDispatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsUndeliveredOrders();
    void refusesUndeliveredListOf_data();
    void refusesUndeliveredListOf();
    void showsDepartmentStatus();
    void findsDriverByEmployeeNumber_data();
    void findsDriverByEmployeeNumber();
    void drivesOut_data();
    void drivesOut();
    void drivesBack();
    void givesExtraDiscount_data();
    void givesExtraDiscount();
    void logsOnlyChangedDiscounts();
    void settlesDriver();
    void settlesDepartment();
    void refusesSettlementReceipt_data();
    void refusesSettlementReceipt();
    void runsAFullDay();
    // The three race cases send the same request from the boss login and from m_shop at once and
    // check that exactly one wins.
    void drivingOutAtOnce();
    void drivingBackAtOnce();
    void settlingAtOnce();

private:
    // Every request of the cases goes out with the boss login's tail appended, so all cases but
    // the races act as the boss. The discount log is expected to record the user BOSS.
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_boss.tail()); }
    QByteArray askValue(const QByteArray &command, const QByteArray &parameters)
    {
        // Value requests (kind 5) are answered with one value or a message. The cases compare them
        // with Accepted, value() or messageAnswer().
        return ask("<a><c>5</c><d>" + command + "</d>" + parameter(parameters));
    }
    QByteArray askList(const QByteArray &command, const QByteArray &parameters)
    {
        // The same command can be asked in both kinds. As a list (kind 2), DRIVEBACK gives a
        // driver's orders out from a shop; as a value (kind 5), it brings orders back.
        return ask("<a><c>2</c><d>" + command + "</d>" + parameter(parameters));
    }
    // An order field's value as the client reads it.
    QByteArray field(const QByteArray &name, const QByteArray &order, bool text = false)
    {
        // Pass text as true for time and remark fields, such as DRIVTIME, DELTIME and ORD_REMARK2.
        // Keys, numbers and statuses are read without it.
        return m_company.field("ORDERS", name, order, text);
    }
    QByteArray newDepartment(const QByteArray &name);
    QByteArray newOrder(const Order &order);
    // A new order of the department brought to the state, with the driver where it needs one.
    QByteArray orderIn(const QByteArray &department, State state, const QByteArray &driver = "1");
    void cancel(const QByteArray &order);
    // The extra discounts logged for the order: how many, and the last as "who when old new".
    QByteArray discountLog(const QByteArray &order);
    // Runs SQL straight on the company's database, outside the server's commands. discountLog
    // treats a false result as a log that could not be read.
    bool operatorSql(const QString &statement) { return m_company.operatorSql(statement); }

    // OnPostgres picks the database for the whole build, so every case runs the same way on either
    // store.
    ServerStore m_store{OnPostgres};
    // A company of its own, so that nothing here depends on the demo data.
    CompanyServer m_company{m_store, "2200"};
    // These references are bound from m_company during construction. Members are initialised in
    // declaration order, so they must stay declared below m_company.
    ServerProcess &m_server = m_company.server();
    Login &m_boss = m_company.boss();
    // The server knows this login only after initTestCase adds it. It sends the second side of
    // each race.
    Login m_shop{"2200", "SHOP", "pw2"};
    // Counts the departments made so far, so each new one gets the next number in field 1. It
    // never resets between cases.
    int m_departments = 0;
};

// Returns the record key the server assigned, which the cases then pass as the department
// parameter. The department's number in field 1 is only the running count.
QByteArray tst_ServerDispatch::newDepartment(const QByteArray &name)
{
    ++m_departments;
    return m_company.create("DEPA",
                            recordText(18,
                                       {{1, QByteArray::number(m_departments)},
                                        {2, name},
                                        {3, "STORGATA+5"},
                                        {4, "0155+OSLO"}}));
}

QByteArray tst_ServerDispatch::newOrder(const Order &o)
{
    // Positions: user ID 11, customer 14, name 17, street 19, house number 20, entrance 21, map
    // reference 25, merchandise at full and half rate 35 and 36, take-out 38, drive charge 39,
    // rounding 43, total 44, payment 48, card 49.
    const QByteArray key = m_company.create("ORDERS",
                                            recordText(67,
                                                       {{11, "BOSS"},
                                                        {14, "1"},
                                                        {17, o.customer},
                                                        {19, o.street},
                                                        {20, o.houseNo},
                                                        {21, o.entrance},
                                                        {25, o.mapRef},
                                                        {35, o.fullRate},
                                                        {36, o.halfRate},
                                                        {38, o.takeOut ? "T" : "F"},
                                                        {39, o.driveCharge},
                                                        {43, o.rounding},
                                                        {44, o.total},
                                                        {48, o.payment},
                                                        {49, o.card}}));
    // Field 32 sends the order to a shop. It is set by a change after the order exists, the same
    // way runsAFullDay does it. With an empty department the order stays without a shop, which is
    // the NoShop state.
    if (!o.department.isEmpty())
        m_company.change("ORDERS", key, recordText(67, {{32, o.department}}));
    return key;
}

// Brings the new order to its state through the same requests a shop would use: drive-out, then
// drive-back, then driver settlement. Cancelled is a direct change on a taken order. TakeOut and
// NoShop only change what newOrder stores.
QByteArray
tst_ServerDispatch::orderIn(const QByteArray &department, State state, const QByteArray &driver)
{
    Order o;
    // NoShop leaves the department empty, so newOrder skips field 32.
    o.department = state == NoShop ? QByteArray() : department;
    o.takeOut = state == TakeOut;
    const QByteArray key = newOrder(o);
    if (state == Cancelled)
        cancel(key);
    // A refused setup step is reported together with the server's answer. orderIn still returns
    // the key, so the case goes on and its later checks may fail too.
    const auto expect = [](const QByteArray &body, const QByteArray &wanted) {
        if (body != wanted)
            QTest::qFail(QByteArray("refused: " + body).constData(), __FILE__, __LINE__);
    };
    // This rests on the order of State: DrivenOut, DrivenBack and DriverSettled must stay next to
    // each other. Inserting a state between them would change which states drive out. The default
    // driver key 1 is employee 11, PER OLSEN.
    if (state >= DrivenOut && state <= DriverSettled)
        expect(askValue("DRIVEOUT", key + Sep + driver), Accepted);
    // A single key is a valid drive-back request. Other cases send several keys joined by Sep.
    if (state >= DrivenBack && state <= DriverSettled)
        expect(askValue("DRIVEBACK", key), Accepted);
    if (state == DriverSettled) {
        // EMPZ settles every driven-back order of this driver in this department, not just this
        // one. Any earlier DrivenBack order of the same driver and shop that is still unsettled is
        // therefore settled along with it.
        const QByteArray body = askValue("EMPZ", department + Sep + driver);
        // A settlement answers with its number. "<1><3>0<" is how EMPZ begins its answer when
        // nothing was left to settle, so that start counts as a failure too.
        if (!body.startsWith("<1><3>") || body.startsWith("<1><3>0<"))
            QTest::qFail(QByteArray("not settled: " + body).constData(), __FILE__, __LINE__);
    }
    return key;
}

// Cancels by a direct record change, field 61 set to T, not by a command. The status stays as it
// was: settlesDriver expects a cancelled, driven-back order to keep status 2, and
// settlesDepartment expects a cancelled take-out to keep 0.
void tst_ServerDispatch::cancel(const QByteArray &order)
{
    m_company.change("ORDERS", order, recordText(67, {{61, "T"}}));
}

// Returns the number of XDISC rows in order_events for the order, a blank, then the greatest of
// those rows joined as user, time, old value and new value.
QByteArray tst_ServerDispatch::discountLog(const QByteArray &order)
{
    // The log is the server's own table: an operator copies what it holds for the order into a
    // remark of the order, which a request can read.
    const QString statement
        = QStringLiteral(
              "UPDATE \"ORDERS\" SET \"ORD_REMARK2\" = (SELECT COUNT(*) FROM order_events"
              " WHERE order_key = %1 AND kind = 'XDISC') || ' ' || COALESCE((SELECT MAX(user_id"
              " || ' ' || at || ' ' || old_value || ' ' || new_value) FROM order_events WHERE"
              " order_key = %1 AND kind = 'XDISC'), '') WHERE \"NUMKEY\" = %1")
              .arg(QString::fromLatin1(order));
    // "not read" matches no expected log, so a failed statement fails the comparison that follows.
    if (!operatorSql(statement))
        return "not read";
    // With no logged discount, COALESCE gives an empty string and the remark reads "0 " with a
    // trailing blank. That is what givesExtraDiscount expects after a refusal.
    return field("ORD_REMARK2", order, true);
}

void tst_ServerDispatch::initTestCase()
{
    // Skipping here skips every case of the PostgreSQL build when that database is not installed.
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_company.start(), qPrintable(m_company.error()));
    // Drivers: number, name, active. Keys 1, 2 and 3.
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "11"}, {2, "PER+OLSEN"}, {8, "T"}})), "1");
    // Driver key 2 is employee 12, AHMED KHAN. The races and drivesOut use him as the second
    // driver.
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "12"}, {2, "AHMED+KHAN"}, {8, "T"}})),
             "2");
    // Driver key 3 is inactive (field 8 is F). DRIVEOUT refuses him, yet GETDRIVKEYNAME still
    // finds him by his number 32.
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "32"}, {2, "TOM+EIDE"}, {8, "F"}})), "3");
    // Customer key 1 is the one newOrder stores in field 14 of every order.
    QCOMPARE(
        m_company.create("CUST", recordText(55, {{1, "1"}, {2, "22446688"}, {3, "PER+HANSEN"}})),
        "1");
    // A second login of the lowest level, for a second shop at work.
    QVERIFY(m_company.addUser(m_shop, "SHOP+TWO", 0));
}

// Builds one order for each reason to leave an order off the undelivered list: cancelled, driven
// out, another shop's, and sent to no shop. Each of these would show up in the list if its rule
// broke.
void tst_ServerDispatch::listsUndeliveredOrders()
{
    const QByteArray shop = newDepartment("VENTER");
    const QByteArray other = newDepartment("ANNEN");
    Order delivery;
    delivery.department = shop;
    delivery.entrance = "B";
    delivery.mapRef = "A3";
    // Entrance B shows after the house number, and map reference A3 gets a column of its own
    // before the total.
    const QByteArray first = newOrder(delivery);
    Order pickUp;
    pickUp.department = shop;
    pickUp.takeOut = true;
    pickUp.total = "27";
    // A take-out is listed with HENTES and the customer's name instead of an address, followed by
    // its own total, 27,00.
    const QByteArray second = newOrder(pickUp);
    orderIn(shop, Cancelled);
    orderIn(shop, DrivenOut);
    orderIn(other, Taken);
    orderIn(shop, NoShop);
    // The order number ends under the end of its caption.
    QCOMPARE(
        askList("UNDELIV", shop),
        rows({first + Sep + field("NUMBER", first).rightJustified(7)
                  + "  STORGATA 12 B                       A3        389,00  17.05.2024  12:34",
              second + Sep + field("NUMBER", second).rightJustified(7)
                  + "  HENTES PER HANSEN                              27,00  17.05.2024  "
                    "12:34"}));
}

// A department key that does not exist gets its own message. Anything that is not exactly one
// whole key gets the command's parameter error.
void tst_ServerDispatch::refusesUndeliveredListOf_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("unknown department")
        << QByteArray("999") << messageAnswer("Avdelingen finnes ikke.");
    QTest::newRow("not a key") << QByteArray("1x")
                               << messageAnswer("Feil i parametrene til UNDELIV.");
    // Two keys joined by Sep count as bad parameters, not as two departments.
    QTest::newRow("two keys") << "1" + Sep + "2"
                              << messageAnswer("Feil i parametrene til UNDELIV.");
}

void tst_ServerDispatch::refusesUndeliveredListOf()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, answer);
    QCOMPARE(askList("UNDELIV", parameters), answer);
}

void tst_ServerDispatch::showsDepartmentStatus()
{
    // The department is asked for its undelivered list below. Its status row then carries more
    // columns, ending in the time of that request. The department never asked shows only its key
    // and name.
    const QByteArray seen = newDepartment("SETT");
    const QByteArray unseen = newDepartment("ALDRI+SETT");
    QCOMPARE(askList("UNDELIV", seen), rows({}));
    // DEPSTAT lists every department, including those of earlier cases, so the case looks for its
    // own rows instead of comparing the whole list.
    const QByteArrayList lines = rowsOf(askList("DEPSTAT", {}));
    QVERIFY(lines.contains(seen + Sep
                           + "  SETT                                 1.07A     17.05.2024 12:34"));
    QVERIFY(lines.contains(unseen + Sep + "  ALDRI SETT"));
}

void tst_ServerDispatch::findsDriverByEmployeeNumber_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("answer");
    // Drivers are found by employee number, and the answer is the driver's key, Sep and name. Any
    // number with no driver, including 0, non-digits and nothing at all, gives key 0 and an empty
    // name.
    QTest::newRow("active driver") << QByteArray("11") << value("1\xB9PER OLSEN");
    // The + signs stand for blanks around the number, which the lookup ignores.
    QTest::newRow("blanks around it") << QByteArray("+12+")
                                      << value("2\xB9"
                                               "AHMED KHAN");
    // An inactive driver is still found, since his orders may still need settling.
    QTest::newRow("no longer active, still to be settled")
        << QByteArray("32") << value("3\xB9TOM EIDE");
    QTest::newRow("unknown number") << QByteArray("99") << value("0\xB9");
    QTest::newRow("zero") << QByteArray("0") << value("0\xB9");
    QTest::newRow("not a number") << QByteArray("ABC") << value("0\xB9");
    QTest::newRow("nothing") << QByteArray() << value("0\xB9");
}

void tst_ServerDispatch::findsDriverByEmployeeNumber()
{
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, answer);
    QCOMPARE(askValue("GETDRIVKEYNAME", number), answer);
}

// Every order is made in the state of its row and then sent out with driver key 2. Refusals name
// the order by its number, which differs from its key, so # is replaced with it when the answer is
// checked.
void tst_ServerDispatch::drivesOut_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<QByteArray>("answer"); // "#" stands for the order's number

    QTest::newRow("taken") << int(Taken) << QByteArray("2") << Accepted;
    QTest::newRow("cancelled") << int(Cancelled) << QByteArray("2")
                               << messageAnswer("Bestilling nr # er annulert.");
    // orderIn already sent this order out with driver key 1, so the message names 11 PER OLSEN,
    // not the driver asked for now.
    QTest::newRow("out already")
        << int(DrivenOut) << QByteArray("2")
        << messageAnswer(w(u"Bestilling nr # er allerede kjørt ut (sjåfør 11 PER OLSEN)."));
    QTest::newRow("back already") << int(DrivenBack) << QByteArray("2")
                                  << messageAnswer("Bestilling nr # er allerede levert tilbake.");
    QTest::newRow("settled") << int(DriverSettled) << QByteArray("2")
                             << messageAnswer("Bestilling nr # er allerede gjort opp.");
    QTest::newRow("to be picked up")
        << int(TakeOut) << QByteArray("2")
        << messageAnswer(w(u"Bestilling nr # skal hentes og kjøres ikke ut."));
    QTest::newRow("not sent to a shop")
        << int(NoShop) << QByteArray("2")
        << messageAnswer("Bestilling nr # er ikke sendt til noen avdeling.");
    QTest::newRow("unknown driver")
        << int(Taken) << QByteArray("99") << messageAnswer(w(u"Sjåføren finnes ikke."));
    // Driver key 3 is refused by his number and name, since he is inactive.
    QTest::newRow("driver not active")
        << int(Taken) << QByteArray("3") << messageAnswer(w(u"Sjåfør 32 TOM EIDE er ikke aktiv."));
}

void tst_ServerDispatch::drivesOut()
{
    QFETCH(int, state);
    QFETCH(QByteArray, driver);
    QFETCH(QByteArray, answer);
    // A new department for each row keeps the undelivered list below free of earlier rows' orders.
    const QByteArray shop = newDepartment("UT");
    const QByteArray order = orderIn(shop, State(state));
    // Status and driver are read before the request, so a refusal can be shown to leave both
    // unchanged.
    const QByteArray status = field("ORD_STATUS", order);
    const QByteArray driverBefore = field("DRIVKEY", order);

    QCOMPARE(askValue("DRIVEOUT", order + Sep + driver),
             QByteArray(answer).replace('#', field("NUMBER", order)));
    if (answer == Accepted) {
        // A driven-out order has status 1, the driver key as sent, the driver's employee number 12
        // in DRIVNO, and the drive-out time. It also leaves the undelivered list.
        QCOMPARE(field("ORD_STATUS", order), "1");
        QCOMPARE(field("DRIVKEY", order), driver);
        QCOMPARE(field("DRIVNO", order), "12");
        QCOMPARE(field("DRIVTIME", order, true), "12:34:56");
        QCOMPARE(askList("UNDELIV", shop), rows({}));
    } else {
        QCOMPARE(field("ORD_STATUS", order), status);
        QCOMPARE(field("DRIVKEY", order), driverBefore);
    }
}

void tst_ServerDispatch::drivesBack()
{
    // Drives orders back in both forms. The list form takes a department and a driver. The value
    // form takes order keys and brings them all back or none.
    const QByteArray shop = newDepartment("TILBAKE");
    const QByteArray first = orderIn(shop, DrivenOut);
    Order card;
    card.department = shop;
    card.street = "KIRKEVEIEN";
    card.houseNo = "4";
    card.payment = "2";
    card.card = "4925000000001234";
    card.total = "300";
    const QByteArray second = newOrder(card);
    // The card order is driven out here directly with driver key 1, since orderIn only makes
    // default cash orders.
    QCOMPARE(askValue("DRIVEOUT", second + Sep + "1"), Accepted);
    // The order out with driver 2 must stay off driver 1's list, and it makes a mixed drive-back
    // request fail.
    const QByteArray otherDriver = orderIn(shop, DrivenOut, "2");
    const QByteArray taken = orderIn(shop, Taken);
    // The discount of 20 shows as the last column of its row. The card order has no discount, so
    // its row ends at the total.
    QCOMPARE(askValue("XDISC", first + Sep + "20"), Accepted);
    const QByteArray firstNo = field("NUMBER", first);
    const QByteArray secondNo = field("NUMBER", second);

    // The list: the driver's orders out from this shop, with their payment and extra discount.
    QCOMPARE(askList("DRIVEBACK", shop + Sep + "1"),
             rows({first + Sep + firstNo.rightJustified(7)
                       + "  STORGATA 12                         17.05  12:34  Kontant  389,00   "
                         "20,00",
                   second + Sep + secondNo.rightJustified(7)
                       + "  KIRKEVEIEN 4                        17.05  12:34  Kort     300,00"}));
    // An unknown driver and an unknown department each get their own message, as in DRIVEOUT and
    // UNDELIV.
    QCOMPARE(askList("DRIVEBACK", shop + Sep + "99"), messageAnswer(w(u"Sjåføren finnes ikke.")));
    QCOMPARE(askList("DRIVEBACK", "999" + Sep + "1"), messageAnswer("Avdelingen finnes ikke."));

    // All or nothing: one order that cannot come back keeps every other where it was.
    QCOMPARE(askValue("DRIVEBACK", first + Sep + otherDriver),
             messageAnswer(w(u"Bestillingene hører ikke til samme sjåfør og samme avdeling.")));
    // The taken order is named by its number. first, sent in the same request, stays out.
    QCOMPARE(askValue("DRIVEBACK", first + Sep + taken),
             messageAnswer("Bestilling nr " + field("NUMBER", taken) + " er ikke kj\xF8rt ut."));
    // The same key twice is a parameter error. So is a non-key, and so is a trailing Sep with
    // nothing after it.
    QCOMPARE(askValue("DRIVEBACK", first + Sep + first),
             messageAnswer("Feil i parametrene til DRIVEBACK."));
    QCOMPARE(askValue("DRIVEBACK", first + Sep + "x"),
             messageAnswer("Feil i parametrene til DRIVEBACK."));
    QCOMPARE(askValue("DRIVEBACK", first + Sep),
             messageAnswer("Feil i parametrene til DRIVEBACK."));
    // After all these refusals, first is still out: none of them moved it.
    QCOMPARE(field("ORD_STATUS", first), "1");

    // Both orders come back in one request, with status 2 and the drive-back time. Driver 2's
    // order stays out.
    QCOMPARE(askValue("DRIVEBACK", first + Sep + second), Accepted);
    QCOMPARE(field("ORD_STATUS", first), "2");
    QCOMPARE(field("ORD_STATUS", second), "2");
    QCOMPARE(field("DELTIME", second, true), "12:34:56");
    QCOMPARE(field("ORD_STATUS", otherDriver), "1");
    // Nothing of driver 1 is out anymore, so the list is empty.
    QCOMPARE(askList("DRIVEBACK", shop + Sep + "1"), rows({}));
    // Both orders are back, and the message names second, the first key sent.
    QCOMPARE(askValue("DRIVEBACK", second + Sep + first),
             messageAnswer("Bestilling nr " + secondNo + " er allerede levert tilbake."));
}

// stored is XDISCOUNT after the request, or 0 when refused. Decimals with a comma or a point are
// cut to whole kroner, not rounded: 12,5 and 12.9 both store 12.
void tst_ServerDispatch::givesExtraDiscount_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("discount");
    QTest::addColumn<QByteArray>("answer"); // "#" stands for the order's number
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("whole") << int(DrivenOut) << QByteArray("7") << Accepted << QByteArray("7");
    QTest::newRow("decimal comma cut to whole")
        << int(DrivenOut) << QByteArray("12,5") << Accepted << QByteArray("12");
    QTest::newRow("decimal point cut to whole")
        << int(DrivenOut) << QByteArray("12.9") << Accepted << QByteArray("12");
    // A discount equal to the total of 389 is accepted; 390, in a row below, is refused.
    QTest::newRow("the whole amount")
        << int(DrivenOut) << QByteArray("389") << Accepted << QByteArray("389");
    // A driven-back order can still get a discount until its driver is settled.
    QTest::newRow("driven back, not yet settled")
        << int(DrivenBack) << QByteArray("15") << Accepted << QByteArray("15");
    QTest::newRow("negative") << int(DrivenOut) << QByteArray("-5")
                              << messageAnswer(w(u"Rabatten kan ikke være negativ."))
                              << QByteArray("0");
    // -0,5 would cut to 0, but it is refused as negative rather than stored as 0.
    QTest::newRow("negative below one")
        << int(DrivenOut) << QByteArray("-0,5")
        << messageAnswer(w(u"Rabatten kan ikke være negativ.")) << QByteArray("0");
    QTest::newRow("not a number") << int(DrivenOut) << QByteArray("ABC")
                                  << messageAnswer("Ugyldig rabatt: ABC") << QByteArray("0");
    QTest::newRow("two commas") << int(DrivenOut) << QByteArray("1,2,3")
                                << messageAnswer("Ugyldig rabatt: 1,2,3") << QByteArray("0");
    // Empty input gets a message without the value, unlike other bad input, whose message repeats
    // it.
    QTest::newRow("empty") << int(DrivenOut) << QByteArray() << messageAnswer("Ugyldig rabatt.")
                           << QByteArray("0");
    QTest::newRow("more than the order")
        << int(DrivenOut) << QByteArray("390")
        << messageAnswer(w(u"Rabatten er større enn beløpet på bestilling nr # (389,00)."))
        << QByteArray("0");
    QTest::newRow("cancelled") << int(Cancelled) << QByteArray("10")
                               << messageAnswer("Bestilling nr # er annulert.") << QByteArray("0");
    QTest::newRow("settled") << int(DriverSettled) << QByteArray("10")
                             << messageAnswer("Bestilling nr # er allerede gjort opp.")
                             << QByteArray("0");
}

void tst_ServerDispatch::givesExtraDiscount()
{
    QFETCH(int, state);
    QFETCH(QByteArray, discount);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, stored);
    const QByteArray shop = newDepartment("RABATT");
    const QByteArray order = orderIn(shop, State(state));

    QCOMPARE(askValue("XDISC", order + Sep + discount),
             QByteArray(answer).replace('#', field("NUMBER", order)));
    QCOMPARE(field("XDISCOUNT", order), stored);
    // An accepted discount logs one entry from 0 to the stored value, by BOSS at the server's
    // time. A refusal logs nothing, so the count stays 0.
    QCOMPARE(discountLog(order),
             answer == Accepted ? "1 BOSS 20240517 12:34:56 0 " + stored : QByteArray("0 "));
}

void tst_ServerDispatch::logsOnlyChangedDiscounts()
{
    // The department is made inline, since only this order's log is checked.
    const QByteArray order = orderIn(newDepartment("LOGG"), DrivenOut);
    QCOMPARE(askValue("XDISC", order + Sep + "20"), Accepted);
    // Giving the same value again is accepted but not logged: the count stays at 1.
    QCOMPARE(askValue("XDISC", order + Sep + "20"), Accepted);
    QCOMPARE(discountLog(order), "1 BOSS 20240517 12:34:56 0 20");
    // Going back to 0 is a change, so it is logged with old value 20 and new value 0.
    QCOMPARE(askValue("XDISC", order + Sep + "0"), Accepted);
    QCOMPARE(discountLog(order), "2 BOSS 20240517 12:34:56 20 0");
    QCOMPARE(askValue("XDISC", "99999" + Sep + "5"), messageAnswer("Bestillingen finnes ikke."));
    // An order key with no discount after it is a parameter error.
    QCOMPARE(askValue("XDISC", order), messageAnswer("Feil i parametrene til XDISC."));
}

// Settles driver 1 in this shop. Only his two driven-back orders get status 3 and the settlement
// number in ZDRIV. His order still out, driver 2's order, the cancelled order and another shop's
// order all stay at ZDRIV 0.
void tst_ServerDispatch::settlesDriver()
{
    const QByteArray shop = newDepartment("OPPGJOR");
    const QByteArray back = orderIn(shop, DrivenBack);
    const QByteArray backToo = orderIn(shop, DrivenBack);
    const QByteArray stillOut = orderIn(shop, DrivenOut);
    const QByteArray otherDriver = orderIn(shop, DrivenBack, "2");
    const QByteArray cancelled = orderIn(shop, DrivenBack);
    // Cancelled after drive-back, so it keeps status 2 and is left out of the settlement.
    cancel(cancelled);
    const QByteArray otherShop = orderIn(newDepartment("ANNEN"), DrivenBack);

    const QByteArray body = askValue("EMPZ", shop + Sep + "1");
    QVERIFY2(body.startsWith("<1><3>") && body.endsWith("</3></1>!+!+!+"), body.constData());
    // The number sits between "<1><3>" (6 bytes) and "</3>". It is not fixed, because earlier
    // cases used the same counter.
    const QByteArray number = body.mid(6, body.indexOf("</3>") - 6);
    QVERIFY(number.toInt() > 0);
    for (const QByteArray &settled : {back, backToo}) {
        QCOMPARE(field("ORD_STATUS", settled), "3");
        QCOMPARE(field("ZDRIV", settled), number);
    }
    for (const QByteArray &left : {stillOut, otherDriver, cancelled, otherShop})
        QCOMPARE(field("ZDRIV", left), "0");
    QCOMPARE(field("ORD_STATUS", stillOut), "1");
    QCOMPARE(field("ORD_STATUS", cancelled), "2");

    // Nothing is settled twice.
    QCOMPARE(askValue("EMPZ", shop + Sep + "1"),
             valueAndMessage("0",
                             w(u"Sjåfør 11 PER OLSEN har ingen tilbakeleverte bestillinger å gjøre "
                               u"opp i avdelingen.")));
    // Driver 2's settlement takes exactly the next number, so the settlements of all drivers share
    // one sequence.
    QCOMPARE(askValue("EMPZ", shop + Sep + "2"), value(QByteArray::number(number.toInt() + 1)));
    QCOMPARE(field("ZDRIV", otherDriver), QByteArray::number(number.toInt() + 1));
    // Settled orders are closed to drive-out and extra discounts.
    QCOMPARE(askValue("DRIVEOUT", back + Sep + "1"),
             messageAnswer("Bestilling nr " + field("NUMBER", back) + " er allerede gjort opp."));

    QCOMPARE(askValue("EMPZ", "999" + Sep + "1"), messageAnswer("Avdelingen finnes ikke."));
    QCOMPARE(askValue("EMPZ", shop + Sep + "99"), messageAnswer(w(u"Sjåføren finnes ikke.")));
    // A department key with no driver after it is a parameter error.
    QCOMPARE(askValue("EMPZ", shop), messageAnswer("Feil i parametrene til EMPZ."));
}

// DEPAZ takes the orders whose driver is settled and the take-outs, setting status 4 and their
// ZDEPA. Waiting, still out, back but not driver-settled, and cancelled orders stay out with ZDEPA
// 0.
void tst_ServerDispatch::settlesDepartment()
{
    const QByteArray shop = newDepartment("DAGSOPPGJOR");
    const QByteArray settled = orderIn(shop, DriverSettled);
    const QByteArray pickedUp = orderIn(shop, TakeOut);
    const QByteArray waiting = orderIn(shop, Taken);
    const QByteArray out = orderIn(shop, DrivenOut);
    const QByteArray back = orderIn(shop, DrivenBack);
    // A cancelled take-out is left out and keeps status 0.
    const QByteArray cancelled = orderIn(shop, TakeOut);
    cancel(cancelled);

    const QByteArray body = askValue("DEPAZ", shop);
    QVERIFY2(body.startsWith("<1><3>") && body.endsWith("</3></1>!+!+!+"), body.constData());
    const QByteArray number = body.mid(6, body.indexOf("</3>") - 6);
    QVERIFY(number.toInt() > 0);
    for (const QByteArray &order : {settled, pickedUp}) {
        QCOMPARE(field("ORD_STATUS", order), "4");
        QCOMPARE(field("ZDEPA", order), number);
    }
    for (const QByteArray &order : {waiting, out, back, cancelled})
        QCOMPARE(field("ZDEPA", order), "0");
    QCOMPARE(field("ORD_STATUS", waiting), "0");
    QCOMPARE(field("ORD_STATUS", cancelled), "0");
    // The receipt tells how many orders wait for a later settlement.
    const QByteArrayList receipt
        = rowsOf(ask("<a><c>4</c><d>PRINTDEPAZ</d><e>" + number + Sep + "SHOW</e>"));
    // The receipt is asked with kind 4, the settlement number and SHOW. Its last line counts 3:
    // the waiting, out and back orders. The cancelled order is not counted.
    QCOMPARE(receipt.last(), w(u"Ikke med, venter på sjåfør             3"));

    // Asking again finds nothing, so the answer is value 0 and the reason.
    QCOMPARE(askValue("DEPAZ", shop),
             valueAndMessage("0", w(u"Avdeling DAGSOPPGJOR har ingen bestillinger å gjøre opp.")));
    // Once the driver is settled, his order goes into the next department settlement.
    QVERIFY(askValue("EMPZ", shop + Sep + "1").startsWith("<1><3>"));
    // No other department settlement runs in between, so the next number is exactly one more. The
    // back order joins it once its driver is settled.
    QCOMPARE(askValue("DEPAZ", shop), value(QByteArray::number(number.toInt() + 1)));
    QCOMPARE(field("ZDEPA", back), QByteArray::number(number.toInt() + 1));
    QCOMPARE(askValue("DEPAZ", "999"), messageAnswer("Avdelingen finnes ikke."));
}

// Receipts are asked with the settlement number and a mode of PRINT or SHOW. Any other mode, a
// missing mode, or number 0 is a parameter error. An unknown number gets its own message.
void tst_ServerDispatch::refusesSettlementReceipt_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("unknown driver settlement")
        << QByteArray("PRINTEMPZ") << "999" + Sep + "PRINT"
        << messageAnswer(w(u"Sjåføroppgjør nr 999 finnes ikke."));
    QTest::newRow("unknown department settlement")
        << QByteArray("PRINTDEPAZ") << "999" + Sep + "PRINT"
        << messageAnswer(w(u"Avdelingsoppgjør nr 999 finnes ikke."));
    QTest::newRow("neither print nor show") << QByteArray("PRINTEMPZ") << "1" + Sep + "COPY"
                                            << messageAnswer("Feil i parametrene til PRINTEMPZ.");
    QTest::newRow("no mode") << QByteArray("PRINTDEPAZ") << QByteArray("1")
                             << messageAnswer("Feil i parametrene til PRINTDEPAZ.");
    QTest::newRow("zero") << QByteArray("PRINTDEPAZ") << "0" + Sep + "PRINT"
                          << messageAnswer("Feil i parametrene til PRINTDEPAZ.");
}

void tst_ServerDispatch::refusesSettlementReceipt()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, answer);
    QCOMPARE(ask("<a><c>4</c><d>" + command + "</d><e>" + parameters + "</e>"), answer);
}

// A shop's evening on a server of its own, so that orders and settlements are numbered from 1:
// orders taken, driven out by two drivers, driven back with extra discounts, both drivers
// settled, then the shop. Every receipt adds up to the orders it settles.
void tst_ServerDispatch::runsAFullDay()
{
    // A company with a server of its own, whose fixed time the receipts show as 22:30. Its keys
    // and settlement numbers start at 1, so the receipts can be compared whole.
    CompanyServer company(m_store, "2300", "20240517223000");
    QVERIFY2(company.start(), qPrintable(company.error()));
    // These lambdas hide the members of the same name, so every request below goes to this
    // company's server, not to the shared one.
    const auto ask = [&](const QByteArray &request) {
        return company.ask(request);
    };
    const auto askValue = [&](const QByteArray &command, const QByteArray &parameters) {
        return ask("<a><c>5</c><d>" + command + "</d>" + parameter(parameters));
    };
    QCOMPARE(company.create("DEPA", recordText(18, {{1, "1"}, {2, "SENTRUM+PIZZA"}})), "1");
    QCOMPARE(company.create("DRIV", recordText(9, {{1, "11"}, {2, "PER+OLSEN"}, {8, "T"}})), "1");
    QCOMPARE(company.create("DRIV", recordText(9, {{1, "12"}, {2, "AHMED+KHAN"}, {8, "T"}})), "2");
    // The receipts expected below depend on this PUTSYSDBL setting, which answers with an empty
    // list.
    QCOMPARE(askValue("PUTSYSDBL", "NUMLINONRECEIPT" + Sep + "0"), QByteArray("<1></1>!+!+!+"));

    // The orders: street, house number, merchandise at full and half rate, drive charge,
    // rounding, total, payment, card, take-out.
    struct Sale
    {
        QByteArray street, houseNo, full, half, charge, rounding, total, payment, card;
        bool takeOut;
    };
    // The orders get keys 1 to 8 in this order, since this server starts empty. The take-outs have
    // no street and no drive charge.
    const Sale orders[] = {
        {"STORGATA", "12+B", "0", "340.2", "49", "-0.2", "389", "1", {}, false},
        {"KIRKEVEIEN", "4", "0", "250", "49", "1", "300", "2", "4925000000001234", false},
        {"TOLLBUGATA", "3", "10", "500", "49", "1", "560", "3", {}, false},
        {"SKIPPERGATA", "9", "0", "199", "49", "0", "248", "1", {}, false},
        {{}, {}, "0", "139", "0", "0", "139", "1", {}, true},
        {{}, {}, "0", "100", "0", "0", "100", "4", {}, true},
        {"STORGATA", "1", "0", "151", "49", "0", "200", "1", {}, false},
        {"STORGATA", "2", "0", "151", "49", "0", "200", "1", {}, false},
    };
    for (const Sale &o : orders) {
        const QByteArray key = company.create("ORDERS",
                                              recordText(67,
                                                         {{11, "BOSS"},
                                                          {19, o.street},
                                                          {20, o.houseNo},
                                                          {35, o.full},
                                                          {36, o.half},
                                                          {38, o.takeOut ? "T" : "F"},
                                                          {39, o.charge},
                                                          {43, o.rounding},
                                                          {44, o.total},
                                                          {48, o.payment},
                                                          {49, o.card}}));
        // A kind 7 request with field 32 set to 1 sends each order to department 1, the same
        // change newOrder makes. The empty answer means success.
        QCOMPARE(ask("<a><c>7</c><g>ORDERS</g><h>" + key + "</h><i>" + recordText(67, {{32, "1"}})
                     + "</i>"),
                 "<1></1>!+!+!+");
    }
    // Order 7 is cancelled; order 8 is still in the shop when the day is settled.
    QCOMPARE(ask("<a><c>7</c><g>ORDERS</g><h>7</h><i>" + recordText(67, {{61, "T"}}) + "</i>"),
             "<1></1>!+!+!+");
    // All 8 orders wait except the cancelled order 7.
    QCOMPARE(rowsOf(ask("<a><c>2</c><d>UNDELIV</d><e>1</e>")).size(), 7);

    // Driver 1 takes orders 1 and 2; driver 2 takes orders 3 and 4.
    for (const char *order : {"1", "2"})
        QCOMPARE(askValue("DRIVEOUT", order + Sep + "1"), Accepted);
    for (const char *order : {"3", "4"})
        QCOMPARE(askValue("DRIVEOUT", order + Sep + "2"), Accepted);
    // Discounts are given while the orders are out: 20 on order 1 and 60 on order 3.
    QCOMPARE(askValue("XDISC", "1" + Sep + "20"), Accepted);
    QCOMPARE(askValue("DRIVEBACK", "1" + Sep + "2"), Accepted);
    QCOMPARE(askValue("XDISC", "3" + Sep + "60"), Accepted);
    QCOMPARE(askValue("DRIVEBACK", "3" + Sep + "4"), Accepted);
    // Driver settlements are numbered 1 and 2, and the department settlement is numbered 1, so the
    // two kinds have separate sequences.
    QCOMPARE(askValue("EMPZ", "1" + Sep + "1"), value("1"));
    QCOMPARE(askValue("EMPZ", "1" + Sep + "2"), value("2"));
    // Settles orders 1 to 6: four driver-settled orders and two take-outs. Order 7 is cancelled
    // and order 8 still waits.
    QCOMPARE(askValue("DEPAZ", "1"), value("1"));

    const QByteArrayList firstDriver
        = rowsOf(ask("<a><c>4</c><d>PRINTEMPZ</d><e>1" + Sep + "PRINT</e>"));
    // Kontant 369 is 389 minus the discount of 20, so the discount comes off that order's payment.
    // The card order keeps 300, and the driver pays only the cash.
    QCOMPARE(firstDriver,
             QByteArrayList({
                 "SENTRUM PIZZA",
                 "----------------------------------------",
                 w(u"SJÅFØROPPGJØR nr: 1"),
                 w(u"Sjåfør: 11 PER OLSEN"),
                 "Tid: 17.05.2024 22:30",
                 "Oppgjort av: BOSS",
                 "----------------------------------------",
                 "Nr 1  Kontant                     389,00",
                 "   STORGATA 12 B",
                 "   Ekstrarabatt                   -20,00",
                 "Nr 2  Kort ****1234               300,00",
                 "   KIRKEVEIEN 4",
                 "----------------------------------------",
                 "Bestillinger                           2",
                 "Bestilt                           689,00",
                 "Ekstrarabatt (1)                  -20,00",
                 "Sum                               669,00",
                 "----------------------------------------",
                 "Kontant (1)                       369,00",
                 "Kort (1)                          300,00",
                 "----------------------------------------",
                 w(u"Sjåføren skal betale              369,00"),
             }));
    const QByteArrayList secondDriver
        = rowsOf(ask("<a><c>4</c><d>PRINTEMPZ</d><e>2" + Sep + "PRINT</e>"));
    // Konto 500 is 560 minus the discount of 60. The driver pays only his cash, 248.
    QCOMPARE(secondDriver,
             QByteArrayList({
                 "SENTRUM PIZZA",
                 "----------------------------------------",
                 w(u"SJÅFØROPPGJØR nr: 2"),
                 w(u"Sjåfør: 12 AHMED KHAN"),
                 "Tid: 17.05.2024 22:30",
                 "Oppgjort av: BOSS",
                 "----------------------------------------",
                 "Nr 3  Konto                       560,00",
                 "   TOLLBUGATA 3",
                 "   Ekstrarabatt                   -60,00",
                 "Nr 4  Kontant                     248,00",
                 "   SKIPPERGATA 9",
                 "----------------------------------------",
                 "Bestillinger                           2",
                 "Bestilt                           808,00",
                 "Ekstrarabatt (1)                  -60,00",
                 "Sum                               748,00",
                 "----------------------------------------",
                 "Kontant (1)                       248,00",
                 "Konto (1)                         500,00",
                 "----------------------------------------",
                 w(u"Sjåføren skal betale              248,00"),
             }));
    const QByteArrayList shop = rowsOf(ask("<a><c>4</c><d>PRINTDEPAZ</d><e>1" + Sep + "PRINT</e>"));
    // Bestilt 1736 is 389+300+560+248+139+100. Kontant 756 is 369+248+139, counting the cash
    // take-out with the drivers' cash. The VAT rows add up: 1457,05+197,15+1,80 = 1656,00, and
    // 1267,00×1.15 = 1457,05.
    QCOMPARE(shop,
             QByteArrayList({
                 "SENTRUM PIZZA",
                 "----------------------------------------",
                 w(u"AVDELINGSOPPGJØR nr: 1"),
                 "Tid: 17.05.2024 22:30",
                 "Oppgjort av: BOSS",
                 "Bestillinger fra 17.05.2024 til 17.05.2024",
                 "----------------------------------------",
                 "Bestillinger                           6",
                 "Bestilt                          1736,00",
                 "Ekstrarabatt (2)                  -80,00",
                 "Sum                              1656,00",
                 "----------------------------------------",
                 "Kontant (3)                       756,00",
                 "Kort (1)                          300,00",
                 "Konto (1)                         500,00",
                 w(u"Forhåndsbetalt (1)                100,00"),
                 "----------------------------------------",
                 "Mva-sats    Brutto      Netto        Mva",
                 "15 %       1457,05    1267,00     190,05",
                 "25 %        197,15     157,72      39,43",
                 "Avrund.       1,80",
                 "Sum        1656,00    1424,72     229,48",
                 "----------------------------------------",
                 w(u"Levert av sjåfør"),
                 "11 PER OLSEN (2)                  669,00",
                 "12 AHMED KHAN (2)                 748,00",
                 "Hentet (2)                        239,00",
                 "----------------------------------------",
                 w(u"Ikke med, venter på sjåfør             1"),
             }));

    // The totals add up: within each receipt, and the drivers' receipts within the shop's.
    for (const QByteArrayList *receipt : {&firstDriver, &secondDriver, &shop}) {
        // The first "Sum " line is the totals line. The VAT table's Sum line comes later and is
        // checked apart.
        const qint64 sum = amountAfter(*receipt, "Sum ");
        // Bestilt plus the negative Ekstrarabatt gives Sum: 689,00 + (-20,00) = 669,00 for driver
        // 1.
        QCOMPARE(amountAfter(*receipt, "Bestilt") + amountAfter(*receipt, "Ekstrarabatt ("), sum);
        // Every payment line is added up, and a kind missing from a receipt adds nothing: driver 1
        // gives 369 + 300 = 669.
        qint64 byPayment = 0;
        for (const QByteArray &line : *receipt) {
            for (const char *type : {"Kontant (", "Kort (", "Konto (", "Forh\xE5ndsbetalt ("})
                byPayment += line.startsWith(type) ? amountOf(line) : 0;
        }
        QCOMPARE(byPayment, sum);
    }
    // Each driver's line in the shop receipt must equal the Sum of his own receipt.
    QCOMPARE(amountAfter(shop, "11 PER OLSEN"), amountAfter(firstDriver, "Sum "));
    QCOMPARE(amountAfter(shop, "12 AHMED KHAN"), amountAfter(secondDriver, "Sum "));
    // 669 + 748 + 239 = 1656: the drivers plus the take-outs make up the whole day.
    QCOMPARE(amountAfter(shop, "11 PER OLSEN") + amountAfter(shop, "12 AHMED KHAN")
                 + amountAfter(shop, "Hentet"),
             amountAfter(shop, "Sum "));
    // 389 + 300 + 560 + 248 + 139 + 100 taken, 20 + 60 off, order 7 cancelled, 8 not settled.
    QCOMPARE(amountAfter(shop, "Sum "), 165600);
    // Index 21 is the VAT table's Sum row. Its gross column, ten characters from position 8,
    // trimmed, must equal the day's total as well.
    const QByteArray vatSum = shop.at(21);
    QCOMPARE(vatSum.mid(8, 10).trimmed(), "1656,00");

    // Nothing is left to settle, and order 8 is still the shop's.
    QCOMPARE(
        askValue("DEPAZ", "1"),
        valueAndMessage("0", w(u"Avdeling SENTRUM PIZZA har ingen bestillinger å gjøre opp.")));
    // Only order 8 still waits.
    QCOMPARE(rowsOf(ask("<a><c>2</c><d>UNDELIV</d><e>1</e>")).size(), 1);
}

// Two shops drive out the same order at the same moment, each with its own driver: one wins,
// the other is told who has the order.
void tst_ServerDispatch::drivingOutAtOnce()
{
    // Each round makes a fresh taken order, so the two requests race for an order no one has
    // driven out yet.
    const QByteArray shop = newDepartment("KAPP");
    for (int round = 1; round <= Rounds; ++round) {
        const QByteArray order = orderIn(shop, Taken);
        // The boss sends it out with driver key 1 and the second login with driver key 2.
        // answers[i][0] is the answer to request i.
        const QList<QList<QByteArray>> answers = askTogether(
            m_server,
            {{"<a><c>5</c><d>DRIVEOUT</d><e>" + order + Sep + "1</e>" + m_boss.tail()},
             {"<a><c>5</c><d>DRIVEOUT</d><e>" + order + Sep + "2</e>" + m_shop.tail()}});
        // The side answered with Accepted wins. If neither is, winner is 1 and the comparison
        // below fails.
        const int winner = answers[0][0] == Accepted ? 0 : 1;
        QCOMPARE(answers[winner][0], Accepted);
        const QByteArray driver = winner == 0 ? "11 PER OLSEN" : "12 AHMED KHAN";
        // The loser is told which driver has the order, and that must be the winner's driver.
        QCOMPARE(answers[1 - winner][0],
                 messageAnswer("Bestilling nr " + field("NUMBER", order)
                               + w(u" er allerede kjørt ut (sjåfør ") + driver + ")."));
        // The stored driver key is the winner's: side 0 sent key 1, side 1 sent key 2.
        QCOMPARE(field("DRIVKEY", order), QByteArray::number(winner + 1));
    }
}

// Two shops bring the same driver's orders back at the same moment: one wins.
void tst_ServerDispatch::drivingBackAtOnce()
{
    const QByteArray shop = newDepartment("KAPP+TILBAKE");
    for (int round = 1; round <= Rounds; ++round) {
        const QByteArray first = orderIn(shop, DrivenOut);
        const QByteArray second = orderIn(shop, DrivenOut);
        // Both sides send the same two keys. The loser is refused at first, the first key, since
        // the whole request fails at its first order already back.
        const QByteArray request = "<a><c>5</c><d>DRIVEBACK</d><e>" + first + Sep + second + "</e>";
        const QList<QList<QByteArray>> answers
            = askTogether(m_server, {{request + m_boss.tail()}, {request + m_shop.tail()}});
        const int winner = answers[0][0] == Accepted ? 0 : 1;
        QCOMPARE(answers[winner][0], Accepted);
        QCOMPARE(answers[1 - winner][0],
                 messageAnswer("Bestilling nr " + field("NUMBER", first)
                               + " er allerede levert tilbake."));
    }
}

// Two shops run the same driver settlement, then the same department settlement, at the same
// moment: one gets the number, the other 0 and why; every order is in one settlement.
void tst_ServerDispatch::settlingAtOnce()
{
    // Half the rounds, since each round runs two races. A new department each round, because DEPAZ
    // settles everything ready in the department.
    for (int round = 1; round <= Rounds / 2; ++round) {
        const QByteArray shop = newDepartment("KAPP+OPPGJOR");
        const QByteArray first = orderIn(shop, DrivenBack);
        const QByteArray second = orderIn(shop, DrivenBack);
        // The take-out needs no driver settlement, so it goes straight into the department
        // settlement.
        const QByteArray pickedUp = orderIn(shop, TakeOut);

        const QByteArray empz = "<a><c>5</c><d>EMPZ</d><e>" + shop + Sep + "1</e>";
        QList<QList<QByteArray>> answers
            = askTogether(m_server, {{empz + m_boss.tail()}, {empz + m_shop.tail()}});
        const QByteArray nothing = valueAndMessage(
            "0",
            w(u"Sjåfør 11 PER OLSEN har ingen tilbakeleverte bestillinger å gjøre opp i "
              u"avdelingen."));
        // The side answered "nothing" is the loser. If neither is, winner stays 0 and the next
        // comparisons fail.
        int winner = answers[0][0] == nothing ? 1 : 0;
        QCOMPARE(answers[1 - winner][0], nothing);
        // The winner's number is the one stored on first, and second carries the same: one
        // settlement took both orders.
        QCOMPARE(answers[winner][0], value(field("ZDRIV", first)));
        QCOMPARE(field("ZDRIV", second), field("ZDRIV", first));

        const QByteArray depaz = "<a><c>5</c><d>DEPAZ</d><e>" + shop + "</e>";
        answers = askTogether(m_server, {{depaz + m_boss.tail()}, {depaz + m_shop.tail()}});
        const QByteArray none
            = valueAndMessage("0", w(u"Avdeling KAPP OPPGJOR har ingen bestillinger å gjøre opp."));
        // Same rule for DEPAZ. All three orders, including the take-out, must carry the winner's
        // department settlement number.
        winner = answers[0][0] == none ? 1 : 0;
        QCOMPARE(answers[1 - winner][0], none);
        QCOMPARE(answers[winner][0], value(field("ZDEPA", first)));
        for (const QByteArray &order : {second, pickedUp})
            QCOMPARE(field("ZDEPA", order), field("ZDEPA", first));
    }
}

// Runs the cases without a GUI application, as the server tests need none.
QTEST_GUILESS_MAIN(tst_ServerDispatch)
#include "tst_ServerDispatch.moc"
