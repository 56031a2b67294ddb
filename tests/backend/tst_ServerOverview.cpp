// The order overview on the server: the list of a period under the overview's heading with every
// filter field ("ORDLIST"), the change of driver ("C_OVEDITSAVE") and the rules on cancelling an
// order by a record save, with the log of who did what and when; and the same changes sent by
// two clients at once. The same test is built a second time to run on PostgreSQL
// (BRX_ON_POSTGRES): every case must give the same bytes on both databases.
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "ServerRaces.h"
#include "WireHelpers.h"

#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

#include <map>
#include <optional>

namespace {

// The answer of a request that succeeds and returns nothing: an empty list and then the end
// marker, the same bytes rows() gives for no rows.
const QByteArray Done = "<1></1>!+!+!+";
// Parts the values of a parameter and the fields of a row; keysOf() cuts each row at the same
// byte.
const QByteArray Sep = "\xB9";

// Wraps each row in <2>…</2>, all of them in <1>…</1>, then adds the end marker "!+!+!+"; with no
// rows the result equals Done.
QByteArray rows(const QByteArrayList &rows)
{
    QByteArray body;
    for (const QByteArray &row : rows)
        body += "<2>" + row + "</2>";
    return "<1>" + body + "</1>!+!+!+";
}

// The whole answer of a refused request, built from the same message text the server sends.
QByteArray refused(const char16_t *message)
{
    return messageAnswer(w(message));
}

// The keys of a list answer, in order.
QByteArrayList keysOf(const QByteArray &body)
{
    // Each row's key is its text before the first separator, e.g. "3" from a row that begins "3¹3
    // BOSS"; the keys keep the order of the answer.
    QByteArrayList keys;
    for (const QByteArray &row : rowsOf(body))
        keys << row.left(row.indexOf('\xB9'));
    return keys;
}

// The filter parameter text as the overview sends it: each value followed by "¹", the
// pick-up/delivery choice last with none after it.
QByteArray filter(const QByteArray &from,
                  const QByteArray &to,
                  const QByteArray &department,
                  const QByteArray &customer,
                  const QByteArray &orderNumber,
                  const QByteArray &driver,
                  const QByteArray &user,
                  const QByteArray &pickUpOrDelivery)
{
    // Always eight values joined by seven separators; an empty value still keeps its place, so the
    // server can count the values (refusesABadFilter sends seven and nine to test that count).
    return from + Sep + to + Sep + department + Sep + customer + Sep + orderNumber + Sep + driver
           + Sep + user + Sep + pickUpOrDelivery;
}

// A record save of the order that sets field 61 alone; "T" cancels. It carries no login tail, so
// callers either go through ask() or add m_boss.tail() themselves.
QByteArray cancelSave(const QByteArray &order, const QByteArray &value = "T")
{
    return "<a><c>7</c><g>ORDERS</g><h>" + order + "</h><i>" + recordText(67, {{61, value}})
           + "</i>";
}

// The second parameter is a driver's record key (1, 2 or 3 in this company), not the driver's
// number; the server stores both, as changesTheDriver checks.
QByteArray driverChange(const QByteArray &order, const QByteArray &driver)
{
    return "<a><c>5</c><d>C_OVEDITSAVE</d><e>" + order + Sep + driver + "</e>";
}

// Reads rows from a company's tables beside the running server, as an operator would: each row
// as its values joined by "|". Through psql when the server was given a PostgreSQL database,
// else from the company's SQLite file. Nothing, with a warning, when it fails.
std::optional<QStringList> companyRows(const ServerProcess &server,
                                       const QStringList &arguments,
                                       const QString &company,
                                       const QString &select)
{
    // The server gets a PostgreSQL database only through "--db"; the value that follows it is
    // passed to psql unchanged as the connection.
    const qsizetype db = arguments.indexOf(QStringLiteral("--db"));
    if (db >= 0) {
        // ON_ERROR_STOP makes a failing statement give a nonzero exit; -A and -t print the bare
        // rows with fields joined by "|", the same shape the SQLite branch builds. The first -c
        // sets the company's schema so the select may name its tables plainly.
        QProcess psql;
        psql.start(QStandardPaths::findExecutable(QStringLiteral("psql")),
                   {QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"),
                    QStringLiteral("-q"),
                    QStringLiteral("-A"),
                    QStringLiteral("-t"),
                    arguments.value(db + 1),
                    QStringLiteral("-c"),
                    u"SET search_path TO brx_" + company,
                    QStringLiteral("-c"),
                    select});
        // A run that passes 30 seconds, crashes or exits nonzero gives nothing, with psql's error
        // text as the warning.
        if (!psql.waitForFinished(30000) || psql.exitStatus() != QProcess::NormalExit
            || psql.exitCode() != 0) {
            qWarning("psql: %s", psql.readAllStandardError().constData());
            return std::nullopt;
        }
        // Empty lines are dropped, so a select that finds no rows gives an empty list rather than
        // nothing.
        return QString::fromUtf8(psql.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Stays empty unless the select runs; a file that does not open or a failing query both give
    // nothing.
    std::optional<QStringList> found;
    {
        // A connection of its own name, so the default connection is left alone; the inner block
        // ends sqlite and the query before removeDatabase(), which Qt wants when it drops a
        // connection that is no longer used.
        QSqlDatabase sqlite
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        sqlite.setDatabaseName(server.dataDir() + u'/' + company + u".db");
        if (sqlite.open()) {
            QSqlQuery query(sqlite);
            if (query.exec(select)) {
                // Made before the first row, so a select with no rows gives an empty list, as in
                // the psql branch.
                found.emplace();
                while (query.next()) {
                    QStringList values;
                    // Every column is turned into text and joined with "|" to match psql's
                    // unaligned output.
                    for (int i = 0; i < query.record().count(); ++i)
                        values << query.value(i).toString();
                    found->append(values.join(u'|'));
                }
            } else {
                qWarning("sqlite: %s", qPrintable(query.lastError().text()));
            }
        }
        sqlite.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return found;
}

// Each race test runs this many rounds on fresh orders, since one round need not make the two
// requests overlap.
constexpr int Rounds = 10;

} // namespace

// Qt Test runs the slots in the order they are declared, so the list and filter cases see only the
// eight orders of initTestCase; the cases after them make orders of their own through order(), and
// those are taken on the 17th as well.
class tst_ServerOverview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheDayUnderTheHeading();
    void filters_data();
    void filters();
    void refusesABadFilter_data();
    void refusesABadFilter();
    void cancels_data();
    void cancels();
    void settledOrderKeepsItsDriver_data();
    void settledOrderKeepsItsDriver();
    void changesTheDriver_data();
    void changesTheDriver();
    void cancellingTwiceAtOnceCancelsOnce();
    void cancellingWhileTheDriverChanges();
    void twoDriverChangesAtOnceAreBothLogged();

private:
    // Every request goes out with the boss's login tail, which is why each logged event names BOSS
    // as its user.
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_boss.tail()); }
    // For what order entry and the shop would leave behind and no request here can set: the date
    // and time an order was taken, and its status.
    bool operatorSql(const QString &statement) { return m_company.operatorSql(statement); }
    // When the rows cannot be read, the test fails and this returns "unreadable", which no
    // expected log holds, so a comparison with an empty log cannot pass by accident.
    QStringList select(const QString &statement)
    {
        const std::optional<QStringList> found
            = companyRows(m_server, m_arguments, QStringLiteral("2000"), statement);
        if (!found)
            QTest::qFail("the rows could not be read", __FILE__, __LINE__);
        return found.value_or(QStringList{QStringLiteral("unreadable")});
    }
    // A new order of department 1 with that driver (0: not driven out) and status.
    QByteArray order(int driver, int status);
    // Returns the server's whole answer for one column of the order; callers compare it with
    // value(...).
    QByteArray field(const QByteArray &order, const QByteArray &name)
    {
        return ask("<a><c>5</c><d>GETSTRFLD</d><e>ORDERS" + Sep + name + Sep + order + "</e>");
    }
    // The log of an order: kind, user, time, old and new value of each event, in order.
    QStringList events(const QByteArray &order)
    {
        // Sorted by kind and then by value, not by time, because every event has the server's
        // fixed time. "CANCEL" sorts before "DRIVER", and the expected logs below rely on "11"
        // sorting before "5" and "7".
        return select(u"SELECT kind, user_id, at, old_value, new_value FROM order_events"
                      u" WHERE order_key = "
                      + QString::fromLatin1(order) + u" ORDER BY kind, old_value, new_value");
    }

