// Two brx-server processes on one PostgreSQL database, as behind a load balancer that sends each
// request to either: they start together on a new database, a login made on one is good on the
// other, the numbers they hand out (orders, settlements, invoices) never repeat when clients of
// both ask at once, and a rule checked on one (the last administrator, settling once) holds
// against a request on the other at the same moment. Each race runs for a number of rounds and
// its rule is checked after every round.
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "ServerRaces.h"
#include "WireHelpers.h"

#include <QSet>
#include <QTest>

#include <memory>

namespace {

const QByteArray Sep = "\xB9";
const QByteArray Done = "<1></1>!+!+!+";
const QByteArray Accepted = value("T");
const QByteArray NotLoggedIn
    = "<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+";
const QByteArray Today = "20240517";
const QByteArray DateRequest = "<a><c>5</c><d>GETDBDATSTR</d>";
constexpr int Rounds = 20;

QByteArray request(const QByteArray &command, const QByteArray &parameters)
{
    return "<a><c>5</c><d>" + command + "</d>" + parameter(parameters);
}

// An answer of a value and a message.
QByteArray valueAndMessage(const QByteArray &v, const QByteArray &message)
{
    return "<1><3>" + v + "</3><4>" + message + "</4></1>!+!+!+";
}

// The value of an answer that carries only a value; "none: " and the answer otherwise.
QByteArray valueOf(const QByteArray &body)
{
    if (!body.startsWith("<1><3>") || !body.endsWith("</3></1>!+!+!+"))
        return "none: " + body;
    return body.mid(6, body.size() - 6 - 14);
}

// The servers' options beside the database; the clock stands still, as in the other tests.
QStringList serverOptions()
{
    return {QStringLiteral("--fixed-time"),
            QStringLiteral("20240517123456"),
            QStringLiteral("--workers"),
            QStringLiteral("4"),
            QStringLiteral("--quiet")};
}

} // namespace

class tst_ServerCluster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startTogetherOnANewDatabase();
    void loginOnOneIsGoodOnTheOther();
    void passwordChangeOnOneEndsLoginsOnTheOther();
    void orderNumbersNeverRepeat();
    void settlesOnce();
    void invoiceNumbersNeverRepeat();
    void lastAdministratorKeepsTheLevel_data();
    void lastAdministratorKeepsTheLevel();
    void administratorsDeletingEachOtherLeaveOne();

private:
    QList<const ServerProcess *> servers() const { return {m_a.get(), m_b.get()}; }
    QByteArray ask(const ServerProcess &server, const QByteArray &request) const
    {
        return server.ask(request + m_boss.tail());
    }
    // Rows are made on server A and changed on server B, so that every case also reads through
    // one server what the other wrote.
    QByteArray create(const QByteArray &table, const QByteArray &text);
    void change(const QByteArray &table, const QByteArray &key, const QByteArray &text);
    void expect(const QByteArray &body, const QByteArray &wanted);
    QByteArray field(const QByteArray &table, const QByteArray &name, const QByteArray &key);
    QByteArray newDepartment();
    // A new order of the department, for the customer, paid in cash (1) or on account (3).
    QByteArray newOrder(const QByteArray &department,
                        const QByteArray &customer,
                        const QByteArray &payment,
                        bool takeOut);

    PrivatePostgres m_postgres;
    QStringList m_database; // the "--db" arguments of the database both servers use
    std::unique_ptr<ServerProcess> m_a;
    std::unique_ptr<ServerProcess> m_b;
    // Company 2600 for the numbers; 2700, 2701 and 2800 for the administrators' races, one
    // each, so that every race starts with only two administrators.
    Login m_boss{"2600", "BOSS", "pw"};
    QByteArray m_driver;
    QByteArray m_customer;
    int m_departments = 0;
};

QByteArray tst_ServerCluster::create(const QByteArray &table, const QByteArray &text)
{
    const QByteArray body = ask(*m_a, "<a><c>7</c><g>" + table + "</g><h>0</h><i>" + text + "</i>");
    const QByteArrayList found = rowsOf(body);
    if (found.size() != 1)
        QTest::qFail(QByteArray("no new " + table + ": " + body).constData(), __FILE__, __LINE__);
    return found.value(0);
}

void tst_ServerCluster::change(const QByteArray &table,
                               const QByteArray &key,
                               const QByteArray &text)
{
    expect(ask(*m_b, "<a><c>7</c><g>" + table + "</g><h>" + key + "</h><i>" + text + "</i>"), Done);
}

void tst_ServerCluster::expect(const QByteArray &body, const QByteArray &wanted)
{
    if (body != wanted)
        QTest::qFail(QByteArray("refused: " + body).constData(), __FILE__, __LINE__);
}

