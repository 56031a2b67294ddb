// The ledger on the real server: the invoice run, credit notes and payments with their answers
// and refusals, the invoice letters, reminders, reminder list and journal against the stored
// orders and payments, and two administrators invoicing or paying at the same moment. Every case
// runs on a server of its own. The same test is built a second time to run on PostgreSQL
// (BRX_ON_POSTGRES): every case must give the same bytes on both databases.
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ReportLines.h"
#include "ServerProcess.h"
#include "ServerRaces.h"
#include "WireHelpers.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QByteArray Sep = "\xB9";
const QByteArray Accepted = value("T");
const QByteArray NoAccess = messageAnswer("Du har ikke tilgang til dette !");
const QByteArray Today = "20240517";
// Two requests meet inside the server in only some rounds of a race; a broken rule shows within
// a few dozen.
constexpr int Rounds = 20;

using Table = QList<QByteArrayList>;
using Pairs = QList<std::pair<QByteArray, QByteArray>>;

// An answer of named values only, in the order given.
QByteArray pairsAnswer(const Pairs &pairs)
{
    QByteArray body;
    for (const auto &[name, v] : pairs)
        body += "<8>" + name + Sep + v + "</8>";
    return "<1>" + body + "</1>!+!+!+";
}

// A search that found nothing to go on with: the key 0 and why.
QByteArray notFound(const QByteArray &message)
{
    return "<1><4>" + message + "</4><8>INVOKEY" + Sep + "0</8></1>!+!+!+";
}

// The answer of an invoice run: what it did, as a value.
QByteArray invoicesMade(const QByteArray &text)
{
    return value(text);
}

const QByteArray Nothing = value(w(u"Ingen ordrer å fakturere."));

// The number of the one invoice an invoice run says it made; empty when it says otherwise.
QByteArray oneInvoiceMade(const QByteArray &answer)
{
    const QByteArray head = "<1><3>1 faktura laget, nr ";
    const QByteArray tail = ".</3></1>!+!+!+";
    if (!answer.startsWith(head) || !answer.endsWith(tail)) {
        QTest::qFail(QByteArray("not one invoice: " + answer).constData(), __FILE__, __LINE__);
        return {};
    }
    return answer.mid(head.size(), answer.size() - head.size() - tail.size());
}

// The sum of one column over the rows before the last (the closing sum row), in øre.
qint64 columnSum(const Table &rows, int column)
{
    qint64 sum = 0;
    for (qsizetype r = 0; r + 1 < rows.size(); ++r)
        sum += cents(rows[r].value(column));
    return sum;
}

struct Customer
{
    Customer(QByteArray name,
             QByteArray id,
             bool account = true,
             bool fee = false,
             QByteArray creditDays = {},
             bool noCredit = false)
        : name(std::move(name))
        , id(std::move(id))
        , account(account)
        , fee(fee)
        , creditDays(std::move(creditDays))
        , noCredit(noCredit)
    {}

    QByteArray name; // as on the wire
    QByteArray id;
    bool account;
    bool fee;
    QByteArray creditDays; // empty: not set
    bool noCredit;
    QByteArray invoiceAddress; // INVO_ADR1; empty: none
    QByteArray reference;
};

} // namespace

class tst_ServerInvoicing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void invoicesSettledOrdersOnAccount();
    void recordSavesLeaveInvoiceAlone();
    void paymentTypeDecides_data();
    void paymentTypeDecides();
    void setsTermsOfInvoice_data();
    void setsTermsOfInvoice();
    void agreesWithAccountStatement();
    void numbersHaveNoGaps();
    void refusesAndChangesNothing_data();
    void refusesAndChangesNothing();
    void searchesInvoiceToCredit_data();
    void searchesInvoiceToCredit();
    void creditsInvoiceOnce();
    void creditingAtOnce();
    void searchesInvoiceToPay_data();
    void searchesInvoiceToPay();
    void paysNeverMoreThanTheRest();
    void refusesPaymentOn_data();
    void refusesPaymentOn();
    void keepsWhoAndWhen();
    void printsInvoiceLetters();
    void printsReminder_data();
    void printsReminder();
    void printsGiro_data();
    void printsGiro();
    void listsRemindersAndJournal();
    void invoicingAtOnce();
    void payingAtOnce();

private:
    QByteArray ask(const QByteArray &request, const Login &login)
    {
        return m_company->ask(request, login);
    }
    QByteArray
    askValue(const QByteArray &command, const QByteArray &parameters, const Login *login = nullptr)
    {
        return ask("<a><c>5</c><d>" + command + "</d>" + parameter(parameters),
                   login ? *login : m_company->boss());
    }
    static QByteArray request(const QByteArray &command, const QByteArray &parameters)
    {
        return "<a><c>5</c><d>" + command + "</d>" + parameter(parameters);
    }
    Lines report(const QByteArray &command, const QByteArray &arguments)
    {
        return reportLines(
            ask("<a><c>8</c><d>" + command + "</d>" + parameter(arguments), m_company->boss()));
    }
    void expect(const QByteArray &body, const QByteArray &wanted);
    QByteArray
    field(const QByteArray &table, const QByteArray &name, const QByteArray &key, bool text = false)
    {
        return m_company->field(table, name, key, text);
    }
    void putSetting(const QByteArray &name, const QByteArray &value, bool number);
    QByteArray newCustomer(const Customer &c);
    // A new order of the customer at the shop, to be fetched, with its amount as the total.
    QByteArray newOrder(const QByteArray &customer,
                        const QByteArray &total,
                        const QByteArray &payment = "3",
                        bool takeOut = true);
    // The same, settled with the shop, after an extra discount when one is given.
    QByteArray settledOrder(const QByteArray &customer,
                            const QByteArray &total,
                            const QByteArray &extraDiscount = {});
    QByteArray invoiceRun(const QByteArray &upTo = Today, const QByteArray &date = Today)
    {
        return askValue("INVOGEN", upTo + Sep + date);
    }
    // Five entries: 1 unpaid (424, due 31.05), 2 partly paid (389, 100.50 paid, due 16.06),
    // 3 paid (120.50), 4 credited by the credit note 5 (389).
    void makeLedger();
    // The last table of the customer's account statement: not invoiced, unpaid, owed.
    Table balance(const QByteArray &customer);
    bool operatorSql(const QString &statement) { return m_company->operatorSql(statement); }
    // One value the server keeps in its own tables, read as an operator would: copied by SQL
    // into a field that a request can read.
    QByteArray sqlValue(const QString &select);

    ServerStore m_store{OnPostgres};
    std::unique_ptr<CompanyServer> m_company;
    // A second extended user, and an order taker below the invoicing level.
    Login m_second{"2500", "UTV2", "pw3"};
    Login m_clerk{"2500", "CLERK", "pw2"};
    // The test function the server was started for, and whether the row is its first.
    QByteArray m_function;
    bool m_firstRow = false;
    QByteArray m_pendingOrder;
};

void tst_ServerInvoicing::expect(const QByteArray &body, const QByteArray &wanted)
{
    if (body != wanted)
        QTest::qFail(QByteArray("refused: " + body).constData(), __FILE__, __LINE__);
}

void tst_ServerInvoicing::putSetting(const QByteArray &name, const QByteArray &value, bool number)
{
    expect(askValue(number ? "PUTSYSDBL" : "PUTSYSSTR", name + Sep + value), "<1></1>!+!+!+");
}

