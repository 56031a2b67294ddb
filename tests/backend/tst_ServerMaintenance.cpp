// The database clean-up on the real server: cancelled orders, or all orders, deleted up to and
// including a date with their lines and their settlements, the orders kept and why (open
// invoices, account orders not yet invoiced, orders not settled with the shop, settlements
// that cannot go whole), bad dates and users below the administrator refused with nothing
// deleted, and the clean-up logged. The same test is built a second time to run on PostgreSQL
// (BRX_ON_POSTGRES).
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QTest>

#include <map>
#include <set>

namespace {

// The byte that separates values inside a parameter and fields inside a returned row, as these
// cases build and read them.
const QByteArray Sep = "\xB9";

// The answer of a clean-up that kept some orders: the count deleted in <3> and the reason in <4>.
QByteArray valueAndMessage(const QByteArray &v, const QByteArray &message)
{
    return "<1><3>" + v + "</3><4>" + message + "</4></1>!+!+!+";
}

} // namespace

class tst_ServerMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void deletesUpToTheDate_data();
    void deletesUpToTheDate();
    void refusesBadDate_data();
    void refusesBadDate();
    void refusesBelowAdministrator_data();
    void refusesBelowAdministrator();
    void settlementsGoWithTheirOrders();
    void logsTheCleanUp();

private:
    QByteArray ask(const QByteArray &request, const Login &login)
    {
        return m_server.ask(request + login.tail());
    }
    // A command-5 request; without a login it is sent as the administrator m_boss, so only
    // refusesBelowAdministrator passes another user.
    QByteArray
    askValue(const QByteArray &command, const QByteArray &parameters, const Login *login = nullptr)
    {
        return ask("<a><c>5</c><d>" + command + "</d>" + parameter(parameters),
                   login ? *login : m_boss);
    }
    // A fetch of a row that is not there gives an empty record, whose key is 0.
    bool exists(const QByteArray &table, int key)
    {
        // A fetch answers with the row's key first; a missing row gives key 0. For key 3 the
        // answer must start with <1><5>3 followed by Sep, and the trailing Sep keeps key 3 from
        // matching a key such as 30.
        const QByteArray k = QByteArray::number(key);
        return ask("<a><c>6</c><g>" + table + "</g><h>" + k + "</h><i></i>", m_boss)
            .startsWith(QByteArray("<1><5>" + k + Sep));
    }
    // Whether the settlement "EMPZ 3" or "DEPAZ 7" is still there.
    bool settlementExists(const QByteArray &settlement);
    // Makes the order described as "key date word...", with one line of the same key. It is
    // settled with its shop and paid in cash unless a word says otherwise: "taken", "out",
    // "back", "driverSettled" (statuses 0 to 3), "cancelled", "account" (paid on account),
    // "openInvoice", "partPaidInvoice", "paidInvoice", "creditedInvoice", "zdepa=N" and
    // "zdriv=N" (its settlements, made along with it).
    void makeOrder(const QString &description);
    // An order's field as the client reads it: a number, or a text.
    QByteArray field(const QByteArray &name, int order, bool text = false)
    {
        return m_company.field("ORDERS", name, QByteArray::number(order), text);
    }
    bool operatorSql(const QString &statement) { return m_company.operatorSql(statement); }

    ServerStore m_store{OnPostgres};
    CompanyServer m_company{m_store, "2300"};
    ServerProcess &m_server = m_company.server();
    Login &m_boss = m_company.boss();
    Login m_clerk{"2300", "CLERK", "pw0"};
    Login m_extended{"2300", "EXT", "pw1"};
    QByteArray m_shop;
    std::set<QString> m_settlements; // made for the current case
};

// Splits "EMPZ 3" into kind and number; any kind other than EMPZ is asked as DEPAZ. The SHOW print
// of a missing settlement carries a message in <4>, so an answer without <4> means the settlement
// is still there.
bool tst_ServerMaintenance::settlementExists(const QByteArray &settlement)
{
    const QByteArrayList parts = settlement.split(' ');
    const QByteArray command = parts[0] == "EMPZ" ? "PRINTEMPZ" : "PRINTDEPAZ";
    const QByteArray body
        = ask("<a><c>4</c><d>" + command + "</d><e>" + parts[1] + Sep + "SHOW</e>", m_boss);
    return !body.contains("<4>");
}

