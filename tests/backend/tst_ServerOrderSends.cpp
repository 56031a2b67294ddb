// The send identity of an order, on the real server: a new-order save that carries
// "SENDID¹<identity>" is stored once however often it is sent. Sent again before its hand-over to
// the shop it fills the same order anew (its lines go, the client sends them again); sent again
// once the order is with its shop or closed, it changes nothing. The answer's row is the order's
// key as for any new order, with the pairs SENDID and SENDSTATE beside it. Saves without
// parameters, and parameters on any other save, go on as before. The same test is built a second
// time to run on PostgreSQL (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "ServerRaces.h"
#include "WireHelpers.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace {

const QByteArray Sep = "\xB9";
const QByteArray Company = "2500";
const QByteArray OtherCompany = "2600";
constexpr int OrderFieldCount = 67;
constexpr int Rounds = 20;

// Positions in the record text of ORDERS.
constexpr int UserId = 11;
constexpr int CustKey = 14;
constexpr int DelName = 18;
constexpr int DepaKey = 32;
constexpr int MercAmtF = 35;
constexpr int TotAmt = 44;
constexpr int Canceled = 61;

const QByteArray BadSendId = w(u"Bestillingen ble ikke lagret fordi sendings-ID-en er ugyldig.");

// A new order as order entry sends it; `name` and `amount` tell one sending from another.
QByteArray orderText(const QByteArray &name, const QByteArray &amount)
{
    return recordText(OrderFieldCount,
                      {{UserId, "BOSS"},
                       {CustKey, "1"},
                       {DelName, name},
                       {MercAmtF, amount},
                       {TotAmt, amount},
                       {Canceled, "F"}});
}

QByteArray lineText(const QByteArray &order, const QByteArray &lineNo, const QByteArray &name)
{
    return recordText(13,
                      {{1, lineNo},
                       {2, order},
                       {3, "1"},
                       {4, "1"},
                       {6, name},
                       {7, "50"},
                       {8, "2"},
                       {10, "100"},
                       {11, "F"},
                       {12, "1"}});
}

QByteArray sendParameters(const QByteArray &id)
{
    return "SENDID" + Sep + id;
}

// The answer to a new-order save with an identity.
QByteArray sent(const QByteArray &key, const QByteArray &id, const QByteArray &state)
{
    return "<1><2>" + key + "</2><8>SENDID" + Sep + id + "</8><8>SENDSTATE" + Sep + state
           + "</8></1>!+!+!+";
}

QByteArray created(const QByteArray &key)
{
    return "<1><2>" + key + "</2></1>!+!+!+";
}

const QByteArray Saved = "<1></1>!+!+!+";

} // namespace

class tst_ServerOrderSends : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sendsAgain_data();
    void sendsAgain();
    void identityForms_data();
    void identityForms();
    void withoutIdentity_data();
    void withoutIdentity();
    void ignoredOnOtherSaves_data();
    void ignoredOnOtherSaves();
    void otherCompanyHasItsOwn();
    void deletedOrderTakesItsIdentity_data();
    void deletedOrderTakesItsIdentity();
    void sentTwiceAtOnce();