QByteArray tst_ServerInvoicing::newCustomer(const Customer &c)
{
    // Positions: type 1, ID 2, name 3, delivery street 7, house number 8, postcode 11, city 12,
    // invoice address 18, its postcode 21 and city 22, account 23, account reference 24, credit
    // days 28, no credit 37, invoice fee 38.
    std::map<int, QByteArray> fields{{1, "1"},
                                     {2, c.id},
                                     {3, c.name},
                                     {7, "STORGATA"},
                                     {8, "12"},
                                     {11, "0155"},
                                     {12, "OSLO"},
                                     {23, c.account ? "T" : "F"},
                                     {24, c.reference},
                                     {28, c.creditDays},
                                     {37, c.noCredit ? "T" : "F"},
                                     {38, c.fee ? "T" : "F"}};
    if (!c.invoiceAddress.isEmpty()) {
        fields[18] = c.invoiceAddress;
        fields[21] = "0101";
        fields[22] = "OSLO";
    }
    return m_company->create("CUST", recordText(55, fields));
}

QByteArray tst_ServerInvoicing::newOrder(const QByteArray &customer,
                                         const QByteArray &total,
                                         const QByteArray &payment,
                                         bool takeOut)
{
    // Positions: user ID 11, customer 14, street 19, house number 20, merchandise at half rate
    // 36, take-out 38, drive charge 39, total 44, payment 48; the shop 32 in a second save.
    const QByteArray key = m_company->create("ORDERS",
                                             recordText(67,
                                                        {{11, "BOSS"},
                                                         {14, customer},
                                                         {19, "STORGATA"},
                                                         {20, "12"},
                                                         {36, total},
                                                         {38, takeOut ? "T" : "F"},
                                                         {39, "0"},
                                                         {44, total},
                                                         {48, payment}}));
    m_company->change("ORDERS", key, recordText(67, {{32, "1"}}));
    return key;
}

QByteArray tst_ServerInvoicing::settledOrder(const QByteArray &customer,
                                             const QByteArray &total,
                                             const QByteArray &extraDiscount)
{
    const QByteArray key = newOrder(customer, total);
    if (!extraDiscount.isEmpty())
        expect(askValue("XDISC", key + Sep + extraDiscount), Accepted);
    // The shop's settlement takes its fetched orders.
    const QByteArray body = askValue("DEPAZ", "1");
    if (!body.startsWith("<1><3>") || body.startsWith("<1><3>0<"))
        QTest::qFail(QByteArray("not settled: " + body).constData(), __FILE__, __LINE__);
    return key;
}

void tst_ServerInvoicing::makeLedger()
{
    const QByteArray a = newCustomer({"KUNDE+A", "11111111", true, true});
    const QByteArray b = newCustomer({"KUNDE+B", "22222222", true, false, "30"});
    const QByteArray c = newCustomer({"KUNDE+C", "33333333"});
    const QByteArray d = newCustomer({"KUNDE+D", "44444444"});
    settledOrder(a, "389");
    settledOrder(b, "389");
    settledOrder(c, "120.5");
    settledOrder(d, "389");
    QCOMPARE(invoiceRun(), invoicesMade("4 fakturaer laget, nr 1 - 4."));
    // In a fresh database an entry's key is its number.
    QCOMPARE(askValue("INVOPAYSAVE", "2" + Sep + "100.5" + Sep + Today), Accepted);
    QCOMPARE(askValue("INVOPAYSAVE", "3" + Sep + "120.5" + Sep + Today), Accepted);
    QCOMPARE(askValue("CREACRED", "4" + Sep + Today), value("5"));
}

Table tst_ServerInvoicing::balance(const QByteArray &customer)
{
    const QList<Table> tables = tablesOf(report("R_CUSTACCOUNT", customer));
    return tables.isEmpty() ? Table() : tables.last();
}

QByteArray tst_ServerInvoicing::sqlValue(const QString &select)
{
    if (!operatorSql(u"UPDATE \"CUST\" SET \"REMARK5\" = CAST((" + select
                     + u") AS TEXT) WHERE \"NUMKEY\" = 1"))
        return "not read";
    return field("CUST", "REMARK5", "1", true);
}

void tst_ServerInvoicing::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
}

// Every test function on a server of its own, so that each starts with an empty ledger: a
// company with one shop, a customer of no account (key 1), the two further users and the
// settings of the letters. The rows of a table share their function's server, but for
// paymentTypeDecides, whose rows each begin with an empty ledger.
void tst_ServerInvoicing::init()
{
    const QByteArray function = QTest::currentTestFunction();
    m_firstRow = function != m_function;
    if (!m_firstRow && function != "paymentTypeDecides")
        return;
    m_function = function;
    m_company.reset();
    m_company = std::make_unique<CompanyServer>(m_store, "2500");
    QVERIFY2(m_company->start(), qPrintable(m_company->error()));
    QCOMPARE(m_company->create("CUST", recordText(55, {{3, "OPERATOR"}})), "1");
    QCOMPARE(m_company->create("DEPA", recordText(18, {{1, "1"}, {2, "SENTRUM"}})), "1");
    QVERIFY(m_company->addUser(m_second, "OLA", 1));
    QVERIFY(m_company->addUser(m_clerk, "KARI", 0));
    putSetting("CRED_DAYS", "14", true);
    putSetting("INVOCHG", "35", true);
    putSetting("COMP_ADR", "Storgata+12", false);
    putSetting("COMP_POSTADR", "0155+OSLO", false);
    putSetting("COMP_TEL", "22+11+22+33", false);
    putSetting("COMP_BANKACC", "1234.56.78903", false);
    putSetting("COMP_REG", "NO+987+654+321+MVA", false);
    putSetting("INVOINFO1", "Takk+for+handelen!", false);
}

// A customer's settled orders on account up to the date go on one invoice with the fee; orders
// paid otherwise, cancelled, later or not yet settled do not.
void tst_ServerInvoicing::invoicesSettledOrdersOnAccount()
{
    const QByteArray firm = newCustomer({"FIRMA+AS", "22334455", true, true});
    // Settled with the first order on account.
    const QByteArray paidAtTheDoor = newOrder(firm, "99", "1");
    const QByteArray first = settledOrder(firm, "389");
    const QByteArray second = settledOrder(firm, "120.5");
    const QByteArray later = settledOrder(firm, "50");
    QVERIFY(operatorSql(u"UPDATE \"ORDERS\" SET \"ORDDATE\" = '20240520' WHERE \"NUMKEY\" = "
                        + QString::fromLatin1(later)));
    const QByteArray cancelled = newOrder(firm, "77");
    m_company->change("ORDERS", cancelled, recordText(67, {{61, "T"}}));
    // As if settled: only its flag keeps it off the invoice.
    QVERIFY(operatorSql(u"UPDATE \"ORDERS\" SET \"ORD_STATUS\" = 4 WHERE \"NUMKEY\" = "
                        + QString::fromLatin1(cancelled)));
    const QByteArray waiting = newOrder(firm, "60", "3", false);

    QCOMPARE(invoiceRun(),
             invoicesMade(w(u"1 faktura laget, nr 1. 1 ordre på konto er ikke gjort opp ennå og "
                            u"venter til neste fakturering.")));
    // 389 + 120.50 + the fee of 35.
    QCOMPARE(askValue("INVOPAYSRCH", "1"),
             pairsAnswer({{"INVOKEY", "1"},
                          {"CUSTNAME", "FIRMA AS"},
                          {"TOTAMT", "544.5"},
                          {"PAYAMT", "0"},
                          {"REST", "544.5"}}));
    const std::pair<QByteArray, QByteArray> invoiceOf[] = {{first, "1"},
                                                           {second, "1"},
                                                           {paidAtTheDoor, "0"},
                                                           {later, "0"},
                                                           {cancelled, "0"},
                                                           {waiting, "0"}};
    for (const auto &[order, invoice] : invoiceOf)
        QCOMPARE(field("ORDERS", "INVOKEY", order), invoice);

    // A later date takes the later order; once settled, the waiting one goes on the next.
    QCOMPARE(invoiceRun("20240520", "20240520"),
             invoicesMade(w(u"1 faktura laget, nr 2. 1 ordre på konto er ikke gjort opp ennå og "
                            u"venter til neste fakturering.")));
    QCOMPARE(field("ORDERS", "INVOKEY", later), "2");
    QVERIFY(operatorSql(u"UPDATE \"ORDERS\" SET \"ORD_STATUS\" = 4 WHERE \"NUMKEY\" = "
                        + QString::fromLatin1(waiting)));
    QCOMPARE(invoiceRun("20240520", "20240520"), invoicesMade("1 faktura laget, nr 3."));
    QCOMPARE(field("ORDERS", "INVOKEY", waiting), "3");
    QCOMPARE(invoiceRun("20240520", "20240520"), Nothing);
}