// The first word is the key, used for both NUMKEY and NUMBER; the second is the date; the rest
// change the defaults set below.
void tst_ServerMaintenance::makeOrder(const QString &description)
{
    const QStringList words = description.split(u' ');
    const QString key = words[0];
    // Status 4 stands for an order settled with its shop, the one status the clean-up may take;
    // taken to driverSettled are 0 to 3.
    int status = 4;
    QString cancelled = QStringLiteral("F");
    // Payment 1 is cash and 3 is account; the settlement numbers stay "0", meaning none, unless
    // zdepa= or zdriv= is given.
    int payment = 1;
    QString invoice;
    QString zdepa = QStringLiteral("0");
    QString zdriv = QStringLiteral("0");
    const std::map<QString, int> statuses = {{QStringLiteral("taken"), 0},
                                             {QStringLiteral("out"), 1},
                                             {QStringLiteral("back"), 2},
                                             {QStringLiteral("driverSettled"), 3}};
    // Words are applied left to right, so a later status word wins over an earlier one.
    for (const QString &word : words.mid(2)) {
        if (const auto it = statuses.find(word); it != statuses.end())
            status = it->second;
        else if (word == u"cancelled") {
            // Cancelled also forces status 0, so "cancelled" placed before a status word loses its
            // status to that word.
            cancelled = QStringLiteral("T");
            status = 0;
        } else if (word == u"account")
            payment = 3;
        else if (word.endsWith(u"Invoice"))
            invoice = word;
        else if (word.startsWith(u"zdepa="))
            zdepa = word.mid(6);
        else if (word.startsWith(u"zdriv="))
            zdriv = word.mid(6);
        else
            QTest::qFail(qPrintable(u"unknown word " + word), __FILE__, __LINE__);
    }
    // The first .arg fills %1 to %3 with key, date and shop; each later single .arg fills the
    // lowest marker left, %4 to %8 in turn, so their order must match the columns. DRIVKEY 1 is
    // the driver initTestCase creates, and an order with no second word gets an empty date.
    QVERIFY(operatorSql(
        QStringLiteral("INSERT INTO \"ORDERS\" (\"NUMKEY\", \"NUMBER\", \"ORDDATE\", \"DEPAKEY\","
                       " \"DRIVKEY\", \"ORD_STATUS\", \"CANCELED\", \"PAYTYPE\", \"ZDEPA\","
                       " \"ZDRIV\", \"TOTAMT\") VALUES (%1, %1, '%2', %3, 1, %4, '%5', %6, %7, %8,"
                       " 100)")
            .arg(key, words.value(1, QString()), QString::fromLatin1(m_shop))
            .arg(status)
            .arg(cancelled)
            .arg(payment)
            .arg(zdepa, zdriv)));
    // One line whose ORDEKEY is the order's key, so exists("ORDELIN", key) tells whether the
    // clean-up took the line with its order.
    QVERIFY(operatorSql(QStringLiteral("INSERT INTO \"ORDELIN\" (\"NUMKEY\", \"LINENO\","
                                       " \"ORDEKEY\", \"NAME\", \"QTY\") VALUES (%1, 1, %1,"
                                       " 'PIZZA', 1)")
                            .arg(key)));
    if (!invoice.isEmpty()) {
        // Each invoice of 100 kroner has the order's key for its own key and number; a credit
        // note has 1000 added.
        QVERIFY(operatorSql(QStringLiteral("INSERT INTO invoices (invokey, number, kind, custkey,"
                                           " custname, invo_date, due_date, amount_ore,"
                                           " made_by, made_at) VALUES (%1, %1, 'I', 1, 'KUNDE',"
                                           " '20240101', '20240115', 10000, 'BOSS',"
                                           " '20240101 12:00:00')")
                                .arg(key)));
        // INVOKEY links the order to its invoice; this is what the clean-up looks at to keep
        // orders on unpaid invoices.
        QVERIFY(operatorSql(
            QStringLiteral("UPDATE \"ORDERS\" SET \"INVOKEY\" = %1 WHERE \"NUMKEY\" = %1")
                .arg(key)));
        // Amounts are in øre against the invoice's 10000: a part-paid invoice has 5000 paid, a
        // paid one all 10000.
        const std::map<QString, int> paid
            = {{QStringLiteral("partPaidInvoice"), 5000}, {QStringLiteral("paidInvoice"), 10000}};
        if (const auto it = paid.find(invoice); it != paid.end())
            QVERIFY(operatorSql(QStringLiteral("INSERT INTO invoice_payments (invokey, pay_date,"
                                               " amount_ore, user_id, at) VALUES (%1, '20240110',"
                                               " %2, 'BOSS', '20240110 12:00:00')")
                                    .arg(key)
                                    .arg(it->second)));
        // For order 4 this makes invoice 4 of 10000 and credit note 1004 of -10000 crediting 4; in
        // the open-invoices row such an order is deleted like a paid one.
        if (invoice == u"creditedInvoice")
            QVERIFY(
                operatorSql(QStringLiteral("INSERT INTO invoices (invokey, number, kind, custkey,"
                                           " custname, invo_date, due_date, amount_ore, credits,"
                                           " made_by, made_at) VALUES (%1, %1, 'C', 1, 'KUNDE',"
                                           " '20240102', '20240102', -10000, %2, 'BOSS',"
                                           " '20240102 12:00:00')")
                                .arg(1000 + key.toInt())
                                .arg(key)));
    }
    // A number of "0" means no settlement. The set holds each settlement once, so orders sharing
    // one, such as orders 1 and 2 with DEPAZ 7 and EMPZ 3, insert it only once, and
    // deletesUpToTheDate later checks exactly the settlements made.
    const auto settle = [&](const QString &kind, const QString &number, const QString &driver) {
        if (number == u"0" || !m_settlements.insert(kind + u' ' + number).second)
            return;
        QVERIFY(operatorSql(QStringLiteral("INSERT INTO settlements (kind, number, depa_key,"
                                           " driv_key, at, user_id) VALUES ('%1', %2, %3, %4,"
                                           " '20240110 23:00:00', 'BOSS')")
                                .arg(kind, number, QString::fromLatin1(m_shop), driver)));
    };
    // A shop settlement has driver 0; a driver settlement has driver 1, the only driver created.
    settle(QStringLiteral("DEPAZ"), zdepa, QStringLiteral("0"));
    settle(QStringLiteral("EMPZ"), zdriv, QStringLiteral("1"));
}