QByteArray
tst_ServerCluster::field(const QByteArray &table, const QByteArray &name, const QByteArray &key)
{
    return valueOf(ask(*m_a, request("GETDBLFLD", table + Sep + name + Sep + key)));
}

QByteArray tst_ServerCluster::newDepartment()
{
    ++m_departments;
    return create("DEPA",
                  recordText(18,
                             {{1, QByteArray::number(m_departments)},
                              {2, "BUTIKK+" + QByteArray::number(m_departments)},
                              {3, "STORGATA+5"},
                              {4, "0155+OSLO"}}));
}

QByteArray tst_ServerCluster::newOrder(const QByteArray &department,
                                       const QByteArray &customer,
                                       const QByteArray &payment,
                                       bool takeOut)
{
    // Positions: user ID 11, customer 14, street 19, house number 20, merchandise at half rate
    // 36, take-out 38, drive charge 39, total 44, payment 48; the shop 32 in a second save.
    const QByteArray key = create("ORDERS",
                                  recordText(67,
                                             {{11, "BOSS"},
                                              {14, customer},
                                              {19, "STORGATA"},
                                              {20, "12"},
                                              {36, "100"},
                                              {38, takeOut ? "T" : "F"},
                                              {39, "0"},
                                              {44, "100"},
                                              {48, payment}}));
    change("ORDERS", key, recordText(67, {{32, department}}));
    return key;
}

void tst_ServerCluster::initTestCase()
{
    if (!PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_postgres.start(), qPrintable(m_postgres.error()));
    m_database = m_postgres.newDatabase();
    QVERIFY2(!m_database.isEmpty(), qPrintable(m_postgres.error()));
    // Server A makes the companies; B is given nothing but the database and serves them too.
    m_a = std::make_unique<ServerProcess>(m_database + serverOptions()
                                          + QStringList{"--company",
                                                        "2600",
                                                        "--company",
                                                        "2700",
                                                        "--company",
                                                        "2701",
                                                        "--company",
                                                        "2800",
                                                        "--admin",
                                                        "BOSS:pw"});
    QVERIFY2(m_a->start(), qPrintable(m_a->error()));
    m_b = std::make_unique<ServerProcess>(m_database + serverOptions());
    QVERIFY2(m_b->start(), qPrintable(m_b->error()));
    QVERIFY(logIn(*m_a, m_boss));

    m_driver = create("DRIV", recordText(9, {{1, "11"}, {2, "PER+OLSEN"}, {8, "T"}}));
    // A customer buying on account: type 1, ID, name, delivery street, house number, postcode,
    // city, account (23).
    m_customer = create("CUST",
                        recordText(55,
                                   {{1, "1"},
                                    {2, "22446688"},
                                    {3, "BYGG+AS"},
                                    {7, "STORGATA"},
                                    {8, "12"},
                                    {11, "0155"},
                                    {12, "OSLO"},
                                    {23, "T"}}));
}

// Both servers are started at the same moment on a new database, as after an installation: the
// schema and the demo data are made once, and both serve.
void tst_ServerCluster::startTogetherOnANewDatabase()
{
    // Both make the schema at nearly the same moment in only some rounds.
    for (int round = 1; round <= 5; ++round) {
        const QStringList database = m_postgres.newDatabase();
        QVERIFY2(!database.isEmpty(), qPrintable(m_postgres.error()));
        const QStringList arguments = database + ServerProcess::demoArguments()
                                      + QStringList{"--company", "2000", "--admin", "BOSS:pw"};
        ServerProcess first(arguments);
        ServerProcess second(arguments);
        first.launch();
        second.launch();
        QVERIFY2(first.waitUntilStarted(), qPrintable(first.error()));
        QVERIFY2(second.waitUntilStarted(), qPrintable(second.error()));
        const QByteArray logs = first.log() + second.log();
        QCOMPARE(logs.count("demo data created in company 1000"), 1);
        QCOMPARE(logs.count("demo company already has data: 1000"), 1);

        Login adm("1000", "ADM", "ADM");
        QVERIFY(logIn(first, adm));
        QCOMPARE(rowsOf(second.ask("<a><c>3</c><d>DRIV</d>" + adm.tail())).size(), 5);
        Login boss("2000", "BOSS", "pw");
        QVERIFY(logIn(second, boss));
        QCOMPARE(first.ask(DateRequest + boss.tail()), value(Today));
    }
}