    // A PostgreSQL store when the test is built with OnPostgres, else a SQLite one.
    ServerStore m_store{OnPostgres};
    // A company of its own, so that nothing here depends on the demo data.
    CompanyServer m_company{
        m_store,
        "2000",
        CompanyServer::Now,
        {QStringLiteral("--workers"), QStringLiteral("4"), QStringLiteral("--quiet")}};
    // These references are bound to parts of m_company, so they must stay declared after it:
    // members are set up in the order they are declared.
    ServerProcess &m_server = m_company.server();
    // The server's command line, where companyRows() looks for "--db".
    const QStringList &m_arguments = m_company.arguments();
    Login &m_boss = m_company.boss();
};

// Driver 1 is driver number 11 and driver 2 is number 7 (the DRIV records of initTestCase); any
// other value leaves the order without a driver, without a number and without a time in field 8.
// Field 32 is the department key, and 1 is department 1.
QByteArray tst_ServerOverview::order(int driver, int status)
{
    const QByteArray number = driver == 1 ? "11" : driver == 2 ? "7" : "0";
    const QByteArray key = m_company.create("ORDERS",
                                            recordText(67,
                                                       {{8, driver ? "20:00:00" : ""},
                                                        {10, "1"},
                                                        {11, "BOSS"},
                                                        {12, QByteArray::number(driver)},
                                                        {13, number},
                                                        {32, "1"},
                                                        {44, "150"}}));
    // The status is written after the save, as the shop would leave it: 0 taken, 1 driven out, 2
    // driven back, 3 settled with the driver, 4 settled with the shop. On failure the test fails,
    // but the key is still returned.
    if (!operatorSql(u"UPDATE \"ORDERS\" SET \"ORD_STATUS\" = " + QString::number(status)
                     + u" WHERE \"NUMKEY\" = " + QString::fromLatin1(key)))
        QTest::qFail("status not set", __FILE__, __LINE__);
    return key;
}