void tst_ServerInvoicing::paymentTypeDecides_data()
{
    QTest::addColumn<bool>("accountBefore"); // the customer's account box when the order is taken
    QTest::addColumn<bool>("accountAfter");  // and at the invoice run
    QTest::addColumn<QByteArray>("payment");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<QByteArray>("answer");  // of the invoice run
    QTest::addColumn<QByteArray>("invoice"); // the order's invoice key after it
    QTest::addColumn<Table>("statement");    // the account statement's balance after it

    const QByteArray one = invoicesMade("1 faktura laget, nr 1.");
    const QByteArray waits = invoicesMade(w(u"Ingen ordrer å fakturere. 1 ordre på konto er ikke "
                                            u"gjort opp ennå og venter til neste fakturering."));
    const auto owed = [](const QByteArray &notInvoiced, const QByteArray &unpaid) {
        return Table({{"Ikke fakturert", notInvoiced},
                      {"Fakturert, ikke betalt", unpaid},
                      {"Skyldig", notInvoiced == "0,00" ? unpaid : notInvoiced}});
    };
    const Table invoiced = owed("0,00", "389,00");
    const Table notOwed = owed("0,00", "0,00");
    QTest::newRow("account customer, on account")
        << true << true << QByteArray("3") << true << one << QByteArray("1") << invoiced;
    QTest::newRow("box unticked after the order")
        << true << false << QByteArray("3") << true << one << QByteArray("1") << invoiced;
    QTest::newRow("box never ticked, on account")
        << false << false << QByteArray("3") << true << one << QByteArray("1") << invoiced;
    QTest::newRow("box unticked, the order not yet settled")
        << true << false << QByteArray("3") << false << waits << QByteArray("0")
        << owed("389,00", "0,00");
    QTest::newRow("box ticked, paid in cash")
        << true << true << QByteArray("1") << true << Nothing << QByteArray("0") << notOwed;
    QTest::newRow("box ticked, paid by card")
        << true << true << QByteArray("2") << true << Nothing << QByteArray("0") << notOwed;
    QTest::newRow("box ticked, paid in advance")
        << true << true << QByteArray("4") << true << Nothing << QByteArray("0") << notOwed;
}

// The order's own payment type decides whether it is invoiced, counted as waiting and owed on
// the account statement, not whether its customer is an account customer at the run: an order
// taken on account goes on the next invoice after the box has been unticked.
void tst_ServerInvoicing::paymentTypeDecides()
{
    QFETCH(bool, accountBefore);
    QFETCH(bool, accountAfter);
    QFETCH(QByteArray, payment);
    QFETCH(bool, settled);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, invoice);
    QFETCH(Table, statement);
    const QByteArray customer = newCustomer({"KUNDE", "12345678", accountBefore});
    const QByteArray order = newOrder(customer, "389", payment);
    if (settled)
        QCOMPARE(askValue("DEPAZ", "1"), value("1"));
    if (accountAfter != accountBefore)
        m_company->change("CUST", customer, recordText(55, {{23, accountAfter ? "T" : "F"}}));
    QCOMPARE(field("CUST", "ACCOUNT", customer, true), accountAfter ? "T" : "F");

    QCOMPARE(invoiceRun(), answer);
    QCOMPARE(field("ORDERS", "INVOKEY", order), invoice);
    QCOMPARE(balance(customer), statement);
}

// An order's invoice is the server's to set: a record save that names one is left alone, so
// that an order is never taken off its invoice nor kept from the next.
void tst_ServerInvoicing::recordSavesLeaveInvoiceAlone()
{
    const QByteArray customer = newCustomer({"KUNDE", "12345678"});
    const QByteArray invoiced = settledOrder(customer, "100");
    QCOMPARE(invoiceRun(), invoicesMade("1 faktura laget, nr 1."));
    const QByteArray next = settledOrder(customer, "200");
    m_company->change("ORDERS", invoiced, recordText(67, {{1, "\xB3"}}));
    m_company->change("ORDERS", next, recordText(67, {{1, "1"}}));
    QCOMPARE(field("ORDERS", "INVOKEY", invoiced), "1");
    QCOMPARE(field("ORDERS", "INVOKEY", next), "0");
    QCOMPARE(invoiceRun(), invoicesMade("1 faktura laget, nr 2."));
    QCOMPARE(field("ORDERS", "INVOKEY", next), "2");
}

void tst_ServerInvoicing::setsTermsOfInvoice_data()
{
    QTest::addColumn<QByteArray>("creditDays"); // the customer's; empty: not set
    QTest::addColumn<bool>("noCredit");
    QTest::addColumn<bool>("fee");
    QTest::addColumn<QByteArray>("standardDays"); // CRED_DAYS
    QTest::addColumn<QByteArray>("standardFee");  // INVOCHG
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("due");   // as the invoice shows it
    QTest::addColumn<QByteArray>("total"); // as the payment search answers it

    QTest::newRow("standard credit days, the fee")
        << QByteArray() << false << true << QByteArray("14") << QByteArray("35") << Today
        << QByteArray("31.05.2024") << QByteArray("424");
    QTest::newRow("the customer's credit days, no fee")
        << QByteArray("30") << false << false << QByteArray("14") << QByteArray("35") << Today
        << QByteArray("16.06.2024") << QByteArray("389");
    QTest::newRow("no credit: due at once")
        << QByteArray("30") << true << true << QByteArray("14") << QByteArray("35") << Today
        << QByteArray("17.05.2024") << QByteArray("424");
    QTest::newRow("a fee with øre")
        << QByteArray() << false << true << QByteArray("14") << QByteArray("12.5") << Today
        << QByteArray("31.05.2024") << QByteArray("401.5");
    QTest::newRow("no standard credit days")
        << QByteArray() << false << false << QByteArray("0") << QByteArray("35") << Today
        << QByteArray("17.05.2024") << QByteArray("389");
    QTest::newRow("over the leap day")
        << QByteArray("10") << false << false << QByteArray("14") << QByteArray("35")
        << QByteArray("20240220") << QByteArray("01.03.2024") << QByteArray("389");
}