void tst_ServerMaintenance::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_company.start(), qPrintable(m_company.error()));
    // m_shop keeps the shop's key for every order, settlement and department field these cases
    // write.
    m_shop = m_company.create("DEPA", recordText(18, {{1, "1"}, {2, "SENTRUM"}}));
    // The driver and the customer must get key 1: orders use DRIVKEY 1, driver settlements
    // driv_key 1 and invoices custkey 1.
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "11"}, {2, "PER+OLSEN"}, {8, "T"}})), "1");
    QCOMPARE(
        m_company.create("CUST", recordText(55, {{1, "1"}, {2, "22446688"}, {3, "PER+HANSEN"}})),
        "1");
    // The clerk and the extended user are the two users below the administrator that
    // refusesBelowAdministrator tries.
    QVERIFY(m_company.addUser(m_clerk, "KARI", 0));
    QVERIFY(m_company.addUser(m_extended, "OLA", 1));
}

void tst_ServerMaintenance::init()
{
    // Every case starts without orders, invoices or settlements.
    for (const char *table : {"\"ORDELIN\"",
                              "\"ORDERS\"",
                              "invoice_payments",
                              "invoices",
                              "settlements",
                              "order_events"})
        QVERIFY(operatorSql(u"DELETE FROM " + QString::fromLatin1(table)));
    // Cleared with the tables, so the settlement check after a clean-up sees only this case's
    // settlements.
    m_settlements.clear();
}