private:
    QByteArray ask(const QByteArray &request, const Login &login)
    {
        return m_server.ask(request + login.tail());
    }
    QByteArray ask(const QByteArray &request) { return ask(request, m_boss); }
    QByteArray save(const QByteArray &table,
                    const QByteArray &key,
                    const QByteArray &text,
                    const QByteArray &parameters = {})
    {
        return ask(saveRequest(table, key, text, parameters));
    }
    static QByteArray saveRequest(const QByteArray &table,
                                  const QByteArray &key,
                                  const QByteArray &text,
                                  const QByteArray &parameters)
    {
        return "<a><c>7</c>" + parameter(parameters) + "<g>" + table + "</g><h>" + key + "</h><i>"
               + text + "</i>";
    }
    static QByteArray sendRequest(const QByteArray &id, const QByteArray &text)
    {
        return saveRequest("ORDERS", "0", text, sendParameters(id));
    }
    QByteArray askValue(const QByteArray &command, const QByteArray &parameters)
    {
        return ask("<a><c>5</c><d>" + command + "</d>" + parameter(parameters));
    }
    // The first attempt of a sending: the order with two lines, as far as the case says.
    QByteArray firstAttempt(const QByteArray &id, const QString &state);
    bool operatorSql(const QString &statement, const QByteArray &company = Company)
    {
        return runCompanySql(m_server, m_arguments, QString::fromLatin1(company), statement);
    }
    // Rows read beside the server, as an operator would: each row's values joined by "|".
    QStringList select(const QString &statement, const QByteArray &company = Company);
    QString count(const QString &table, const QByteArray &company = Company)
    {
        return select(u"SELECT COUNT(*) FROM " + table, company).value(0);
    }
    // The whole stored order and its lines.
    QStringList stored(const QByteArray &order, const QByteArray &company = Company)
    {
        const QString key = QString::fromLatin1(order);
        return select(u"SELECT * FROM \"ORDERS\" WHERE \"NUMKEY\" = " + key, company)
               + select(u"SELECT * FROM \"ORDELIN\" WHERE \"ORDEKEY\" = " + key
                            + u" ORDER BY \"NUMKEY\"",
                        company);
    }

    ServerStore m_store{OnPostgres};
    QStringList m_arguments = m_store.serverArguments({QStringLiteral("--company"),
                                                       QString::fromLatin1(Company),
                                                       QStringLiteral("--company"),
                                                       QString::fromLatin1(OtherCompany),
                                                       QStringLiteral("--admin"),
                                                       QStringLiteral("BOSS:pw"),
                                                       QStringLiteral("--fixed-time"),
                                                       QStringLiteral("20240517123456"),
                                                       QStringLiteral("--quiet")});
    ServerProcess m_server{m_arguments};
    Login m_boss{Company, "BOSS", "pw"};
    Login m_second{Company, "BOSS", "pw"};
    Login m_other{OtherCompany, "BOSS", "pw"};
    QByteArray m_shop;
    int m_ids = 0;
};

QStringList tst_ServerOrderSends::select(const QString &statement, const QByteArray &company)
{
    return selectCompanySql(m_server, m_arguments, QString::fromLatin1(company), statement);
}

QByteArray tst_ServerOrderSends::firstAttempt(const QByteArray &id, const QString &state)
{
    const QByteArray first = save("ORDERS", "0", orderText("FORST", "200"), sendParameters(id));
    const QByteArray key = rowsOf(first).value(0);
    if (first != sent(key, id, "NEW"))
        QTest::qFail(first.constData(), __FILE__, __LINE__);
    if (state == u"no lines")
        return key;
    for (const QByteArray &line : {lineText(key, "1", "PIZZA"), lineText(key, "2", "COLA")}) {
        if (rowsOf(save("ORDELIN", "0", line)).size() != 1)
            QTest::qFail("no line", __FILE__, __LINE__);
    }
    bool done = true;
    if (state == u"handed over")
        done = save("ORDERS", key, recordText(OrderFieldCount, {{DepaKey, m_shop}})) == Saved;
    else if (state == u"cancelled")
        done = save("ORDERS", key, recordText(OrderFieldCount, {{Canceled, "T"}})) == Saved;
    else if (state == u"settled")
        done = operatorSql(u"UPDATE \"ORDERS\" SET \"ORD_STATUS\" = 4 WHERE \"NUMKEY\" = "
                           + QString::fromLatin1(key));
    else if (state == u"invoiced")
        done = operatorSql(u"UPDATE \"ORDERS\" SET \"INVOKEY\" = 9 WHERE \"NUMKEY\" = "
                           + QString::fromLatin1(key));
    if (!done)
        QTest::qFail(qPrintable(u"not " + state), __FILE__, __LINE__);
    return key;
}