void tst_ServerInvoicing::setsTermsOfInvoice()
{
    QFETCH(QByteArray, creditDays);
    QFETCH(bool, noCredit);
    QFETCH(bool, fee);
    QFETCH(QByteArray, standardDays);
    QFETCH(QByteArray, standardFee);
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, due);
    QFETCH(QByteArray, total);
    putSetting("CRED_DAYS", standardDays, true);
    putSetting("INVOCHG", standardFee, true);
    Customer c{"KUNDE", "12345678", true, fee, creditDays, noCredit};
    settledOrder(newCustomer(c), "389");
    const QByteArray number = oneInvoiceMade(invoiceRun(Today, date));
    QCOMPARE(askValue("INVOPAYSRCH", number),
             pairsAnswer({{"INVOKEY", number},
                          {"CUSTNAME", "KUNDE"},
                          {"TOTAMT", total},
                          {"PAYAMT", "0"},
                          {"REST", total}}));
    const QByteArray shownDate = date.mid(6, 2) + '.' + date.mid(4, 2) + '.' + date.left(4);
    QCOMPARE(tablesOf(report("R_INVOICE", number + Sep + number)).value(0),
             Table({{"Faktura"},
                    {"Fakturanr: " + number},
                    {"Fakturadato: " + shownDate},
                    {"Forfallsdato: " + due},
                    {"Kunde ID: 12345678"}}));
}

// Amounts that drift in floating point add up to the øre, and the invoice takes what the
// account statement says is owed: the amounts after the extra discount.
void tst_ServerInvoicing::agreesWithAccountStatement()
{
    // Cut to whole øre, 0.29 kroner is 28 øre, and 0.10 + 0.70 + 0.29 added in kroner 108.
    const QByteArray small = newCustomer({"KUNDE", "12345678"});
    for (const QByteArray total : {"0.1", "0.7", "0.29"})
        settledOrder(small, total);
    const QByteArray discounted = newCustomer({"RABATT", "87654321"});
    settledOrder(discounted, "389", "20");
    const auto balanceOf = [](const QByteArray &notInvoiced, const QByteArray &unpaid) {
        return Table({{"Ikke fakturert", notInvoiced},
                      {"Fakturert, ikke betalt", unpaid},
                      {"Skyldig", notInvoiced == "0,00" ? unpaid : notInvoiced}});
    };
    QCOMPARE(balance(small), balanceOf("1,09", "0,00"));
    QCOMPARE(balance(discounted), balanceOf("369,00", "0,00"));

    QCOMPARE(invoiceRun(), invoicesMade("2 fakturaer laget, nr 1 - 2."));
    QCOMPARE(askValue("INVOPAYSRCH", "1"),
             pairsAnswer({{"INVOKEY", "1"},
                          {"CUSTNAME", "KUNDE"},
                          {"TOTAMT", "1.09"},
                          {"PAYAMT", "0"},
                          {"REST", "1.09"}}));
    QCOMPARE(askValue("INVOPAYSRCH", "2"),
             pairsAnswer({{"INVOKEY", "2"},
                          {"CUSTNAME", "RABATT"},
                          {"TOTAMT", "369"},
                          {"PAYAMT", "0"},
                          {"REST", "369"}}));
    QCOMPARE(balance(small), balanceOf("0,00", "1,09"));
    QCOMPARE(balance(discounted), balanceOf("0,00", "369,00"));
    // The letter's lines add up to its sum.
    const Table content = tablesOf(report("R_INVOICE", "1" + Sep + "1")).value(2);
    QCOMPARE(content.size(), 4);
    QCOMPARE(content.last().value(3), QByteArray("1,09"));
    QCOMPARE(columnSum(content, 3), 109);
}

// Invoices and credit notes share one series: refused and empty runs take no number.
void tst_ServerInvoicing::numbersHaveNoGaps()
{
    const QByteArray a = newCustomer({"KUNDE+A", "11111111"});
    const QByteArray b = newCustomer({"KUNDE+B", "22222222"});
    settledOrder(a, "100");
    settledOrder(b, "200");
    QCOMPARE(invoiceRun(), invoicesMade("2 fakturaer laget, nr 1 - 2."));
    QCOMPARE(invoiceRun(), Nothing);
    QCOMPARE(invoiceRun("20240532"), messageAnswer("Ugyldig ordredato: 20240532."));
    QCOMPARE(askValue("CREACRED", "1" + Sep + Today), value("3"));
    QCOMPARE(askValue("CREACRED", "1" + Sep + Today),
             messageAnswer("Faktura nr 1 er allerede kreditert (kreditnota nr 3)."));
    settledOrder(b, "300");
    QCOMPARE(invoiceRun(), invoicesMade("1 faktura laget, nr 4."));
    settledOrder(a, "400");
    settledOrder(b, "500");
    QCOMPARE(invoiceRun(), invoicesMade("2 fakturaer laget, nr 5 - 6."));
    QByteArrayList numbers;
    for (const QByteArrayList &row : tablesOf(report("R_INVOJO", Sep)).value(0))
        numbers << row.value(0);
    QCOMPARE(numbers, QByteArrayList({"1", "2", "3", "4", "5", "6", "Sum"}));
}

void tst_ServerInvoicing::refusesAndChangesNothing_data()
{
    QTest::addColumn<bool>("clerk"); // sent by the order taker
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("answer");

    const QByteArray pay = "1" + Sep + "100" + Sep + Today;
    QTest::newRow("order taker: invoice run")
        << true << QByteArray("INVOGEN") << Today + Sep + Today << NoAccess;
    QTest::newRow("order taker: credit search")
        << true << QByteArray("C_CREACREDSRCH") << QByteArray("1") << NoAccess;
    QTest::newRow("order taker: credit note")
        << true << QByteArray("CREACRED") << "1" + Sep + Today << NoAccess;
    QTest::newRow("order taker: payment search")
        << true << QByteArray("INVOPAYSRCH") << QByteArray("1") << NoAccess;
    QTest::newRow("order taker: payment") << true << QByteArray("INVOPAYSAVE") << pay << NoAccess;

    const auto bad = [](const QByteArray &command) {
        return messageAnswer("Feil i parametrene til " + command + '.');
    };
    QTest::newRow("run with one date") << false << QByteArray("INVOGEN") << Today << bad("INVOGEN");
    QTest::newRow("run up to no date") << false << QByteArray("INVOGEN") << "20240231" + Sep + Today
                                       << messageAnswer("Ugyldig ordredato: 20240231.");
    QTest::newRow("run without an order date")
        << false << QByteArray("INVOGEN") << Sep + Today << messageAnswer("Ugyldig ordredato.");
    QTest::newRow("run dated as shown")
        << false << QByteArray("INVOGEN") << Today + Sep + "17.05.2024"
        << messageAnswer("Ugyldig fakturadato: 17.05.2024.");
    QTest::newRow("credit search for no number")
        << false << QByteArray("C_CREACREDSRCH") << QByteArray("abc") << bad("C_CREACREDSRCH");
    QTest::newRow("credit search for 0")
        << false << QByteArray("C_CREACREDSRCH") << QByteArray("0") << bad("C_CREACREDSRCH");
    QTest::newRow("credit note without date")
        << false << QByteArray("CREACRED") << QByteArray("1") << bad("CREACRED");
    QTest::newRow("credit note on no date")
        << false << QByteArray("CREACRED") << "1" + Sep + "2024-05-17"
        << messageAnswer("Ugyldig kreditdato: 2024-05-17.");
    QTest::newRow("payment search for a negative number")
        << false << QByteArray("INVOPAYSRCH") << QByteArray("-1") << bad("INVOPAYSRCH");
    QTest::newRow("payment without date")
        << false << QByteArray("INVOPAYSAVE") << "1" + Sep + "100" << bad("INVOPAYSAVE");
    QTest::newRow("payment on key 0") << false << QByteArray("INVOPAYSAVE")
                                      << "0" + Sep + "100" + Sep + Today << bad("INVOPAYSAVE");
    QTest::newRow("payment of no amount")
        << false << QByteArray("INVOPAYSAVE") << "1" + Sep + "abc" + Sep + Today
        << messageAnswer(w(u"Ugyldig beløp: abc."));
    QTest::newRow("payment of part of an øre")
        << false << QByteArray("INVOPAYSAVE") << "1" + Sep + "10.005" + Sep + Today
        << messageAnswer(w(u"Ugyldig beløp: 10.005."));
    QTest::newRow("payment of 0") << false << QByteArray("INVOPAYSAVE")
                                  << "1" + Sep + "0" + Sep + Today
                                  << messageAnswer(w(u"Beløpet må være større enn 0."));
    QTest::newRow("payment below 0")
        << false << QByteArray("INVOPAYSAVE") << "1" + Sep + "-5" + Sep + Today
        << messageAnswer(w(u"Beløpet må være større enn 0."));
    QTest::newRow("payment on no date")
        << false << QByteArray("INVOPAYSAVE") << "1" + Sep + "100" + Sep + "20241332"
        << messageAnswer("Ugyldig betalingsdato: 20241332.");
}