void tst_ServerMaintenance::deletesUpToTheDate_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QList<int>>("kept");
    QTest::addColumn<QByteArrayList>("keptSettlements");
    QTest::addColumn<QByteArray>("answer");

    // Up to and including 20240111: cancelled orders 1 (0110) and 2 (0111) go; 3 (0112) is past
    // the date; 4 and 5 are not cancelled. Two deleted.
    QTest::newRow("cancelled up to and including the date")
        << QByteArray("DEL_CANCELED") << QByteArray("20240111")
        << QStringList{"1 20240110 cancelled",
                       "2 20240111 cancelled",
                       "3 20240112 cancelled",
                       "4 20240105",
                       "5 20240105 taken"}
        << QList<int>{3, 4, 5} << QByteArrayList() << value("2");
    // Order 3 takes DEPAZ 8 and EMPZ 4 with it since no other order holds them; order 4 is past
    // the date. Three deleted.
    QTest::newRow("all up to and including the date")
        << QByteArray("DEL_ALL") << QByteArray("20240111")
        << QStringList{"1 20240110",
                       "2 20240111 cancelled",
                       "3 20240111 zdepa=8 zdriv=4",
                       "4 20240112"}
        << QList<int>{4} << QByteArrayList() << value("3");
    QTest::newRow("nothing that old") << QByteArray("DEL_ALL") << QByteArray("20000101")
                                      << QStringList{"1 20240110", "2 20240110 cancelled"}
                                      << QList<int>{1, 2} << QByteArrayList() << value("0");
    // An order with an empty date stays even under a date far in the future.
    QTest::newRow("an order without a date is not reached")
        << QByteArray("DEL_CANCELED") << QByteArray("20991231")
        << QStringList{"1 _ cancelled", "2 20240110 cancelled"} << QList<int>{1} << QByteArrayList()
        << value("1");
    // The open and the part-paid invoice keep orders 1 and 2; the paid one and the credited one
    // let orders 3 and 4 go.
    QTest::newRow("open invoices")
        << QByteArray("DEL_ALL") << QByteArray("20240131")
        << QStringList{"1 20240110 openInvoice",
                       "2 20240110 partPaidInvoice",
                       "3 20240110 paidInvoice",
                       "4 20240110 creditedInvoice"}
        << QList<int>{1, 2} << QByteArrayList()
        << valueAndMessage("2",
                           w(u"Slettet 2 bestillinger. 2 bestillinger er beholdt: 2 står på "
                             u"ubetalte fakturaer."));
    // Order 1 is on account with no invoice and stays; a cancelled account order and an invoiced,
    // paid one both go.
    QTest::newRow("account orders not yet invoiced")
        << QByteArray("DEL_ALL") << QByteArray("20240131")
        << QStringList{"1 20240110 account",
                       "2 20240110 account cancelled",
                       "3 20240110 account paidInvoice"}
        << QList<int>{1} << QByteArrayList()
        << valueAndMessage("2",
                           w(u"Slettet 2 bestillinger. 1 bestilling er beholdt: 1 er kjøpt på "
                             u"konto og ikke fakturert ennå."));
    // Statuses 0 to 3 stay, and order 4's EMPZ 5 stays with it; cancelled order 5 goes although
    // its status is 0, and order 6, settled, goes with DEPAZ 6.
    QTest::newRow("not settled with the shop")
        << QByteArray("DEL_ALL") << QByteArray("20240131")
        << QStringList{"1 20240110 taken",
                       "2 20240110 out",
                       "3 20240110 back",
                       "4 20240110 driverSettled zdriv=5",
                       "5 20240110 cancelled",
                       "6 20240110 zdepa=6"}
        << QList<int>{1, 2, 3, 4} << QByteArrayList{"EMPZ 5"}
        << valueAndMessage("2",
                           "Slettet 2 bestillinger. 4 bestillinger er beholdt: 4 er ikke gjort "
                           "opp med avdelingen.");
    // Orders 1 and 2 share DEPAZ 7 and EMPZ 3, and 2 is past the date, so 1 stays and both
    // settlements stay. Orders 3 and 4 share theirs and both go. The message counts only order 1,
    // since orders past the date are not counted as kept.
    QTest::newRow("a settlement goes whole or not at all")
        << QByteArray("DEL_ALL") << QByteArray("20240111")
        << QStringList{"1 20240111 zdepa=7 zdriv=3",
                       "2 20240112 zdepa=7 zdriv=3",
                       "3 20240111 zdepa=8 zdriv=4",
                       "4 20240111 zdepa=8 zdriv=4"}
        << QList<int>{1, 2} << QByteArrayList{"DEPAZ 7", "EMPZ 3"}
        << valueAndMessage("2",
                           w(u"Slettet 2 bestillinger. 1 bestilling er beholdt: 1 hører til "
                             u"oppgjør med bestillinger som ikke slettes."));
    // Order 1 stays for its open invoice and holds DEPAZ 9, so order 2 stays for sharing it; each
    // reason is counted once.
    QTest::newRow("an order on an open invoice keeps its settlement")
        << QByteArray("DEL_ALL") << QByteArray("20240131")
        << QStringList{"1 20240110 zdepa=9 openInvoice", "2 20240110 zdepa=9"} << QList<int>{1, 2}
        << QByteArrayList{"DEPAZ 9"}
        << valueAndMessage("0",
                           w(u"Slettet 0 bestillinger. 2 bestillinger er beholdt: 1 står på en "
                             u"ubetalt faktura, 1 hører til oppgjør med bestillinger som ikke "
                             u"slettes."));
    // DEL_CANCELED reaches only cancelled orders: order 3 stays but is not counted in the message.
    QTest::newRow("a cancelled order on an open invoice")
        << QByteArray("DEL_CANCELED") << QByteArray("20240131")
        << QStringList{"1 20240110 cancelled openInvoice",
                       "2 20240110 cancelled",
                       "3 20240110 account"}
        << QList<int>{1, 3} << QByteArrayList()
        << valueAndMessage("1",
                           w(u"Slettet 1 bestilling. 1 bestilling er beholdt: 1 står på en "
                             u"ubetalt faktura."));
}