void tst_ServerOrderSends::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_boss));
    QVERIFY(logIn(m_server, m_second));
    QVERIFY(logIn(m_server, m_other));
    m_shop = rowsOf(save("DEPA", "0", recordText(18, {{1, "1"}, {2, "SENTRUM"}}))).value(0);
    QVERIFY(!m_shop.isEmpty());
}

void tst_ServerOrderSends::init()
{
    for (const QByteArray &company : {Company, OtherCompany}) {
        // Beside the server SQLite does not follow the references, so the identities go first.
        for (const char *table : {"order_sends", "\"ORDELIN\"", "\"ORDERS\""})
            QVERIFY(operatorSql(u"DELETE FROM " + QString::fromLatin1(table), company));
        QCOMPARE(count(QStringLiteral("order_sends"), company), "0");
    }
}

void tst_ServerOrderSends::sendsAgain_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("stuck before the hand-over") << "lines sent" << QByteArray("OPEN");
    QTest::newRow("stuck before the lines") << "no lines" << QByteArray("OPEN");
    QTest::newRow("handed over") << "handed over" << QByteArray("DONE");
    QTest::newRow("cancelled before the hand-over") << "cancelled" << QByteArray("DONE");
    QTest::newRow("settled") << "settled" << QByteArray("DONE");
    QTest::newRow("invoiced") << "invoiced" << QByteArray("DONE");
}

// The first attempt got as far as the state says and its answer was lost; the client sends the
// same identity again, with fields changed meanwhile.
void tst_ServerOrderSends::sendsAgain()
{
    QFETCH(QString, state);
    QFETCH(QByteArray, answer);
    const QByteArray id = "5f0c2d4e-8a1b-4c3d-9e7f-0123456789ab";
    const QByteArray key = firstAttempt(id, state);
    const QStringList before = stored(key);
    const QString number = select(QStringLiteral("SELECT \"NUMBER\" FROM \"ORDERS\"")).value(0);

    QCOMPARE(save("ORDERS", "0", orderText("ANDRE", "300"), sendParameters(id)),
             sent(key, id, answer));
    QCOMPARE(count(QStringLiteral("\"ORDERS\"")), "1");
    QCOMPARE(select(QStringLiteral("SELECT send_id, order_key FROM order_sends")),
             QStringList{QString::fromLatin1(id + '|' + key)});
    if (answer == "DONE") {
        QCOMPARE(stored(key), before);
        return;
    }
    // Filled anew from the record just sent, with the number and time of its first sending.
    QCOMPARE(select(QStringLiteral(
                 "SELECT \"NUMBER\", \"DEL_NAME\", \"TOTAMT\", \"NETAMT_F\", \"ORD_STATUS\","
                 " \"DEPAKEY\" FROM \"ORDERS\"")),
             QStringList{number + u"|ANDRE|300|240|0|0"});
    QCOMPARE(count(QStringLiteral("\"ORDELIN\"")), "0");
    // The client then sends the lines and the hand-over as the first time.
    QCOMPARE(rowsOf(save("ORDELIN", "0", lineText(key, "1", "PIZZA"))).size(), 1);
    QCOMPARE(save("ORDERS", key, recordText(OrderFieldCount, {{DepaKey, m_shop}})), Saved);
    QCOMPARE(save("ORDERS", "0", orderText("TREDJE", "400"), sendParameters(id)),
             sent(key, id, "DONE"));
    QCOMPARE(select(QStringLiteral("SELECT \"DEL_NAME\" FROM \"ORDERS\"")),
             QStringList{QStringLiteral("ANDRE")});
    QCOMPARE(count(QStringLiteral("\"ORDELIN\"")), "1");
}