// A refused request leaves the invoice unpaid and uncredited, the next order uninvoiced and the
// number series where it was. The rows share one ledger, which none of them may change.
void tst_ServerInvoicing::refusesAndChangesNothing()
{
    QFETCH(bool, clerk);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, answer);
    if (m_firstRow) {
        const QByteArray customer = newCustomer({"KUNDE", "12345678", true, true});
        settledOrder(customer, "389");
        QCOMPARE(invoiceRun(), invoicesMade("1 faktura laget, nr 1."));
        m_pendingOrder = settledOrder(customer, "100");
    }

    QCOMPARE(askValue(command, parameters, clerk ? &m_clerk : &m_company->boss()), answer);

    QCOMPARE(askValue("INVOPAYSRCH", "1"),
             pairsAnswer({{"INVOKEY", "1"},
                          {"CUSTNAME", "KUNDE"},
                          {"TOTAMT", "424"},
                          {"PAYAMT", "0"},
                          {"REST", "424"}}));
    QCOMPARE(field("ORDERS", "INVOKEY", m_pendingOrder), "0");
    QCOMPARE(sqlValue(QStringLiteral("SELECT (SELECT value FROM counters WHERE name = 'INVOICENO')"
                                     " || ' ' || (SELECT COUNT(*) FROM invoices) || ' '"
                                     " || (SELECT COUNT(*) FROM invoice_payments)")),
             "1 1 0");
}

void tst_ServerInvoicing::searchesInvoiceToCredit_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("answer");
    // What is paid and what is left come along, so that a paid invoice is not credited unawares.
    QTest::newRow("unpaid") << QByteArray("1")
                            << pairsAnswer({{"INVOKEY", "1"},
                                            {"CUSTNAME", "KUNDE A"},
                                            {"TOTAMT", "424"},
                                            {"PAYAMT", "0"},
                                            {"REST", "424"}});
    QTest::newRow("partly paid") << QByteArray("2")
                                 << pairsAnswer({{"INVOKEY", "2"},
                                                 {"CUSTNAME", "KUNDE B"},
                                                 {"TOTAMT", "389"},
                                                 {"PAYAMT", "100.5"},
                                                 {"REST", "288.5"}});
    QTest::newRow("paid") << QByteArray("3")
                          << pairsAnswer({{"INVOKEY", "3"},
                                          {"CUSTNAME", "KUNDE C"},
                                          {"TOTAMT", "120.5"},
                                          {"PAYAMT", "120.5"},
                                          {"REST", "0"}});
    QTest::newRow("a credited invoice")
        << QByteArray("4") << notFound("Faktura nr 4 er allerede kreditert (kreditnota nr 5).");
    QTest::newRow("a credit note")
        << QByteArray("5") << notFound("Nr 5 er en kreditnota, ikke en faktura.");
    QTest::newRow("no such number") << QByteArray("6") << notFound("Faktura nr 6 finnes ikke.");
}

void tst_ServerInvoicing::searchesInvoiceToCredit()
{
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, answer);
    if (m_firstRow)
        makeLedger();
    QCOMPARE(askValue("C_CREACREDSRCH", number), answer);
}

// A credit note cancels the whole invoice, fee included, once; it owes nothing itself.
void tst_ServerInvoicing::creditsInvoiceOnce()
{
    const QByteArray customer = newCustomer({"KUNDE", "12345678", true, true});
    settledOrder(customer, "389");
    QCOMPARE(invoiceRun(), invoicesMade("1 faktura laget, nr 1."));
    QCOMPARE(askValue("CREACRED", "1" + Sep + "20240520"), value("2"));
    QCOMPARE(
        tablesOf(report("R_INVOJO", Sep)),
        QList<Table>({{{"1", "17.05.2024", "31.05.2024", "KUNDE", "424,00"},
                       {"2", "20.05.2024", "20.05.2024", "KUNDE (kreditnota for nr 1)", "-424,00"},
                       {"Sum", "2 fakt.", "", "", "0,00"}}}));
    QCOMPARE(askValue("CREACRED", "1" + Sep + "20240520"),
             messageAnswer("Faktura nr 1 er allerede kreditert (kreditnota nr 2)."));
    QCOMPARE(askValue("CREACRED", "2" + Sep + "20240520"),
             messageAnswer("Nr 2 er en kreditnota, ikke en faktura."));
    QCOMPARE(askValue("CREACRED", "3" + Sep + "20240520"),
             messageAnswer("Faktura nr 3 finnes ikke."));
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM invoices")), "2");
    const Table settled{
        {"Ikke fakturert", "0,00"}, {"Fakturert, ikke betalt", "0,00"}, {"Skyldig", "0,00"}};
    QCOMPARE(balance(customer), settled);
    QCOMPARE(askValue("INVOPAYSRCH", "1"),
             notFound("Faktura nr 1 er allerede kreditert (kreditnota nr 2)."));
}

// Two administrators credit two invoices at the same moment: each gets a credit note of its own,
// and no number is given twice, neither to a credit note nor to an invoice.
void tst_ServerInvoicing::creditingAtOnce()
{
    const QByteArray a = newCustomer({"KUNDE+A", "11111111"});
    const QByteArray b = newCustomer({"KUNDE+B", "22222222"});
    QList<QByteArray> creditNotes;
    for (int round = 1; round <= Rounds; ++round) {
        settledOrder(a, "100");
        settledOrder(b, "200");
        // Each round adds two invoices and two credit notes: the invoices are 4n-3 and 4n-2.
        const QByteArray first = QByteArray::number(4 * round - 3);
        const QByteArray second = QByteArray::number(4 * round - 2);
        QCOMPARE(invoiceRun(),
                 invoicesMade("2 fakturaer laget, nr " + first + " - " + second + "."));
        const QList<QList<QByteArray>> answers
            = askTogether(m_company->server(),
                          {{request("CREACRED", first + Sep + Today) + m_company->boss().tail()},
                           {request("CREACRED", second + Sep + Today) + m_second.tail()}});
        for (const QList<QByteArray> &answer : answers) {
            const QByteArray number = answer[0].mid(6, answer[0].indexOf("</3>") - 6);
            QCOMPARE(answer[0], value(number));
            QVERIFY2(!creditNotes.contains(number), number.constData());
            creditNotes << number;
        }
    }
    std::sort(creditNotes.begin(), creditNotes.end(), [](const QByteArray &x, const QByteArray &y) {
        return x.toLongLong() < y.toLongLong();
    });
    QList<QByteArray> expected;
    for (int round = 1; round <= Rounds; ++round)
        expected << QByteArray::number(4 * round - 1) << QByteArray::number(4 * round);
    QCOMPARE(creditNotes, expected);
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(DISTINCT number) || ' ' || COUNT(*) || ' '"
                                     " || SUM(amount_ore) FROM invoices")),
             QByteArray::number(4 * Rounds) + ' ' + QByteArray::number(4 * Rounds) + " 0");
}