void tst_ServerMaintenance::deletesUpToTheDate()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, date);
    QFETCH(QStringList, orders);
    QFETCH(QList<int>, kept);
    QFETCH(QByteArrayList, keptSettlements);
    QFETCH(QByteArray, answer);
    // A copy per order so replace can work on it: "1 _ cancelled" becomes "1  cancelled", whose
    // split gives an empty date word.
    for (QString description : orders)
        makeOrder(description.replace(QStringLiteral(" _ "), QStringLiteral("  ")));
    QCOMPARE(askValue(command, date), answer);
    // Every row numbers its orders from 1 with no gaps, so the key is the order's place in the
    // list.
    for (qsizetype i = 1; i <= orders.size(); ++i) {
        const int key = int(i);
        QCOMPARE(exists("ORDERS", key), kept.contains(key));
        // The lines go with their order.
        QCOMPARE(exists("ORDELIN", key), kept.contains(key));
    }
    for (const QString &settlement : m_settlements) {
        const QByteArray name = settlement.toLatin1();
        QCOMPARE(settlementExists(name), keptSettlements.contains(name));
    }
    // A second run finds nothing more to delete.
    const QByteArray again = askValue(command, date);
    // Only the count of 0 is checked, whether or not a message of kept orders follows it.
    QVERIFY2(again.startsWith("<1><3>0</3>"), again.constData());
}

void tst_ServerMaintenance::refusesBadDate_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("date");
    // Every bad date is tried with both commands, sixteen rows; 20230229 falls in a year without
    // 29 February, and "+" stands for a blank.
    const QList<std::pair<const char *, QByteArray>> dates = {
        {"nothing", QByteArray()},
        {"seven digits", "2024051"},
        {"nine digits", "202405170"},
        {"no such day", "20230229"},
        {"month 13", "20241301"},
        {"with dashes", "2024-05-1"},
        {"blanks around it", "+20240517+"},
        {"two values", "20240517" + Sep + "20240517"},
    };
    for (const QByteArray command : {"DEL_CANCELED", "DEL_ALL"}) {
        for (const auto &[name, date] : dates)
            QTest::addRow("%s: %s", command.constData(), name) << command << date;
    }
}

void tst_ServerMaintenance::refusesBadDate()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, date);
    // One cancelled order any valid date here would reach, so a refusal that still deleted would
    // show in exists.
    makeOrder(QStringLiteral("1 20240110 cancelled"));
    QCOMPARE(askValue(command, date),
             messageAnswer("Ugyldig dato. Ingen bestillinger er slettet."));
    QVERIFY(exists("ORDERS", 1));
}

void tst_ServerMaintenance::refusesBelowAdministrator_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("extended"); // or an order taker
    // Both commands with both users, four rows; the pointer replaces the default administrator in
    // askValue.
    for (const QByteArray command : {"DEL_CANCELED", "DEL_ALL"}) {
        QTest::addRow("%s: order taker", command.constData()) << command << false;
        QTest::addRow("%s: extended", command.constData()) << command << true;
    }
}

void tst_ServerMaintenance::refusesBelowAdministrator()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, extended);
    makeOrder(QStringLiteral("1 20240110 cancelled"));
    QCOMPARE(askValue(command, "20240131", extended ? &m_extended : &m_clerk),
             messageAnswer("Du har ikke tilgang til dette !"));
    QVERIFY(exists("ORDERS", 1));
}