// Each create returns the new record's key, counting from 1 in each table; the checks make sure
// the keys that later cases and the filters use (departments 1 and 2, drivers 1 to 3, user 2) are
// the ones expected.
void tst_ServerOverview::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_company.start(), qPrintable(m_company.error()));

    // Departments 1 and 12, drivers 11, 7 and 5, the order taker ORD (user 2), one customer.
    QCOMPARE(m_company.create("DEPA", recordText(18, {{1, "1"}, {2, "SENTRUM"}})), QByteArray("1"));
    // Department key 2 is department number 12; the filters send the key.
    QCOMPARE(m_company.create("DEPA", recordText(18, {{1, "12"}, {2, "NORD"}})), QByteArray("2"));
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "11"}, {2, "PER+OLSEN"}, {8, "T"}})),
             QByteArray("1"));
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "7"}, {2, "SIRI+LARSEN"}, {8, "T"}})),
             QByteArray("2"));
    // Field 8 "F" marks driver 5 as no longer active; a change of driver to it is still accepted.
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "5"}, {2, "TOM+EIDE"}, {8, "F"}})),
             QByteArray("3"));
    // User key 2 is ORD; the user filter sends this key.
    QCOMPARE(m_company.create("USERS",
                              recordText(18, {{1, "ORD"}, {2, "SELGER"}, {8, "ORD"}, {17, "0"}})),
             QByteArray("2"));
    QCOMPARE(m_company.create("CUST", recordText(55, {{2, "22446688"}, {3, "PER+HANSEN"}})),
             QByteArray("1"));

    // The orders of 16, 17 and 18 May. Taken at 12:34:56 by the server's clock; the other times,
    // the status and the drivers are what order entry and the shop leave behind.
    const auto sent = [&](const std::map<int, QByteArray> &values) {
        // An order saved as order entry sends it; the server stamps it with its own clock,
        // 17.05.2024 12:34, so orders 1 and 8 keep that time.
        return m_company.create("ORDERS", recordText(67, values));
    };
    // Overwrites the date and time the server stamped, for orders taken on other days or at other
    // hours.
    const auto taken = [&](const QByteArray &key, const char *date, const char *time) {
        return operatorSql(
            QStringLiteral("UPDATE \"ORDERS\" SET \"ORDDATE\" = '%1',"
                           " \"ORDTIME\" = '%2' WHERE \"NUMKEY\" = %3")
                .arg(QLatin1StringView(date), QLatin1StringView(time), QString::fromLatin1(key)));
    };
    // Sets the order's status directly, in the same way order() does.
    const auto status = [&](const QByteArray &key, int value) {
        return operatorSql(QStringLiteral("UPDATE \"ORDERS\" SET \"ORD_STATUS\" = %1"
                                          " WHERE \"NUMKEY\" = %2")
                               .arg(value)
                               .arg(QString::fromLatin1(key)));
    };
    // 1: a card order, not yet driven out.
    QCOMPARE(sent({{10, "1"},
                   {11, "BOSS"},
                   {14, "1"},
                   {16, "22446688"},
                   {17, "PER+HANSEN"},
                   {19, "STORGATA"},
                   {20, "12"},
                   {21, "B"},
                   {32, "1"},
                   {38, "F"},
                   {44, "380"},
                   {48, "2"},
                   {49, "4925000000001234"}}),
             QByteArray("1"));
    // 2: collected by the customer.
    QCOMPARE(sent({{9, "18:30:00"},
                   {10, "2"},
                   {11, "ORD"},
                   {16, "91234567"},
                   {17, "KARI+OLSEN"},
                   {19, "BOGSTADVEIEN"},
                   {20, "5"},
                   {32, "2"},
                   {38, "T"},
                   {44, "100.5"}}),
             QByteArray("2"));
    // Order 2 is pick-up: field 38 is "T", and the list shows "HENTES" where the street would be.
    QVERIFY(taken("2", "20240517", "18:05:00"));
    QVERIFY(status("2", 2));
    // 3: driven out by driver 11; a name and a street longer than their columns.
    QCOMPARE(sent({{8, "19:20:00"},
                   {10, "1"},
                   {11, "BOSS"},
                   {12, "1"},
                   {13, "11"},
                   {16, "45566778"},
                   {17, "MOHAMMED+ALI+ABDULLAH+RAHMAN"},
                   {19, w(u"KRONPRINSESSE+MÄRTHAS+PLASS")},
                   {20, "1"},
                   {32, "1"},
                   {44, "1250"}}),
             QByteArray("3"));
    // Order 3's name and street are cut to the widths of their columns in the list.
    QVERIFY(taken("3", "20240517", "19:10:00"));
    QVERIFY(status("3", 1));
    // 4: the day before, settled by driver 7 and the shop.
    QCOMPARE(sent({{8, "23:59:00"},
                   {9, "00:20:00"},
                   {10, "1"},
                   {11, "BOSS"},
                   {12, "2"},
                   {13, "7"},
                   {16, "22446688"},
                   {17, "PER+HANSEN"},
                   {19, "STORGATA"},
                   {20, "12"},
                   {21, "B"},
                   {32, "1"},
                   {44, "200"}}),
             QByteArray("4"));
    // The only order of the 16th, so a three-day list ends with it.
    QVERIFY(taken("4", "20240516", "23:59:00"));
    QVERIFY(status("4", 4));
    // 5: the day after.
    QCOMPARE(sent({{10, "2"},
                   {11, "ORD"},
                   {16, "91234567"},
                   {17, "KARI+OLSEN"},
                   {19, "BOGSTADVEIEN"},
                   {20, "5"},
                   {32, "2"},
                   {44, "99"}}),
             QByteArray("5"));
    // Taken after midnight, so it is the only order of the 18th and the newest of all.
    QVERIFY(taken("5", "20240518", "00:10:00"));
    // 6: cancelled; the customer's name from the register; an ID with an apostrophe.
    QCOMPARE(sent({{10, "2"}, {11, "ORD"}, {14, "1"}, {16, "TLF'1"}, {32, "2"}, {44, "59"}}),
             QByteArray("6"));
    // The customer key supplies the name PER HANSEN, and the apostrophe in the phone ID goes into
    // the filter tests.
    QVERIFY(taken("6", "20240517", "13:00:00"));
    // Cancelled through the same record save that cancels() tests; it appears in lists with status
    // "A".
    QCOMPARE(ask(cancelSave("6")), Done);
    // 7: a pre-order for the next morning.
    QCOMPARE(sent({{3, "T"},
                   {4, "20240518"},
                   {5, "11:30"},
                   {10, "1"},
                   {11, "BOSS"},
                   {16, "22446688"},
                   {17, "PER+HANSEN"},
                   {19, "SKIPPERGATA"},
                   {20, "3"},
                   {32, "1"},
                   {44, "499.9"}}),
             QByteArray("7"));
    // Pre-ordered for 18.05 11:30 but taken on the 17th, and it is listed under the day it was
    // taken.
    QVERIFY(taken("7", "20240517", "14:00:00"));
    // 8: never handed to a department.
    QCOMPARE(sent({{10, "1"}, {11, "BOSS"}, {17, "HALV+ORDRE"}}), QByteArray("8"));
}