void tst_ServerInvoicing::searchesInvoiceToPay_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("unpaid") << QByteArray("1")
                            << pairsAnswer({{"INVOKEY", "1"},
                                            {"CUSTNAME", "KUNDE A"},
                                            {"TOTAMT", "424"},
                                            {"PAYAMT", "0"},
                                            {"REST", "424"}});
    QTest::newRow("partly paid") << QByteArray("2")
                                 << pairsAnswer({{"INVOKEY", "2"},
                                                 {"CUSTNAME", "KUNDE B"},
                                                 {"TOTAMT", "389"},
                                                 {"PAYAMT", "100.5"},
                                                 {"REST", "288.5"}});
    QTest::newRow("paid") << QByteArray("3") << notFound("Faktura nr 3 er betalt.");
    QTest::newRow("credited") << QByteArray("4")
                              << notFound("Faktura nr 4 er allerede kreditert (kreditnota nr 5).");
    QTest::newRow("a credit note")
        << QByteArray("5") << notFound("Nr 5 er en kreditnota, ikke en faktura.");
    QTest::newRow("no such number") << QByteArray("9") << notFound("Faktura nr 9 finnes ikke.");
}

void tst_ServerInvoicing::searchesInvoiceToPay()
{
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, answer);
    if (m_firstRow)
        makeLedger();
    QCOMPARE(askValue("INVOPAYSRCH", number), answer);
}

// Exactly the rest is accepted; one krone more, or anything once it is paid, is refused.
void tst_ServerInvoicing::paysNeverMoreThanTheRest()
{
    const QByteArray a = newCustomer({"KUNDE+A", "11111111", true, true});
    const QByteArray b = newCustomer({"KUNDE+B", "22222222"});
    settledOrder(a, "389");
    settledOrder(b, "120.5");
    QCOMPARE(invoiceRun(), invoicesMade("2 fakturaer laget, nr 1 - 2."));
    const auto pay = [this](const QByteArray &key, const QByteArray &amount) {
        return askValue("INVOPAYSAVE", key + Sep + amount + Sep + Today);
    };
    QCOMPARE(pay("1", "100"), Accepted);
    QCOMPARE(askValue("INVOPAYSRCH", "1"),
             pairsAnswer({{"INVOKEY", "1"},
                          {"CUSTNAME", "KUNDE A"},
                          {"TOTAMT", "424"},
                          {"PAYAMT", "100"},
                          {"REST", "324"}}));
    QCOMPARE(
        pay("1", "325"),
        messageAnswer(w(u"Du kan ikke innbetale mer enn restbeløpet på faktura nr 1 (324,00).")));
    QCOMPARE(
        pay("1", "324.01"),
        messageAnswer(w(u"Du kan ikke innbetale mer enn restbeløpet på faktura nr 1 (324,00).")));
    QCOMPARE(pay("1", "324"), Accepted);
    QCOMPARE(pay("1", "1"), messageAnswer("Faktura nr 1 er betalt."));
    QCOMPARE(askValue("INVOPAYSRCH", "1"), notFound("Faktura nr 1 er betalt."));

    // A rest with øre: the whole kroner, then the øre.
    QCOMPARE(pay("2", "120"), Accepted);
    QCOMPARE(
        pay("2", "1"),
        messageAnswer(w(u"Du kan ikke innbetale mer enn restbeløpet på faktura nr 2 (0,50).")));
    QCOMPARE(pay("2", "0.5"), Accepted);
    QCOMPARE(sqlValue(QStringLiteral("SELECT SUM(amount_ore) FROM invoice_payments")), "54450");
    const Table paid{
        {"Ikke fakturert", "0,00"}, {"Fakturert, ikke betalt", "0,00"}, {"Skyldig", "0,00"}};
    QCOMPARE(balance(a), paid);
}

void tst_ServerInvoicing::refusesPaymentOn_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("no such invoice") << QByteArray("99") << messageAnswer("Fakturaen finnes ikke.");
    QTest::newRow("a paid invoice") << QByteArray("3") << messageAnswer("Faktura nr 3 er betalt.");
    QTest::newRow("a credited invoice")
        << QByteArray("4")
        << messageAnswer("Faktura nr 4 er allerede kreditert (kreditnota nr 5).");
    QTest::newRow("a credit note")
        << QByteArray("5") << messageAnswer("Nr 5 er en kreditnota, ikke en faktura.");
}

void tst_ServerInvoicing::refusesPaymentOn()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, answer);
    if (m_firstRow)
        makeLedger();
    QCOMPARE(askValue("INVOPAYSAVE", key + Sep + "10" + Sep + Today), answer);
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM invoice_payments")), "2");
}

// Invoices, credit notes and payments keep who made them and the server's time.
void tst_ServerInvoicing::keepsWhoAndWhen()
{
    const QByteArray a = newCustomer({"KUNDE+A", "11111111"});
    const QByteArray b = newCustomer({"KUNDE+B", "22222222"});
    settledOrder(a, "100");
    settledOrder(b, "200");
    QCOMPARE(invoiceRun(), invoicesMade("2 fakturaer laget, nr 1 - 2."));
    QCOMPARE(askValue("CREACRED", "1" + Sep + Today, &m_second), value("3"));
    QCOMPARE(askValue("INVOPAYSAVE", "2" + Sep + "50" + Sep + "20240516", &m_second), Accepted);
    const auto made = [this](int number) {
        return sqlValue(u"SELECT made_by || ' ' || made_at FROM invoices WHERE number = "
                        + QString::number(number));
    };
    QCOMPARE(made(1), "BOSS 20240517 12:34:56");
    QCOMPARE(made(3), "UTV2 20240517 12:34:56");
    QCOMPARE(sqlValue(QStringLiteral("SELECT user_id || ' ' || at || ' ' || pay_date || ' '"
                                     " || amount_ore FROM invoice_payments")),
             "UTV2 20240517 12:34:56 20240516 5000");
}