void tst_ServerCluster::loginOnOneIsGoodOnTheOther()
{
    Login onA("2600", "BOSS", "pw");
    QVERIFY(logIn(*m_a, onA));
    QCOMPARE(m_b->ask(DateRequest + onA.tail()), value(Today));
    // A second login of the same user, on B, lives beside the first.
    Login onB("2600", "BOSS", "pw");
    QVERIFY(logIn(*m_b, onB));
    QCOMPARE(m_a->ask(DateRequest + onB.tail()), value(Today));
    // Logged out on B, the first login is refused on A too; the second goes on.
    QCOMPARE(m_b->ask("<a><c>5</c><d>LOGOUT</d>" + onA.tail()), Done);
    QCOMPARE(m_a->ask(DateRequest + onA.tail()), NotLoggedIn);
    QCOMPARE(m_b->ask(DateRequest + onA.tail()), NotLoggedIn);
    QCOMPARE(m_a->ask(DateRequest + onB.tail()), value(Today));
    // A wrong password is refused by the server that has not seen the login before.
    Login wrong = onB;
    wrong.password = "PX";
    QCOMPARE(m_a->ask(DateRequest + wrong.tail()), NotLoggedIn);
}

// Each server keeps a quick check of the passwords it has seen in memory: a password changed
// through one server must still end the user's logins on the other.
void tst_ServerCluster::passwordChangeOnOneEndsLoginsOnTheOther()
{
    const QByteArray key
        = create("USERS", recordText(18, {{1, "CLERK"}, {2, "KARI"}, {8, "pw1"}, {17, "0"}}));
    Login onA("2600", "CLERK", "pw1");
    Login onB("2600", "CLERK", "pw1");
    QVERIFY(logIn(*m_a, onA));
    QVERIFY(logIn(*m_b, onB));
    for (const ServerProcess *server : servers()) {
        QCOMPARE(server->ask(DateRequest + onA.tail()), value(Today));
        QCOMPARE(server->ask(DateRequest + onB.tail()), value(Today));
    }
    // PASSWORD is the eighth value of a USERS record text.
    change("USERS", key, recordText(18, {{8, "pw2"}}));
    for (const ServerProcess *server : servers()) {
        QCOMPARE(server->ask(DateRequest + onA.tail()), NotLoggedIn);
        QCOMPARE(server->ask(DateRequest + onB.tail()), NotLoggedIn);
    }
    QVERIFY(!logIn(*m_a, onA));
    Login again("2600", "CLERK", "pw2");
    QVERIFY(logIn(*m_a, again));
    QCOMPARE(m_b->ask(DateRequest + again.tail()), value(Today));
}

// Clients of both servers save new orders at the same time: every order gets a key and a number
// of its own.
void tst_ServerCluster::orderNumbersNeverRepeat()
{
    constexpr int Clients = 6; // three on each server
    constexpr int OrdersEach = 15;
    const QByteArray save = "<a><c>7</c><g>ORDERS</g><h>0</h><i>"
                            + recordText(67, {{11, "BOSS"}, {44, "100"}}) + "</i>" + m_boss.tail();
    const QList<QList<QByteArray>> answers = askTogether(
        servers(), QList<QList<QByteArray>>(Clients, QList<QByteArray>(OrdersEach, save)));
    QSet<QByteArray> keys;
    QSet<QByteArray> numbers;
    for (const QList<QByteArray> &client : answers) {
        for (const QByteArray &body : client) {
            const QByteArrayList rows = rowsOf(body);
            QVERIFY2(rows.size() == 1, body.constData());
            keys.insert(rows[0]);
            numbers.insert(field("ORDERS", "NUMBER", rows[0]));
        }
    }
    QCOMPARE(keys.size(), Clients * OrdersEach);
    QCOMPARE(numbers.size(), Clients * OrdersEach);
    QVERIFY(!numbers.contains("0"));
}