// Orders 4 (16th) and 5 (18th) are left out. The rest come newest first by time taken; orders 8
// and 1 share 12:34, and 8 comes first. A "+" in the record text comes back as a blank.
void tst_ServerOverview::listsTheDayUnderTheHeading()
{
    // Under "Nr      Selg Avd  Kunde                 Gate                       Bestillt    Leveres
    // Utkj   Lev   Beløp   Sj  St", the newest first; "A" for a cancelled order.
    const QByteArray answer
        = ask("<a><c>2</c><d>ORDLIST</d><e>"
              + filter("20240517", "20240517", "0", "", "", "0", "0", "") + "</e>");
    QCOMPARE(answer,
             rows({w(u"3¹3       BOSS   1  MOHAMMED ALI ABDULLAH KRONPRINSESSE MÄRTHAS PLAS "
                     u"17.05 19:10             19:20        1250,00 11  1"),
                   w(u"2¹2       ORD   12  KARI OLSEN            HENTES                     "
                     u"17.05 18:05                    18:30  100,50     2"),
                   w(u"7¹7       BOSS   1  PER HANSEN            SKIPPERGATA 3              "
                     u"17.05 14:00 18.05 11:30               499,90     0"),
                   w(u"6¹6       ORD   12  PER HANSEN                                       "
                     u"17.05 13:00                            59,00     A"),
                   w(u"8¹8       BOSS      HALV ORDRE                                       "
                     u"17.05 12:34                             0,00     0"),
                   w(u"1¹1       BOSS   1  PER HANSEN            STORGATA 12 B              "
                     u"17.05 12:34                           380,00     0")}));
    // Neither the whole card number of order 1 nor its last four digits may appear anywhere in the
    // list.
    QVERIFY(!answer.contains("4925"));
    QVERIFY(!answer.contains("1234"));
}