// Each invoice and credit note a letter on a page of its own: the business's lines, the
// customer's invoice address (else the delivery address), the orders, the fee and the sum.
void tst_ServerInvoicing::printsInvoiceLetters()
{
    Customer firm{"FIRMA+AS", "22334455", true, true};
    firm.invoiceAddress = "POSTBOKS+7";
    firm.reference = "PROSJEKT+7";
    const QByteArray a = newCustomer(firm);
    const QByteArray b = newCustomer({"PER+HANSEN", "22446688"});
    const QByteArray first = settledOrder(a, "389");
    const QByteArray second = settledOrder(a, "120.5");
    settledOrder(b, "389");
    QCOMPARE(invoiceRun(), invoicesMade("2 fakturaer laget, nr 1 - 2."));
    QCOMPARE(askValue("CREACRED", "2" + Sep + "20240520"), value("3"));

    const Lines lines = report("R_INVOICE", "1" + Sep + "3");
    QCOMPARE(lines.mid(0, 4), Lines({"T Fakturaer", "I Fakturanr: %1 - 3", "Z VERSION_2", "S 10"}));
    QCOMPARE(lines.count("Z NEWPAGE"), 2);
    const QList<Table> tables = tablesOf(lines);
    QCOMPARE(tables.size(), 9);
    QCOMPARE(tables[0],
             Table({{"Faktura"},
                    {"Fakturanr: 1"},
                    {"Fakturadato: 17.05.2024"},
                    {"Forfallsdato: 31.05.2024"},
                    {"Kunde ID: 22334455"},
                    {"Deres ref.: PROSJEKT 7"}}));
    QCOMPARE(tables[1],
             Table({{"FIRMA AS", "Storgata 12"},
                    {"POSTBOKS 7", "0155 OSLO"},
                    {"0101 OSLO", "Telefon 22 11 22 33"},
                    {"", "Bankkonto 1234.56.78903"},
                    {"", "Foretaksreg. NO 987 654 321 MVA"}}));
    const QByteArray firstNumber = field("ORDERS", "NUMBER", first);
    const QByteArray secondNumber = field("ORDERS", "NUMBER", second);
    QCOMPARE(tables[2],
             Table({{"17.05.2024", firstNumber, "HENTES", "389,00"},
                    {"17.05.2024", secondNumber, "HENTES", "120,50"},
                    {"", "", "Fakturagebyr", "35,00"},
                    {"Sum", "", "", "544,50"}}));
    QCOMPARE(columnSum(tables[2], 3), cents(tables[2].last().value(3)));
    // Without an invoice address the letter goes to the delivery address.
    QCOMPARE(tables[4].mid(0, 2),
             Table({{"PER HANSEN", "Storgata 12"}, {"STORGATA 12", "0155 OSLO"}}));
    QCOMPARE(tables[4].value(2), QByteArrayList({"0155 OSLO", "Telefon 22 11 22 33"}));
    QCOMPARE(tables[6],
             Table({{"Kreditnota"},
                    {"Kreditnotanr: 3"},
                    {"Dato: 20.05.2024"},
                    {"Krediterer faktura nr: 2"},
                    {"Kunde ID: 22446688"}}));
    QCOMPARE(tables[8],
             Table({{"20.05.2024", "", "Kreditering av faktura nr 2 av 17.05.2024", "-389,00"},
                    {"Sum", "", "", "-389,00"}}));
    const QByteArrayList texts = textsOf(lines);
    for (const QByteArray &text :
         {w(u"Å betale: 544,50 innen 31.05.2024."),
          QByteArray("Betales til konto 1234.56.78903. Oppgi fakturanr 1 ved betaling."),
          QByteArray("Takk for handelen!"),
          QByteArray("Kreditnotaen gjelder faktura nr 2 av 17.05.2024.")})
        QVERIFY2(texts.contains(text), text.constData());

    // One invoice, one page; an open end takes all from the first.
    QCOMPARE(report("R_INVOICE", "2" + Sep + "2").count("Z NEWPAGE"), 0);
    QCOMPARE(tablesOf(report("R_INVOICE", "2" + Sep + "2")).size(), 3);
    QCOMPARE(tablesOf(report("R_INVOICE", "2" + Sep + "0")).size(), 6);
}

void tst_ServerInvoicing::printsReminder_data()
{
    QTest::addColumn<QByteArray>("title");           // REM_TITLE, on the wire
    QTest::addColumn<QByteArrayList>("bottomLines"); // REM_BOTTOM1 to 5, on the wire
    QTest::addColumn<QByteArray>("heading");
    QTest::addColumn<QByteArrayList>("foot");

    QTest::newRow("standard texts")
        << QByteArray() << QByteArrayList(5) << QByteArray("Purring")
        << QByteArrayList{w(u"Vi kan ikke se å ha mottatt betaling for denne fakturaen."),
                          w(u"Vi ber om at restbeløpet betales snarest."),
                          w(u"Dersom beløpet allerede er betalt, kan du se bort fra denne "
                            u"purringen.")};
    QTest::newRow("own texts")
        << w(u"BETALINGSPÅMINNELSE")
        << QByteArrayList{"Vi+minner+om+fakturaen.", "", "Ring+22+11+22+33.", "", ""}
        << w(u"BETALINGSPÅMINNELSE")
        << QByteArrayList{"Vi minner om fakturaen.", "", "Ring 22 11 22 33."};
}

void tst_ServerInvoicing::printsReminder()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArrayList, bottomLines);
    QFETCH(QByteArray, heading);
    QFETCH(QByteArrayList, foot);
    putSetting("REM_TITLE", title, false);
    for (int i = 0; i < 5; ++i)
        putSetting("REM_BOTTOM" + QByteArray::number(i + 1), bottomLines[i], false);
    settledOrder(newCustomer({"KUNDE", "12345678", true, true}), "389");
    const QByteArray number = oneInvoiceMade(invoiceRun());
    QCOMPARE(askValue("INVOPAYSAVE", number + Sep + "100" + Sep + Today), Accepted);

    const Lines lines = report("R_REM", number);
    QCOMPARE(lines.mid(0, 4),
             Lines({"T Purring", "I Fakturanr: %" + number, "Z VERSION_2", "S 10"}));
    const QList<Table> tables = tablesOf(lines);
    QCOMPARE(tables.size(), 4);
    QCOMPARE(tables[0].value(0), QByteArrayList{heading});
    QCOMPARE(tables[2].last(), QByteArrayList({"Sum", "", "", "424,00"}));
    QCOMPARE(tables[3],
             Table({{w(u"Fakturabeløp"), "424,00"},
                    {"Betalt", "100,00"},
                    {w(u"Rest å betale"), "324,00"}}));
    QCOMPARE(textsOf(lines).mid(4),
             QByteArrayList{"Betales til konto 1234.56.78903. Oppgi fakturanr " + number
                            + " ved betaling."}
                 + foot);
}

void tst_ServerInvoicing::printsGiro_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<bool>("invoiceGiro");  // INVO_GIRO
    QTest::addColumn<bool>("reminderGiro"); // REM_GIRO
    QTest::addColumn<Table>("giro");        // the giro that ends the letter; empty: none

    const Table invoiceGiro{{"Betalingsinformasjon", "Fakturanr 1"},
                            {"Betalingsfrist", "31.05.2024"},
                            {w(u"Beløp"), "424,00"},
                            {"Til konto", "1234.56.78903"},
                            {"Betalt av", "FIRMA AS"},
                            {"", "POSTBOKS 7"},
                            {"", "0101 OSLO"}};
    Table reminderGiro = invoiceGiro;
    reminderGiro[1] = {"Betalingsfrist", "Snarest"};
    reminderGiro[2] = {w(u"Beløp"), "324,00"};
    const QByteArray one = "1" + Sep + "1";
    QTest::newRow("invoice, giro")
        << QByteArray("R_INVOICE") << one << true << false << invoiceGiro;
    QTest::newRow("invoice, giro for reminders only")
        << QByteArray("R_INVOICE") << one << false << true << Table();
    QTest::newRow("reminder, giro")
        << QByteArray("R_REM") << QByteArray("1") << false << true << reminderGiro;
    QTest::newRow("reminder, giro for invoices only")
        << QByteArray("R_REM") << QByteArray("1") << true << false << Table();
    // A credit note asks for no payment.
    QTest::newRow("credit note") << QByteArray("R_INVOICE") << QByteArray("3" + Sep + "3") << true
                                 << true << Table();
}