// Each round two shops have a driver's order back and a fetched order. Both servers run the
// driver settlement of both shops at the same moment, then the shops' settlements: each shop is
// settled once, on one server, and no settlement number is given twice.
void tst_ServerCluster::settlesOnce()
{
    QSet<QByteArray> driverSettlements;
    QSet<QByteArray> shopSettlements;
    for (int round = 1; round <= Rounds; ++round) {
        const int firstShop = m_departments + 1;
        const QByteArray shops[2] = {newDepartment(), newDepartment()};
        QByteArray driven[2];
        QByteArray fetched[2];
        for (int s = 0; s < 2; ++s) {
            driven[s] = newOrder(shops[s], m_customer, "1", false);
            expect(ask(*m_b, request("DRIVEOUT", driven[s] + Sep + m_driver)), Accepted);
            expect(ask(*m_a, request("DRIVEBACK", driven[s])), Accepted);
            fetched[s] = newOrder(shops[s], m_customer, "1", true);
        }
        const QByteArray shown = "round " + QByteArray::number(round) + ": ";

        QList<QList<QByteArray>> clients;
        for (int s = 0; s < 4; ++s)
            clients.append({request("EMPZ", shops[s / 2] + Sep + m_driver) + m_boss.tail()});
        QList<QList<QByteArray>> answers = askTogether(servers(), clients);
        for (int s = 0; s < 2; ++s) {
            const QByteArray a = answers[2 * s][0];
            const QByteArray b = answers[2 * s + 1][0];
            const QByteArray nothing = valueAndMessage(
                "0",
                w(u"Sjåfør 11 PER OLSEN har ingen tilbakeleverte bestillinger å gjøre opp i "
                  u"avdelingen."));
            QVERIFY2((a == nothing) != (b == nothing),
                     QByteArray(shown + a + " / " + b).constData());
            const QByteArray number = valueOf(a == nothing ? b : a);
            QCOMPARE(field("ORDERS", "ZDRIV", driven[s]), number);
            QVERIFY2(!driverSettlements.contains(number), QByteArray(shown + number).constData());
            driverSettlements.insert(number);
        }

        clients.clear();
        for (int s = 0; s < 4; ++s)
            clients.append({request("DEPAZ", shops[s / 2]) + m_boss.tail()});
        answers = askTogether(servers(), clients);
        for (int s = 0; s < 2; ++s) {
            const QByteArray a = answers[2 * s][0];
            const QByteArray b = answers[2 * s + 1][0];
            const QByteArray nothing
                = valueAndMessage("0",
                                  w(u"Avdeling BUTIKK ") + QByteArray::number(firstShop + s)
                                      + w(u" har ingen bestillinger å gjøre opp."));
            QVERIFY2((a == nothing) != (b == nothing),
                     QByteArray(shown + a + " / " + b).constData());
            const QByteArray number = valueOf(a == nothing ? b : a);
            QCOMPARE(field("ORDERS", "ZDEPA", driven[s]), number);
            QCOMPARE(field("ORDERS", "ZDEPA", fetched[s]), number);
            QVERIFY2(!shopSettlements.contains(number), QByteArray(shown + number).constData());
            shopSettlements.insert(number);
        }
    }
}

// Each round an order on account is settled; both servers run the invoice run at the same
// moment. One invoices it, the other finds nothing, and the numbers follow each other.
void tst_ServerCluster::invoiceNumbersNeverRepeat()
{
    const QByteArray shop = newDepartment();
    const QByteArray run = request("INVOGEN", Today + Sep + Today) + m_boss.tail();
    const QByteArray nothing = value(w(u"Ingen ordrer å fakturere."));
    for (int round = 1; round <= Rounds; ++round) {
        const QByteArray order = newOrder(shop, m_customer, "3", true);
        QCOMPARE(valueOf(ask(*m_b, request("DEPAZ", shop))).toInt() > 0, true);
        const QList<QList<QByteArray>> answers = askTogether(servers(), {{run}, {run}});
        const QByteArray a = answers[0][0];
        const QByteArray b = answers[1][0];
        const QByteArray shown = "round " + QByteArray::number(round) + ": " + a + " / " + b;
        QVERIFY2((a == nothing) != (b == nothing), shown.constData());
        QCOMPARE(a == nothing ? b : a,
                 value("1 faktura laget, nr " + QByteArray::number(round) + "."));
        QVERIFY(field("ORDERS", "INVOKEY", order).toLongLong() > 0);
    }
}

void tst_ServerCluster::lastAdministratorKeepsTheLevel_data()
{
    QTest::addColumn<bool>("themselves");
    QTest::addColumn<QByteArray>("company");
    QTest::newRow("each takes it from the other") << false << QByteArray("2700");
    QTest::newRow("each takes it from himself") << true << QByteArray("2701");
}

// The only two administrators, one on each server, take the level away at the same moment.
void tst_ServerCluster::lastAdministratorKeepsTheLevel()
{
    QFETCH(bool, themselves);
    QFETCH(QByteArray, company);
    Login boss(company, "BOSS", "pw");
    QVERIFY(logIn(*m_a, boss));
    ServerRaces(*m_a, boss, m_b.get()).demoteEachOther(Rounds, themselves);
}

// The only two administrators, one on each server, delete each other at the same moment.
void tst_ServerCluster::administratorsDeletingEachOtherLeaveOne()
{
    Login boss("2800", "BOSS", "pw");
    QVERIFY(logIn(*m_a, boss));
    ServerRaces(*m_a, boss, m_b.get()).deleteEachOther(Rounds);
}

QTEST_GUILESS_MAIN(tst_ServerCluster)
#include "tst_ServerCluster.moc"