void tst_ServerOverview::filters_data()
{
    // Across the three days the whole list in answer order is 5 (18th 00:10), 3, 2, 7, 6, 8, 1 and
    // 4 (16th 23:59); each case gives the keys it should keep, in that order.
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArrayList>("keys");
    const QByteArray from = "20240516";
    const QByteArray to = "20240518";
    const QByteArrayList all = {"5", "3", "2", "7", "6", "8", "1", "4"};
    QTest::newRow("three days") << filter(from, to, "0", "", "", "0", "0", "B") << all;
    // An empty pick-up/delivery choice lists the same as "B", both.
    QTest::newRow("no choice made yet") << filter(from, to, "0", "", "", "0", "0", "") << all;
    QTest::newRow("one day") << filter(to, to, "0", "", "", "0", "0", "B") << QByteArrayList{"5"};
    QTest::newRow("a period with no orders")
        << filter("20240519", "20240531", "0", "", "", "0", "0", "B") << QByteArrayList{};
    // A period that ends before it begins gives an empty list, not a refusal.
    QTest::newRow("to before from")
        << filter(to, from, "0", "", "", "0", "0", "B") << QByteArrayList{};
    // Department key 1 is department 1, which holds orders 1, 3, 4 and 7.
    QTest::newRow("department 1") << filter(from, to, "1", "", "", "0", "0", "B")
                                  << QByteArrayList{"3", "7", "1", "4"};
    // Key 2 is department 12; on the 17th only orders 2 and 6 belong to it.
    QTest::newRow("department 12, one day")
        << filter("20240517", "20240517", "2", "", "", "0", "0", "B") << QByteArrayList{"2", "6"};
    QTest::newRow("customer") << filter(from, to, "0", "22446688", "", "0", "0", "B")
                              << QByteArrayList{"7", "1", "4"};
    QTest::newRow("customer ID with an apostrophe, as the parameter carries it")
        << filter(from, to, "0", w(u"TLF´1"), "", "0", "0", "B") << QByteArrayList{"6"};
    // Every order of customer 22446688 (1, 4 and 7) belongs to department 1, so nothing is left.
    QTest::newRow("customer and department")
        << filter(from, to, "2", "22446688", "", "0", "0", "B") << QByteArrayList{};
    // The driver filter sends the DRIV key: key 1 is driver 11, who drove only order 3.
    QTest::newRow("driver 11") << filter(from, to, "0", "", "", "1", "0", "B")
                               << QByteArrayList{"3"};
    QTest::newRow("driver 7") << filter(from, to, "0", "", "", "2", "0", "B")
                              << QByteArrayList{"4"};
    QTest::newRow("a driver with no orders")
        << filter(from, to, "0", "", "", "3", "0", "B") << QByteArrayList{};
    // User key 2 is ORD, who took orders 2, 5 and 6.
    QTest::newRow("user ORD") << filter(from, to, "0", "", "", "0", "2", "B")
                              << QByteArrayList{"5", "2", "6"};
    QTest::newRow("pick-up only") << filter(from, to, "0", "", "", "0", "0", "P")
                                  << QByteArrayList{"2"};
    // Every order except pick-up order 2, including order 8, which has no department.
    QTest::newRow("deliveries only") << filter(from, to, "0", "", "", "0", "0", "D")
                                     << QByteArrayList{"5", "3", "7", "6", "8", "1", "4"};
    // Of ORD's orders on the 17th, order 2 is pick-up, so only order 6 is left.
    QTest::newRow("deliveries of user ORD on the 17th")
        << filter("20240517", "20240517", "0", "", "", "0", "2", "D") << QByteArrayList{"6"};
    // The order number finds its order whatever the rest of the filter says.
    QTest::newRow("order number outside the period and department")
        << filter("20240517", "20240517", "2", "", "4", "1", "2", "P") << QByteArrayList{"4"};
    // The "+" signs around the number are blanks in the parameter, and they are ignored.
    QTest::newRow("order number with blanks")
        << filter(from, to, "0", "", "+7+", "0", "0", "B") << QByteArrayList{"7"};
    QTest::newRow("no such order number")
        << filter(from, to, "0", "", "99", "0", "0", "B") << QByteArrayList{};
    // A number that cannot be an order number finds nothing but is not refused, unlike the bad
    // filters below.
    QTest::newRow("order number that is no number")
        << filter(from, to, "0", "", "7A", "0", "0", "B") << QByteArrayList{};
    // Looking an order up by its number, the operator may leave the dates empty.
    QTest::newRow("order number with the dates left empty")
        << filter("", "", "0", "", "4", "0", "0", "") << QByteArrayList{"4"};
    // With one date empty the number still finds order 5, which lies outside that period.
    QTest::newRow("order number with one date left empty")
        << filter("", "20240517", "0", "", "5", "0", "0", "B") << QByteArrayList{"5"};
    QTest::newRow("order number with the dates left empty and other filters")
        << filter("", "", "2", "91234567", "4", "1", "2", "P") << QByteArrayList{"4"};
    // A cancelled order is found by its number even under the deliveries choice.
    QTest::newRow("cancelled order by number with the dates left empty")
        << filter("", "", "0", "", "6", "0", "0", "D") << QByteArrayList{"6"};
    QTest::newRow("no such order number with the dates left empty")
        << filter("", "", "0", "", "99", "0", "0", "B") << QByteArrayList{};
}

// The answer must be a list and hold no <4> part; when it does not, it is printed with the
// failure.
void tst_ServerOverview::filters()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArrayList, keys);
    const QByteArray answer = ask("<a><c>2</c><d>ORDLIST</d><e>" + parameters + "</e>");
    QVERIFY2(answer.startsWith("<1>") && !answer.contains("<4>"), answer.constData());
    QCOMPARE(keysOf(answer), keys);
}