// The shop's own commands settle a day's order; the clean-up takes the order, its line and both
// its settlements, and the settlement list of that day has nothing left to show.
void tst_ServerMaintenance::settlementsGoWithTheirOrders()
{
    // Positions: user ID 11, customer 14, name 17, street 19, half-rate merchandise 36,
    // take-out 38, total 44, payment 48; the department goes in a second save, as order entry
    // sends it.
    const QByteArray order = m_company.create("ORDERS",
                                              recordText(67,
                                                         {{11, "BOSS"},
                                                          {14, "1"},
                                                          {17, "PER+HANSEN"},
                                                          {19, "STORGATA"},
                                                          {36, "200"},
                                                          {38, "F"},
                                                          {44, "200"},
                                                          {48, "1"}}));
    // The department goes in through a change of the new order, field 32, as the comment before
    // says.
    m_company.change("ORDERS", order, recordText(67, {{32, m_shop}}));
    // Sent out with driver 1 and back again; each answers T before the settlements can take the
    // order.
    QCOMPARE(askValue("DRIVEOUT", order + Sep + "1"), value("T"));
    QCOMPARE(askValue("DRIVEBACK", order), value("T"));
    // Each settlement command answers the new settlement's number, which must be what the order
    // now holds in ZDRIV and ZDEPA.
    const QByteArray driverSettlement = askValue("EMPZ", m_shop + Sep + "1");
    const QByteArray shopSettlement = askValue("DEPAZ", m_shop);
    const QByteArray empz = field("ZDRIV", order.toInt());
    const QByteArray depaz = field("ZDEPA", order.toInt());
    QCOMPARE(driverSettlement, value(empz));
    QCOMPARE(shopSettlement, value(depaz));
    QVERIFY(settlementExists("EMPZ " + empz));
    QVERIFY(settlementExists("DEPAZ " + depaz));

    // The server's date is 20240517, the same moment logsTheCleanUp finds in its log, so the order
    // made today falls on the date and is the one deleted.
    QCOMPARE(askValue("DEL_ALL", "20240517"), value("1"));
    QVERIFY(!exists("ORDERS", order.toInt()));
    QCOMPARE(ask("<a><c>4</c><d>PRINTEMPZ</d><e>" + empz + Sep + "SHOW</e>", m_boss),
             messageAnswer(w(u"Sjåføroppgjør nr ") + empz + " finnes ikke."));
    QCOMPARE(ask("<a><c>4</c><d>PRINTDEPAZ</d><e>" + depaz + Sep + "SHOW</e>", m_boss),
             messageAnswer(w(u"Avdelingsoppgjør nr ") + depaz + " finnes ikke."));
    // The driver settlement list for 0 over the single day 20240517 must now be empty.
    const QByteArray list = ask(
        "<a><c>8</c><d>R_DRIVZLIST</d><e>0" + Sep + "20240517" + Sep + "20240517</e>", m_boss);
    QVERIFY2(list.contains(w(u"Ingen ansattoppgjør i perioden.")), list.constData());
}

// Who ran the clean-up, when, up to which date and how many orders went are kept in the log of
// order events, under no order; the events of a deleted order stay for the log reports.
void tst_ServerMaintenance::logsTheCleanUp()
{
    // Only order 1 is cancelled, so DEL_CANCELED takes it and leaves order 2 as the carrier of the
    // remark.
    makeOrder(QStringLiteral("1 20240110 cancelled"));
    makeOrder(QStringLiteral("2 20240110"));
    QVERIFY(operatorSql(QStringLiteral("INSERT INTO order_events (order_key, kind, user_id, at)"
                                       " VALUES (1, 'CANCEL', 'BOSS', '20240110 12:00:00')")));
    QCOMPARE(askValue("DEL_CANCELED", "20240131"), value("1"));
    // The log is the server's own table: an operator copies what it holds into a remark of the
    // order left, which a request can read.
    QVERIFY(operatorSql(QStringLiteral(
        "UPDATE \"ORDERS\" SET \"ORD_REMARK2\" = (SELECT MAX(kind || ' ' || user_id || ' ' || at"
        " || ' ' || old_value || ' ' || new_value) FROM order_events WHERE order_key = 0)"
        " || ' ' || (SELECT COUNT(*) FROM order_events WHERE order_key = 1)"
        " WHERE \"NUMKEY\" = 2")));
    // Kind, user, the server's fixed moment, the date given, one order deleted, and the count 1:
    // the CANCEL event of deleted order 1 is still there.
    QCOMPARE(field("ORD_REMARK2", 2, true), "DEL_CANCELED BOSS 20240517 12:34:56 20240131 1 1");
}

QTEST_MAIN(tst_ServerMaintenance)
#include "tst_ServerMaintenance.moc"