void tst_ServerOrderSends::identityForms_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one character") << "SENDID" + Sep + "a" << true;
    QTest::newRow("64 characters") << "SENDID" + Sep + QByteArray(64, 'F') << true;
    QTest::newRow("letters, digits and dash") << "SENDID" + Sep + "Az09-" << true;
    QTest::newRow("65 characters") << "SENDID" + Sep + QByteArray(65, 'F') << false;
    QTest::newRow("empty identity") << "SENDID" + Sep << false;
    QTest::newRow("no separator") << QByteArray("SENDIDabc") << false;
    QTest::newRow("name alone") << QByteArray("SENDID") << false;
    QTest::newRow("name in small letters") << "sendid" + Sep + "abc" << false;
    QTest::newRow("other name") << "ORDERID" + Sep + "abc" << false;
    QTest::newRow("two values") << "SENDID" + Sep + "abc" + Sep + "def" << false;
    QTest::newRow("braces") << "SENDID" + Sep + "{abc}" << false;
    QTest::newRow("space") << "SENDID" + Sep + "ab+cd" << false;
    QTest::newRow("letter beyond a-z") << "SENDID" + Sep + w(u"abø") << false;
}

// A malformed identity refuses the save whole: no order, no identity.
void tst_ServerOrderSends::identityForms()
{
    QFETCH(QByteArray, parameters);
    QFETCH(bool, accepted);
    const QByteArray answer = save("ORDERS", "0", orderText("NAVN", "100"), parameters);
    if (!accepted) {
        QCOMPARE(answer, messageAnswer(BadSendId));
        QCOMPARE(count(QStringLiteral("\"ORDERS\"")), "0");
        QCOMPARE(count(QStringLiteral("order_sends")), "0");
        return;
    }
    const QByteArray key = rowsOf(answer).value(0);
    QCOMPARE(answer, sent(key, parameters.mid(7), "NEW"));
    QCOMPARE(select(QStringLiteral("SELECT send_id FROM order_sends")),
             QStringList{QString::fromLatin1(parameters.mid(7))});
}

void tst_ServerOrderSends::withoutIdentity_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("no parameters") << QByteArray();
    QTest::newRow("empty parameters") << QByteArray("<e></e>");
}

// As before: each save is a new order, and the answer has only its key.
void tst_ServerOrderSends::withoutIdentity()
{
    QFETCH(QByteArray, element);
    const QByteArray request
        = "<a><c>7</c>" + element + "<g>ORDERS</g><h>0</h><i>" + orderText("NAVN", "100") + "</i>";
    const QByteArray first = ask(request);
    QCOMPARE(first, created(rowsOf(first).value(0)));
    const QByteArray second = ask(request);
    QCOMPARE(second, created(rowsOf(second).value(0)));
    QVERIFY(rowsOf(first) != rowsOf(second));
    QCOMPARE(count(QStringLiteral("\"ORDERS\"")), "2");
    QCOMPARE(count(QStringLiteral("order_sends")), "0");
}

void tst_ServerOrderSends::ignoredOnOtherSaves_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::newRow("an identity") << sendParameters("abc");
    QTest::newRow("malformed") << QByteArray("JUNK");
}

// Only a new order reads the parameters: a new line, a register row and a save of an existing
// order are saved and answered as without them.
void tst_ServerOrderSends::ignoredOnOtherSaves()
{
    QFETCH(QByteArray, parameters);
    const QByteArray order = rowsOf(save("ORDERS", "0", orderText("NAVN", "100"))).value(0);
    const QByteArray line = save("ORDELIN", "0", lineText(order, "1", "PIZZA"), parameters);
    QCOMPARE(line, created(rowsOf(line).value(0)));
    const QByteArray driver = save("DRIV", "0", recordText(9, {{1, "12"}, {2, "OLA"}}), parameters);
    QCOMPARE(driver, created(rowsOf(driver).value(0)));
    QCOMPARE(save("ORDERS", order, orderText("ENDRET", "150"), parameters), Saved);
    QCOMPARE(select(QStringLiteral("SELECT \"DEL_NAME\", \"TOTAMT\" FROM \"ORDERS\"")),
             QStringList{QStringLiteral("ENDRET|150")});
    QCOMPARE(count(QStringLiteral("\"ORDELIN\"")), "1");
    QCOMPARE(count(QStringLiteral("order_sends")), "0");
    QVERIFY(operatorSql(QStringLiteral("DELETE FROM \"DRIV\" WHERE \"NUMKEY\" = ")
                        + QString::fromLatin1(rowsOf(driver).value(0))));
}