// Each parameter here is refused with the same message naming ORDLIST.
void tst_ServerOverview::refusesABadFilter_data()
{
    QTest::addColumn<QByteArray>("parameters");
    // Seven values: the pick-up/delivery choice is missing.
    QTest::newRow("seven values") << "20240517" + Sep + "20240517" + Sep + "0" + Sep + Sep + Sep
                                         + "0" + Sep + "0";
    QTest::newRow("nine values") << filter("20240517", "20240517", "0", "", "", "0", "0", "B")
                                        + Sep;
    QTest::newRow("no such date") << filter("20240230", "20240517", "0", "", "", "0", "0", "B");
    QTest::newRow("date in another form")
        << filter("17.05.2024", "20240517", "0", "", "", "0", "0", "B");
    // Without an order number, one empty date is enough to refuse the filter.
    QTest::newRow("empty date") << filter("20240517", "", "0", "", "", "0", "0", "B");
    QTest::newRow("empty dates") << filter("", "", "0", "", "", "0", "0", "B");
    // A number of nothing but blanks counts as no number, so the empty dates are refused.
    QTest::newRow("empty dates, an order number of blanks")
        << filter("", "", "0", "", "++", "0", "0", "B");
    // An order number does not excuse a date that does not exist, a negative department or an
    // unknown choice.
    QTest::newRow("order number with no such date")
        << filter("20240230", "", "0", "", "4", "0", "0", "B");
    QTest::newRow("order number with a negative department")
        << filter("", "", "-1", "", "4", "0", "0", "B");
    QTest::newRow("order number with another choice")
        << filter("", "", "0", "", "4", "0", "0", "X");
    QTest::newRow("negative department")
        << filter("20240517", "20240517", "-1", "", "", "0", "0", "B");
    QTest::newRow("driver that is no key")
        << filter("20240517", "20240517", "0", "", "", "1.5", "0", "B");
    QTest::newRow("empty user") << filter("20240517", "20240517", "0", "", "", "0", "", "B");
    QTest::newRow("another choice") << filter("20240517", "20240517", "0", "", "", "0", "0", "X");
}

void tst_ServerOverview::refusesABadFilter()
{
    QFETCH(QByteArray, parameters);
    QCOMPARE(ask("<a><c>2</c><d>ORDLIST</d><e>" + parameters + "</e>"),
             refused(u"Feil i parametrene til ORDLIST."));
}

// Each row makes an order of driver 11 with the given status, first sets CANCELED directly when
// "before" is given, then saves the new flag value. It names the answer expected, the flag
// afterwards, and whether one cancellation is logged.
void tst_ServerOverview::cancels_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("before"); // the flag before the save; "T": cancelled
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("logged");
    const QByteArray cancelled = value("T");
    const QByteArray notCancelled = value("");
    const QByteArray already = refused(u"Denne bestillingen er allerede annulert !");
    const QByteArray settled = refused(u"Bestillingen kan ikke annuleres etter ansattoppgjør");
    // An order whose flag was never set logs its old value as "F".
    QTest::newRow("taken") << 0 << QByteArray() << QByteArray("T") << Done << cancelled << true;
    QTest::newRow("driven back") << 2 << QByteArray("F") << QByteArray("T") << Done << cancelled
                                 << true;
    QTest::newRow("settled with the driver")
        << 3 << QByteArray() << QByteArray("T") << settled << notCancelled << false;
    QTest::newRow("settled with the shop")
        << 4 << QByteArray() << QByteArray("T") << settled << notCancelled << false;
    QTest::newRow("cancelled before")
        << 0 << QByteArray("T") << QByteArray("T") << already << cancelled << false;
    QTest::newRow("cancelled and settled")
        << 3 << QByteArray("T") << QByteArray("T") << already << cancelled << false;
    // Once cancelled, an order refuses every new flag value with the same message, whatever the
    // value.
    QTest::newRow("taking a cancellation back")
        << 0 << QByteArray("T") << QByteArray("F") << already << cancelled << false;
    QTest::newRow("emptying the flag of a cancelled order")
        << 0 << QByteArray("T") << QByteArray("\xB3") << already << cancelled << false;
    // A settled order refuses the save even when it does not cancel, but with the message for
    // changes.
    QTest::newRow("not cancelling, settled")
        << 3 << QByteArray() << QByteArray("F")
        << refused(u"Endring er ikke tillatt etter ansattoppgjør") << notCancelled << false;
}

void tst_ServerOverview::cancels()
{
    QFETCH(int, status);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, after);
    QFETCH(bool, logged);
    const QByteArray key = order(1, status);
    if (!before.isEmpty()) {
        QVERIFY(operatorSql(u"UPDATE \"ORDERS\" SET \"CANCELED\" = '" + QString::fromLatin1(before)
                            + u"' WHERE \"NUMKEY\" = " + QString::fromLatin1(key)));
    }
    QCOMPARE(ask(cancelSave(key, value)), answer);
    QCOMPARE(field(key, "CANCELED"), after);
    // The time logged is the server's fixed clock, 17.05.2024 12:34:56.
    QCOMPARE(events(key),
             logged ? QStringList{QStringLiteral("CANCEL|BOSS|20240517 12:34:56|F|T")}
                    : QStringList{});
}