// With its box ticked a letter ends with a giro filled in for the payer; otherwise the letter is
// as it was.
void tst_ServerInvoicing::printsGiro()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, arguments);
    QFETCH(bool, invoiceGiro);
    QFETCH(bool, reminderGiro);
    QFETCH(Table, giro);
    if (m_firstRow) {
        Customer firm{"FIRMA+AS", "22334455", true, true};
        firm.invoiceAddress = "POSTBOKS+7";
        settledOrder(newCustomer(firm), "389");
        settledOrder(newCustomer({"PER+HANSEN", "22446688"}), "120.5");
        QCOMPARE(invoiceRun(), invoicesMade("2 fakturaer laget, nr 1 - 2."));
        QCOMPARE(askValue("INVOPAYSAVE", "1" + Sep + "100" + Sep + Today), Accepted);
        QCOMPARE(askValue("CREACRED", "2" + Sep + Today), value("3"));
    }
    putSetting("INVO_GIRO", "0", true);
    putSetting("REM_GIRO", "0", true);
    const Lines plain = report(command, arguments);
    QVERIFY(!plain.contains("H Giro"));
    putSetting("INVO_GIRO", invoiceGiro ? "1" : "0", true);
    putSetting("REM_GIRO", reminderGiro ? "1" : "0", true);

    const Lines lines = report(command, arguments);
    if (giro.isEmpty()) {
        QCOMPARE(lines, plain);
        return;
    }
    // The letter as it was, then an empty line and the giro as a table of its own.
    QCOMPARE(lines.mid(0, plain.size()), plain);
    const Lines tail = lines.mid(plain.size());
    QCOMPARE(tail.mid(0, 5), Lines({"X ", "O 0", "F <3000|<6600", "H Giro", "Z STARTTABLE"}));
    QCOMPARE(tail.last(), "Z ENDTABLE");
    QCOMPARE(tablesOf(tail), QList<Table>{giro});
}

// The reminder list holds what is left to pay by the due date; the journal every entry of the
// period. Paid, credited invoices and credit notes get no reminder.
void tst_ServerInvoicing::listsRemindersAndJournal()
{
    makeLedger();
    QCOMPARE(
        tablesOf(report("R_REMLIST", "20240531")),
        QList<Table>({{{"1", "17.05.2024", "31.05.2024", "KUNDE A", "424,00", "0,00", "424,00"},
                       {"Sum", "1 fakt.", "", "", "424,00", "0,00", "424,00"}}}));
    const QList<Table> all = tablesOf(report("R_REMLIST", QByteArray()));
    QCOMPARE(
        all,
        QList<Table>({{{"1", "17.05.2024", "31.05.2024", "KUNDE A", "424,00", "0,00", "424,00"},
                       {"2", "17.05.2024", "16.06.2024", "KUNDE B", "389,00", "100,50", "288,50"},
                       {"Sum", "2 fakt.", "", "", "813,00", "100,50", "712,50"}}}));
    QCOMPARE(sqlValue(QStringLiteral("SELECT SUM(amount_ore) FROM invoice_payments"
                                     " WHERE invokey IN (1, 2)")),
             QByteArray::number(cents(all[0].last().value(5))));

    const std::pair<QByteArray, QByteArray> noReminder[] = {
        {"3", "Faktura nr 3 er betalt."},
        {"4", "Faktura nr 4 er kreditert."},
        {"5", "Nr 5 er en kreditnota."},
    };
    for (const auto &[number, text] : noReminder)
        QCOMPARE(textsOf(report("R_REM", number)), QByteArrayList{text});

    const QList<Table> journal = tablesOf(report("R_INVOJO", Today + Sep + Today));
    QCOMPARE(journal,
             QList<Table>(
                 {{{"1", "17.05.2024", "31.05.2024", "KUNDE A", "424,00"},
                   {"2", "17.05.2024", "16.06.2024", "KUNDE B", "389,00"},
                   {"3", "17.05.2024", "31.05.2024", "KUNDE C", "120,50"},
                   {"4", "17.05.2024", "31.05.2024", "KUNDE D", "389,00"},
                   {"5", "17.05.2024", "17.05.2024", "KUNDE D (kreditnota for nr 4)", "-389,00"},
                   {"Sum", "5 fakt.", "", "", "933,50"}}}));
    QCOMPARE(columnSum(journal[0], 4), cents(journal[0].last().value(4)));
    QCOMPARE(sqlValue(QStringLiteral("SELECT SUM(amount_ore) FROM invoices")), "93350");
    QCOMPARE(textsOf(report("R_INVOJO", "20240518" + Sep)),
             QByteArrayList{"Ingen fakturaer med fakturadato i perioden."});
}

// Two administrators run the invoice run at the same moment: one invoices every order, the other
// finds nothing, and no number is given twice or left out.
void tst_ServerInvoicing::invoicingAtOnce()
{
    const QByteArray a = newCustomer({"KUNDE+A", "11111111"});
    const QByteArray b = newCustomer({"KUNDE+B", "22222222"});
    const QByteArray run = request("INVOGEN", Today + Sep + Today);
    QList<QByteArray> orders;
    for (int round = 1; round <= Rounds; ++round) {
        orders << settledOrder(a, "100") << settledOrder(b, "200");
        const QList<QList<QByteArray>> answers = askTogether(
            m_company->server(), {{run + m_company->boss().tail()}, {run + m_second.tail()}});
        const int winner = answers[0][0] == Nothing ? 1 : 0;
        QCOMPARE(answers[1 - winner][0], Nothing);
        QCOMPARE(answers[winner][0],
                 invoicesMade(QByteArray::number(2) + " fakturaer laget, nr "
                              + QByteArray::number(2 * round - 1) + " - "
                              + QByteArray::number(2 * round) + "."));
    }
    for (const QByteArray &order : std::as_const(orders))
        QVERIFY(field("ORDERS", "INVOKEY", order).toLongLong() > 0);
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(DISTINCT number) || ' ' || MIN(number) || ' '"
                                     " || MAX(number) || ' ' || SUM(amount_ore) FROM invoices")),
             QByteArray::number(2 * Rounds) + " 1 " + QByteArray::number(2 * Rounds) + ' '
                 + QByteArray::number(30000 * Rounds));
}

// Two payments that together are more than the rest arrive at the same moment: one is taken,
// the other refused.
void tst_ServerInvoicing::payingAtOnce()
{
    const QByteArray customer = newCustomer({"KUNDE", "12345678"});
    for (int round = 1; round <= Rounds; ++round) {
        settledOrder(customer, "389");
        const QByteArray number = QByteArray::number(round);
        QCOMPARE(invoiceRun(), invoicesMade("1 faktura laget, nr " + number + "."));
        const QByteArray pay = request("INVOPAYSAVE", number + Sep + "200" + Sep + Today);
        const QList<QList<QByteArray>> answers = askTogether(
            m_company->server(), {{pay + m_company->boss().tail()}, {pay + m_second.tail()}});
        const int winner = answers[0][0] == Accepted ? 0 : 1;
        QCOMPARE(answers[winner][0], Accepted);
        QCOMPARE(answers[1 - winner][0],
                 messageAnswer(w(u"Du kan ikke innbetale mer enn restbeløpet på faktura nr ")
                               + number + " (189,00)."));
    }
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(amount_ore)"
                                     " FROM invoice_payments")),
             QByteArray::number(Rounds) + ' ' + QByteArray::number(20000 * Rounds));
}

QTEST_GUILESS_MAIN(tst_ServerInvoicing)
#include "tst_ServerInvoicing.moc"