// Each company keeps its own identities: the same one in another company is another order.
void tst_ServerOrderSends::otherCompanyHasItsOwn()
{
    const QByteArray id = "5f0c2d4e-8a1b-4c3d-9e7f-0123456789ab";
    const QByteArray key = firstAttempt(id, QStringLiteral("handed over"));
    const QStringList before = stored(key);
    const QByteArray request = sendRequest(id, orderText("ANNET", "500"));
    const QByteArray first = ask(request, m_other);
    const QByteArray otherKey = rowsOf(first).value(0);
    QCOMPARE(first, sent(otherKey, id, "NEW"));
    QCOMPARE(select(QStringLiteral("SELECT \"DEL_NAME\" FROM \"ORDERS\""), OtherCompany),
             QStringList{QStringLiteral("ANNET")});
    QCOMPARE(ask(request, m_other), sent(otherKey, id, "OPEN"));
    QCOMPARE(count(QStringLiteral("\"ORDERS\""), OtherCompany), "1");
    QCOMPARE(stored(key), before);
    QCOMPARE(count(QStringLiteral("\"ORDERS\"")), "1");
}

void tst_ServerOrderSends::deletedOrderTakesItsIdentity_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("DELETERECORD") << QByteArray("DELETERECORD") << QByteArray("ORDERS" + Sep)
                                  << Saved;
    QTest::newRow("clean-up of cancelled orders")
        << QByteArray("DEL_CANCELED") << QByteArray("20240517") << value("1");
}

// A deleted order is gone with its identity: the same identity sent later is a new order. (A
// sending answered DONE with the key of an order that no longer exists would tell the client
// its order is with the shop.)
void tst_ServerOrderSends::deletedOrderTakesItsIdentity()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, answer);
    const QByteArray id = "id-" + QByteArray::number(++m_ids);
    const QByteArray key = firstAttempt(id, QStringLiteral("cancelled"));
    QCOMPARE(askValue(command, parameters + (command == "DELETERECORD" ? key : QByteArray())),
             answer);
    QCOMPARE(count(QStringLiteral("\"ORDERS\"")), "0");
    QCOMPARE(count(QStringLiteral("order_sends")), "0");
    const QByteArray again = save("ORDERS", "0", orderText("IGJEN", "100"), sendParameters(id));
    const QByteArray newKey = rowsOf(again).value(0);
    QCOMPARE(again, sent(newKey, id, "NEW"));
    QVERIFY(newKey != key);
}

// Two order takers send the same identity at the same moment (a client that sent again while
// its first sending was still under way): both get the one order.
void tst_ServerOrderSends::sentTwiceAtOnce()
{
    for (int round = 1; round <= Rounds; ++round) {
        const QByteArray id = "race-" + QByteArray::number(round);
        const QByteArray request = sendRequest(id, orderText("SAMTIDIG", "100"));
        const QList<QList<QByteArray>> answers
            = askTogether(m_server, {{request + m_boss.tail()}, {request + m_second.tail()}});
        const QByteArray key = rowsOf(answers[0][0]).value(0);
        QVERIFY2(!key.isEmpty(), answers[0][0].constData());
        QList<QByteArray> got{answers[0][0], answers[1][0]};
        std::sort(got.begin(), got.end());
        QCOMPARE(got, (QList<QByteArray>{sent(key, id, "NEW"), sent(key, id, "OPEN")}));
        QCOMPARE(count(QStringLiteral("\"ORDERS\"")), QString::number(round));
    }
    QCOMPARE(count(QStringLiteral("order_sends")), QString::number(Rounds));
}

QTEST_GUILESS_MAIN(tst_ServerOrderSends)
#include "tst_ServerOrderSends.moc"