// Each row names the field index used in the save and the column name read back with GETSTRFLD.
void tst_ServerOverview::settledOrderKeepsItsDriver_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("field"); // the field index in the order's record text
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("driver of a driven-back order") << 2 << 12 << QByteArray("DRIVKEY") << true;
    QTest::newRow("driver after the driver settlement")
        << 3 << 12 << QByteArray("DRIVKEY") << false;
    QTest::newRow("extra discount after the shop settlement")
        << 4 << 53 << QByteArray("XDISCOUNT") << false;
    QTest::newRow("settlement number") << 3 << 62 << QByteArray("ZDRIV") << false;
}

// A record save cannot do behind the shop's commands what they refuse after a settlement.
void tst_ServerOverview::settledOrderKeepsItsDriver()
{
    QFETCH(int, status);
    QFETCH(int, field);
    QFETCH(QByteArray, name);
    QFETCH(bool, allowed);
    // The save writes "3" into the field; after a refusal the column must keep the value read
    // before the save. When the save is allowed, only its answer is checked.
    const QByteArray key = order(1, status);
    const QByteArray before = this->field(key, name);
    const QByteArray save
        = "<a><c>7</c><g>ORDERS</g><h>" + key + "</h><i>" + recordText(67, {{field, "3"}}) + "</i>";
    QCOMPARE(ask(save), allowed ? Done : refused(u"Endring er ikke tillatt etter ansattoppgjør"));
    if (!allowed)
        QCOMPARE(this->field(key, name), before);
}

// The driver column and newDriver hold DRIV keys, while the log holds driver numbers; e.g. a
// change from key 1 to key 2 is logged as "11|7".
void tst_ServerOverview::changesTheDriver_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QByteArray>("newDriver"); // the parameter after the order key
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("driverAfter");
    QTest::addColumn<QStringList>("log");
    const QByteArray changed = value("T");
    QTest::newRow("driven out") << 1 << 1 << false << QByteArray("2") << changed << QByteArray("2")
                                << QStringList{
                                       QStringLiteral("DRIVER|BOSS|20240517 12:34:56|11|7")};
    QTest::newRow("driven back, to a driver no longer active")
        << 2 << 2 << false << QByteArray("3") << changed << QByteArray("3")
        << QStringList{QStringLiteral("DRIVER|BOSS|20240517 12:34:56|7|5")};
    // Giving an order its own driver answers as a change does but logs nothing.
    QTest::newRow("the same driver")
        << 1 << 1 << false << QByteArray("1") << changed << QByteArray("1") << QStringList{};
    QTest::newRow("not driven out")
        << 0 << 0 << false << QByteArray("1")
        << refused(u"Bestillingen er ikke utkjørt og kan derfor ikke endres") << QByteArray("0")
        << QStringList{};
    QTest::newRow("settled with the driver")
        << 1 << 3 << false << QByteArray("2")
        << refused(u"Endring er ikke tillatt etter ansattoppgjør") << QByteArray("1")
        << QStringList{};
    QTest::newRow("settled with the shop")
        << 2 << 4 << false << QByteArray("1")
        << refused(u"Endring er ikke tillatt etter ansattoppgjør") << QByteArray("2")
        << QStringList{};
    QTest::newRow("cancelled") << 1 << 1 << true << QByteArray("2")
                               << refused(u"Bestillingen er annulert og kan ikke endres")
                               << QByteArray("1") << QStringList{};
    QTest::newRow("no such driver")
        << 1 << 1 << false << QByteArray("99") << refused(u"Sjåføren finnes ikke.")
        << QByteArray("1") << QStringList{};
    // Key 0 counts as no such driver; a key that is not a number is refused as a parameter error
    // instead.
    QTest::newRow("no driver") << 1 << 1 << false << QByteArray("0")
                               << refused(u"Sjåføren finnes ikke.") << QByteArray("1")
                               << QStringList{};
    QTest::newRow("driver that is no key")
        << 1 << 1 << false << QByteArray("2x") << refused(u"Feil i parametrene til C_OVEDITSAVE.")
        << QByteArray("1") << QStringList{};
    QTest::newRow("no driver given")
        << 1 << 1 << false << QByteArray() << refused(u"Feil i parametrene til C_OVEDITSAVE.")
        << QByteArray("1") << QStringList{};
}

// The order is made with its driver and status, and is cancelled first where the row asks for it.
// The log is compared only for orders that are not cancelled, since the log of a cancelled order
// also holds the cancellation.
void tst_ServerOverview::changesTheDriver()
{
    QFETCH(int, driver);
    QFETCH(int, status);
    QFETCH(bool, cancelled);
    QFETCH(QByteArray, newDriver);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, driverAfter);
    QFETCH(QStringList, log);
    const QByteArray key = order(driver, status);
    if (cancelled)
        QCOMPARE(ask(cancelSave(key)), Done);
    QCOMPARE(ask(driverChange(key, newDriver)), answer);
    QCOMPARE(field(key, "DRIVKEY"), value(driverAfter));
    // Maps the DRIV key to the driver's number, as order() does; the number must follow the key,
    // and "0" means no driver.
    const QByteArray numberAfter = driverAfter == "1"   ? "11"
                                   : driverAfter == "2" ? "7"
                                   : driverAfter == "3" ? "5"
                                                        : "0";
    QCOMPARE(field(key, "DRIVNO"), value(numberAfter));
    if (!cancelled)
        QCOMPARE(events(key), log);
}

void tst_ServerOverview::cancellingTwiceAtOnceCancelsOnce()
{
    // Two operators cancel the same order at the same moment: one cancels it, the other is told
    // it is cancelled already, and the log has one cancellation.
    for (int round = 1; round <= Rounds; ++round) {
        // A fresh order each round, so no round sees what an earlier one left.
        const QByteArray key = order(1, 1);
        const QByteArray save = cancelSave(key) + m_boss.tail();
        // Two clients with one request each; answers[i][0] is the answer to client i. Compared as
        // a set, the check does not care which client cancelled, and two answers of Done would
        // make a set of one and fail.
        const QList<QList<QByteArray>> answers = askTogether(m_server, {{save}, {save}});
        QSet<QByteArray> seen{answers[0][0], answers[1][0]};
        QCOMPARE(seen,
                 (QSet<QByteArray>{Done, refused(u"Denne bestillingen er allerede annulert !")}));
        QCOMPARE(events(key), QStringList{QStringLiteral("CANCEL|BOSS|20240517 12:34:56|F|T")});
    }
}

void tst_ServerOverview::cancellingWhileTheDriverChanges()
{
    // A cancellation and a change of driver at the same moment: the cancellation always stands;
    // the change either came first and is logged, or is refused and changes nothing.
    int changedFirst = 0;
    for (int round = 1; round <= Rounds; ++round) {
        const QByteArray key = order(1, 1);
        const QList<QList<QByteArray>> answers = askTogether(
            m_server,
            {{cancelSave(key) + m_boss.tail()}, {driverChange(key, "2") + m_boss.tail()}});
        // The cancellation is never refused, whichever request the server handled first.
        QCOMPARE(answers[0][0], Done);
        QCOMPARE(field(key, "CANCELED"), value("T"));
        const QStringList cancelEvent{QStringLiteral("CANCEL|BOSS|20240517 12:34:56|F|T")};
        // The change answers "T" only when it ran before the cancellation; then both events are
        // logged, the cancellation first because of how events() sorts.
        if (answers[1][0] == value("T")) {
            ++changedFirst;
            QCOMPARE(field(key, "DRIVKEY"), value("2"));
            QCOMPARE(events(key),
                     cancelEvent
                         + QStringList{QStringLiteral("DRIVER|BOSS|20240517 12:34:56|11|7")});
        } else {
            QCOMPARE(answers[1][0], refused(u"Bestillingen er annulert og kan ikke endres"));
            QCOMPARE(field(key, "DRIVKEY"), value("1"));
            QCOMPARE(events(key), cancelEvent);
        }
    }
    // Reports how the races fell; it checks neither branch, so rounds where only one branch
    // happens still pass.
    qInfo("the change of driver came first in %d of %d rounds", changedFirst, Rounds);
}

void tst_ServerOverview::twoDriverChangesAtOnceAreBothLogged()
{
    // Two operators give the order of driver 11 another driver at the same moment: both changes
    // are made, one after the other, and the log tells them in that order: the second starts
    // from the driver the first gave.
    for (int round = 1; round <= Rounds; ++round) {
        const QByteArray key = order(1, 1);
        const QList<QList<QByteArray>> answers = askTogether(
            m_server,
            {{driverChange(key, "2") + m_boss.tail()}, {driverChange(key, "3") + m_boss.tail()}});
        // Neither change is refused; the driver left on the order shows which one ran last.
        QCOMPARE(answers[0][0], value("T"));
        QCOMPARE(answers[1][0], value("T"));
        const QByteArray last = field(key, "DRIVKEY");
        QVERIFY2(last == value("2") || last == value("3"), last.constData());
        const QStringList log = events(key);
        // Sorted by old value: from 11 first, then from the first change's driver.
        const QStringList expected
            = last == value("3") ? QStringList{QStringLiteral("DRIVER|BOSS|20240517 12:34:56|11|7"),
                                               QStringLiteral("DRIVER|BOSS|20240517 12:34:56|7|5")}
                                 : QStringList{QStringLiteral("DRIVER|BOSS|20240517 12:34:56|11|5"),
                                               QStringLiteral("DRIVER|BOSS|20240517 12:34:56|5|7")};
        QCOMPARE(log, expected);
    }
}

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ServerOverview)
#include "tst_ServerOverview.moc"
