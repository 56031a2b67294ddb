// The commands of order taking: the price class of the hour by the server's clock, merchandise
// by number, the pickers' lists, the card block list an operator keeps with SQL, and the
// department box with the promotion marker. The same test is built a second time to run on
// PostgreSQL (BRX_ON_POSTGRES): every case must give the same bytes on both databases.
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QTest>

#include <map>
#include <memory>

namespace {

// The answer of a command that only stores and has nothing to return, as PUTSYSDBL and a saved
// record give.
const QByteArray Done = "<1></1>!+!+!+";

// C_INITORDER answers two flags, night and morning; the day class is the answer with both false.
QByteArray priceClass(const QByteArray &night, const QByteArray &morning)
{
    return "<1><8>ISNIGHT\xB9" + night + "</8><8>ISMORNING\xB9" + morning + "</8></1>!+!+!+";
}

// A demo server whose clock stands at a given moment, with its two logins.
struct ClockedServer
{
    // Each ClockedServer holds its own server and its own two logins, since a login is made on one
    // server and is of no use on another.
    explicit ClockedServer(const QStringList &arguments)
        : server(arguments)
    {}
    ServerProcess server;
    Login adm{"1000", "ADM", "ADM"};
    Login ord{"1000", "ORD", "ORD"};
};

} // namespace

class tst_ServerOrderEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tellsThePriceClassOfTheHour_data();
    void tellsThePriceClassOfTheHour();
    void findsMerchandiseByNumber_data();
    void findsMerchandiseByNumber();
    void listsForTheOrderWindow_data();
    void listsForTheOrderWindow();
    void checksCardsAgainstTheBlockList_data();
    void checksCardsAgainstTheBlockList();
    void blockListFollowsTheOperator();
    void departmentBoxFollowsPromotion();
    void refusesRequestsWithoutLogin_data();
    void refusesRequestsWithoutLogin();

private:
    ClockedServer *clockAt(const QByteArray &time);
    // The demo company as it was made, asked by the order taker.
    QByteArray ask(const QByteArray &request) { return m_demo.ask(request + m_ord.tail()); }
    // A second demo company for the cases that change it.
    QByteArray work(const QByteArray &request, const Login &login)
    {
        return m_work.ask(request + login.tail());
    }
    QByteArray create(const QByteArray &table, const QByteArray &text);
    // Runs one statement on the work company's database as an operator would: sqlite3's way on
    // the company's file, psql on PostgreSQL.
    bool operatorSql(const QString &statement)
    {
        // Uses m_workArguments, so the statement reaches the database of m_work and not that of
        // m_demo.
        return runCompanySql(m_work, m_workArguments, QStringLiteral("1000"), statement);
    }

    ServerStore m_store{OnPostgres};
    // Arguments must come before their server in this list, as members are built in declaration
    // order.
    QStringList m_demoArguments = m_store.serverArguments(ServerProcess::demoArguments());
    ServerProcess m_demo{m_demoArguments};
    Login m_ord{"1000", "ORD", "ORD"};
    QStringList m_workArguments = m_store.serverArguments(ServerProcess::demoArguments());
    ServerProcess m_work{m_workArguments};
    Login m_workAdm{"1000", "ADM", "ADM"};
    Login m_workOrd{"1000", "ORD", "ORD"};
    // Servers whose clocks stand at other moments of 17 May 2024, by "hhmmss".
    std::map<QByteArray, std::unique_ptr<ClockedServer>> m_clocks;
    QByteArray m_inactive; // merchandise "77" in group 1, no longer sold
    QByteArray m_lettered; // merchandise "12a" in group 2
    QByteArray m_hundred;  // merchandise "100" in group 3
};

// Starts one server per moment the first time it is asked for and reuses it for every later row
// with the same time, so the hours set by an earlier row stay on it; each row writes all three
// before asking.
ClockedServer *tst_ServerOrderEntry::clockAt(const QByteArray &time)
{
    auto &slot = m_clocks[time];
    if (!slot) {
        // The time is appended to the fixed day: "003000" gives --fixed-time 20240517003000.
        slot = std::make_unique<ClockedServer>(
            m_store.serverArguments({QStringLiteral("--demo"),
                                     QStringLiteral("--fixed-time"),
                                     QStringLiteral("20240517") + QString::fromLatin1(time)}));
        // On failure the slot is emptied, so a later call for the same time tries again, and the
        // null return fails the caller's QVERIFY.
        if (!slot->server.start() || !logIn(slot->server, slot->adm)
            || !logIn(slot->server, slot->ord)) {
            QTest::qFail(qPrintable(u"no server at " + QString::fromLatin1(time) + u": "
                                    + slot->server.error()),
                         __FILE__,
                         __LINE__);
            slot.reset();
            return nullptr;
        }
    }
    return slot.get();
}

QByteArray tst_ServerOrderEntry::create(const QByteArray &table, const QByteArray &text)
{
    // Key 0 in <h> asks for a new record; the answer must hold exactly one row, the new key, and
    // an empty key comes back otherwise.
    const QByteArray body
        = work("<a><c>7</c><g>" + table + "</g><h>0</h><i>" + text + "</i>", m_workAdm);
    const QByteArrayList rows = rowsOf(body);
    if (rows.size() != 1)
        QTest::qFail(QByteArray("no new " + table + ": " + body).constData(), __FILE__, __LINE__);
    return rows.value(0);
}

// Startup order matters: both servers are started and logged in before any record is created,
// since create saves as m_workAdm.
void tst_ServerOrderEntry::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_demo.start(), qPrintable(m_demo.error()));
    QVERIFY(logIn(m_demo, m_ord));
    QVERIFY2(m_work.start(), qPrintable(m_work.error()));
    QVERIFY(logIn(m_work, m_workAdm));
    QVERIFY(logIn(m_work, m_workOrd));
    // Merchandise: number (1), name (2), group (7), active (10).
    m_inactive = create("MERC", recordText(19, {{1, "77"}, {2, "Gammel"}, {7, "1"}, {10, "F"}}));
    m_lettered = create("MERC", recordText(19, {{1, "12a"}, {2, "Iste"}, {7, "2"}, {10, "T"}}));
    m_hundred = create("MERC", recordText(19, {{1, "100"}, {2, "Serviett"}, {7, "3"}, {10, "T"}}));
    // The keys the cases name.
    QCOMPARE(m_inactive, QByteArray("13"));
    QCOMPARE(m_lettered, QByteArray("14"));
    QCOMPARE(m_hundred, QByteArray("15"));
}

void tst_ServerOrderEntry::tellsThePriceClassOfTheHour_data()
{
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QByteArray>("nightFrom");
    QTest::addColumn<QByteArray>("morningFrom");
    QTest::addColumn<QByteArray>("dayFrom");
    QTest::addColumn<QByteArray>("answer");
    const QByteArray T = "T", F = "F";
    // The demo's hours: night from 23, morning from 6, day from 10.
    QTest::newRow("day") << QByteArray("123456") << QByteArray("23") << QByteArray("6")
                         << QByteArray("10") << priceClass(F, F);
    QTest::newRow("night past midnight") << QByteArray("003000") << QByteArray("23")
                                         << QByteArray("6") << QByteArray("10") << priceClass(T, F);
    QTest::newRow("morning from its hour")
        << QByteArray("060000") << QByteArray("23") << QByteArray("6") << QByteArray("10")
        << priceClass(F, T);
    // Night starts at 23:00:00, so 22:59:59 is still day; moving night to 22 in the next row makes
    // it night.
    QTest::newRow("last second of the day")
        << QByteArray("225959") << QByteArray("23") << QByteArray("6") << QByteArray("10")
        << priceClass(F, F);
    QTest::newRow("night from its hour") << QByteArray("225959") << QByteArray("22")
                                         << QByteArray("6") << QByteArray("10") << priceClass(T, F);
    // With morning from 13, night runs from 23 over midnight until 13, so 12:34:56 is night.
    QTest::newRow("night until a morning after noon")
        << QByteArray("123456") << QByteArray("23") << QByteArray("13") << QByteArray("14")
        << priceClass(T, F);
    // Night from 1 has not begun at 00:30, so the day that began at 10 is still running.
    QTest::newRow("day running past midnight")
        << QByteArray("003000") << QByteArray("1") << QByteArray("6") << QByteArray("10")
        << priceClass(F, F);
    // Morning from 4 ends at day from 6, so 06:00 is already day.
    QTest::newRow("morning ended by an early day")
        << QByteArray("060000") << QByteArray("23") << QByteArray("4") << QByteArray("6")
        << priceClass(F, F);
    // An hour list with nothing chosen stores -1: that class is left out.
    QTest::newRow("no morning: night until day")
        << QByteArray("060000") << QByteArray("23") << QByteArray("-1") << QByteArray("10")
        << priceClass(T, F);
    // Morning and day from the same hour leave no morning at all: 06:00 is day.
    QTest::newRow("morning as long as nothing")
        << QByteArray("060000") << QByteArray("23") << QByteArray("6") << QByteArray("6")
        << priceClass(F, F);
    // Night and morning from 0 leave no night, so 00:30 is morning.
    QTest::newRow("night as long as nothing")
        << QByteArray("003000") << QByteArray("0") << QByteArray("0") << QByteArray("10")
        << priceClass(F, T);
    QTest::newRow("no hours") << QByteArray("003000") << QByteArray("-1") << QByteArray("-1")
                              << QByteArray("-1") << priceClass(F, F);
    QTest::newRow("all at one hour") << QByteArray("123456") << QByteArray("12") << QByteArray("12")
                                     << QByteArray("12") << priceClass(F, F);
    // 24 is no hour and is left out like -1, yet 00:30 is not night then: neither flag is set.
    QTest::newRow("a night hour that is no hour")
        << QByteArray("003000") << QByteArray("24") << QByteArray("6") << QByteArray("10")
        << priceClass(F, F);
}

void tst_ServerOrderEntry::tellsThePriceClassOfTheHour()
{
    QFETCH(QByteArray, time);
    QFETCH(QByteArray, nightFrom);
    QFETCH(QByteArray, morningFrom);
    QFETCH(QByteArray, dayFrom);
    QFETCH(QByteArray, answer);
    ClockedServer *clock = clockAt(time);
    QVERIFY(clock);
    const std::pair<const char *, QByteArray> hours[] = {{"NIGHTPRICEFROM", nightFrom},
                                                         {"MORNINGPRICEFROM", morningFrom},
                                                         {"DAYPRICEFROM", dayFrom}};
    for (const auto &[name, hour] : hours) {
        // Each hour is set by the administrator under its name, joined by the separator byte,
        // before the order taker asks.
        QCOMPARE(clock->server.ask("<a><c>5</c><d>PUTSYSDBL</d><e>" + QByteArray(name) + '\xB9'
                                   + hour + "</e>" + clock->adm.tail()),
                 Done);
    }
    QCOMPARE(clock->server.ask("<a><c>5</c><d>C_INITORDER</d>" + clock->ord.tail()), answer);
}

void tst_ServerOrderEntry::findsMerchandiseByNumber_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("answer");
    // A number gives the merchandise's key: "1" gives key 1, "20" key 7.
    QTest::newRow("a pizza") << QByteArray("1") << value("1");
    QTest::newRow("a drink") << QByteArray("20") << value("7");
    // Blanks, sent as "+", are trimmed; "12A" finds "12a" whatever the case of its letter.
    QTest::newRow("blanks around it") << QByteArray("+23+") << value("10");
    QTest::newRow("letters in capitals") << QByteArray("12A") << value("14");
    QTest::newRow("unknown number") << QByteArray("99") << value("0");
    // "10" is the start of "100" but matches nothing exactly, and merchandise no longer sold is
    // not found: both give 0.
    QTest::newRow("a number's start") << QByteArray("10") << value("0");
    QTest::newRow("a group's name") << QByteArray("PIZZA") << value("0");
    QTest::newRow("no longer sold") << QByteArray("77") << value("0");
    QTest::newRow("nothing") << QByteArray() << value("0");
}

void tst_ServerOrderEntry::findsMerchandiseByNumber()
{
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, answer);
    QCOMPARE(work("<a><c>5</c><d>GETMERCKEY</d>" + parameter(number), m_workOrd), answer);
}

void tst_ServerOrderEntry::listsForTheOrderWindow_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    // Builds the expected list answer: one <2> element per row inside <1>, then the end marker.
    const auto rows = [](const QByteArrayList &list) -> QByteArray {
        QByteArray body = "<1>";
        for (const QByteArray &row : list)
            body += "<2>" + row + "</2>";
        return body + "</1>!+!+!+";
    };
    // The pickers: the merchandise still sold in a group, by number.
    QTest::newRow("pizzas") << w(u"<a><c>2</c><d>SELMERC</d><e>1</e>")
                            << rows({w(u"1¹1 Margherita"),
                                     w(u"2¹2 Pepperoni"),
                                     w(u"3¹3 Skinke og sopp"),
                                     w(u"4¹4 Kebabpizza"),
                                     w(u"5¹5 Hawaii"),
                                     w(u"6¹6 Vegetar")});
    // "12a", key 14, comes before "20", and in group 3 "100" comes after 30 and 31, so the list is
    // not in text order.
    QTest::newRow("drinks, with a number holding a letter")
        << w(u"<a><c>2</c><d>SELMERC</d><e>2</e>")
        << rows({w(u"14¹12a Iste"),
                 w(u"7¹20 Cola 0,5 l"),
                 w(u"8¹21 Cola Zero 0,5 l"),
                 w(u"9¹22 Farris 0,5 l"),
                 w(u"10¹23 Cola 1,5 l")});
    QTest::newRow("numbers by their value")
        << w(u"<a><c>2</c><d>SELMERC</d><e>3</e>")
        << rows({w(u"11¹30 Hvitløksdressing"), w(u"12¹31 Bærepose"), w(u"15¹100 Serviett")});
    QTest::newRow("no such group") << w(u"<a><c>2</c><d>SELMERC</d><e>99</e>") << rows({});
    // A group that is no number is refused with a message instead of an empty list.
    QTest::newRow("a group that is no number") << w(u"<a><c>2</c><d>SELMERC</d><e>PIZZA</e>")
                                               << messageAnswer("Feil i parametrene til SELMERC.");
    // The group cache and picker, the choice dialogs and the department box, read by the
    // order taker.
    QTest::newRow("groups") << w(u"<a><c>2</c><d>MGROUP</d>")
                            << rows({w(u"2¹DRIKKE"), w(u"1¹PIZZA"), w(u"3¹TILBEHØR")});
    QTest::newRow("choices 1")
        << w(u"<a><c>2</c><d>MERCCH1</d><e>2</e>")
        << rows({w(u"1¹Ekstra ost"), w(u"2¹Ekstra skinke"), w(u"3¹Jalapeños"), w(u"4¹Ananas")});
    QTest::newRow("choices 2") << w(u"<a><c>2</c><d>MERCCH2</d><e>2</e>")
                               << rows({w(u"5¹Glutenfri bunn"),
                                        w(u"6¹Tynn bunn"),
                                        w(u"7¹Uten løk"),
                                        w(u"8¹Hvitløksdressing")});
    QTest::newRow("no choices") << w(u"<a><c>2</c><d>MERCCH2</d><e>7</e>") << rows({});
    // MAJORSTUEN carries the promotion mark in the demo; departmentBoxFollowsPromotion shows how
    // it comes and goes.
    QTest::newRow("departments") << w(u"<a><c>3</c><d>DEPA</d>")
                                 << rows({w(u"1¹SENTRUM"),
                                          w(u"2¹MAJORSTUEN (Kampanje)"),
                                          w(u"3¹GRØNLAND")});
}

void tst_ServerOrderEntry::listsForTheOrderWindow()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QCOMPARE(work(request, m_workOrd), answer);
}

void tst_ServerOrderEntry::checksCardsAgainstTheBlockList_data()
{
    QTest::addColumn<QByteArray>("card");
    QTest::addColumn<QByteArray>("answer");
    // The demo company blocks no card.
    QTest::newRow("a card") << QByteArray("4925000000000004") << value("F");
    QTest::newRow("no card") << QByteArray() << value("F");
}

void tst_ServerOrderEntry::checksCardsAgainstTheBlockList()
{
    QFETCH(QByteArray, card);
    QFETCH(QByteArray, answer);
    QCOMPARE(ask("<a><c>5</c><d>C_BADCARD</d>" + parameter(card)), answer);
}

// The operator blocks and unblocks a card with the statements the README gives; the server sees
// each change at the next request.
void tst_ServerOrderEntry::blockListFollowsTheOperator()
{
    // Asked as the order taker on m_work, the server the operator's statements reach.
    const auto blocked = [this](const QByteArray &card) {
        return work("<a><c>5</c><d>C_BADCARD</d>" + parameter(card), m_workOrd);
    };
    QCOMPARE(blocked("4925000000000004"), value("F"));
    QVERIFY(
        operatorSql(QStringLiteral("INSERT INTO bad_card (cardno) VALUES ('4925000000000004')")));
    QVERIFY(
        operatorSql(QStringLiteral("INSERT INTO bad_card (cardno) VALUES ('5500000000000004')")));
    // Seen at the next request with no restart of the server.
    QCOMPARE(blocked("4925000000000004"), value("T"));
    // Compared by the digits: blanks (sent as "+") and dashes between the groups do not count.
    QCOMPARE(blocked("4925+0000+0000+0004"), value("T"));
    QCOMPARE(blocked("4925-0000-0000-0004"), value("T"));
    // Fifteen and seventeen digits do not match: all sixteen digits are compared.
    QCOMPARE(blocked("492500000000000"), value("F"));
    QCOMPARE(blocked("49250000000000041"), value("F"));
    QCOMPARE(blocked("4111111111111111"), value("F"));
    QCOMPARE(blocked("ABC"), value("F"));
    // Only the unblocked card changes; the other card stays blocked.
    QVERIFY(operatorSql(QStringLiteral("DELETE FROM bad_card WHERE cardno = '4925000000000004'")));
    QCOMPARE(blocked("4925000000000004"), value("F"));
    QCOMPARE(blocked("5500000000000004"), value("T"));
    // The log never shows a card number.
    QVERIFY(!m_work.log().contains("4925"));
}

// The department box marks a department while its promotion prices are on, and no longer once
// they are off again.
void tst_ServerOrderEntry::departmentBoxFollowsPromotion()
{
    // Number (1), name (2), promotion (17).
    const QByteArray key = create("DEPA", recordText(18, {{1, "9"}, {2, w(u"TØYEN")}, {17, "T"}}));
    const QByteArray plain = create("DEPA", recordText(18, {{1, "10"}, {2, "KAMPEN"}, {17, "F"}}));
    const auto box = [this] {
        return rowsOf(work("<a><c>3</c><d>DEPA</d>", m_workOrd));
    };
    QVERIFY2(box().contains(key + w(u"¹TØYEN (Kampanje)")), box().join('|').constData());
    QVERIFY(box().contains(plain + w(u"¹KAMPEN")));
    // A save of the existing key with field 17 now "F"; the box must drop the mark at the next
    // request.
    QCOMPARE(work("<a><c>7</c><g>DEPA</g><h>" + key + "</h><i>"
                      + recordText(18, {{1, "9"}, {2, w(u"TØYEN")}, {17, "F"}}) + "</i>",
                  m_workAdm),
             Done);
    QVERIFY2(box().contains(key + w(u"¹TØYEN")), box().join('|').constData());
    QVERIFY(!box().contains(key + w(u"¹TØYEN (Kampanje)")));
}

void tst_ServerOrderEntry::refusesRequestsWithoutLogin_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("price class") << QByteArray("<a><c>5</c><d>C_INITORDER</d>");
    QTest::newRow("merchandise key") << QByteArray("<a><c>5</c><d>GETMERCKEY</d><e>1</e>");
    QTest::newRow("picker") << QByteArray("<a><c>2</c><d>SELMERC</d><e>1</e>");
    QTest::newRow("block list") << QByteArray("<a><c>5</c><d>C_BADCARD</d><e>4111</e>");
}

void tst_ServerOrderEntry::refusesRequestsWithoutLogin()
{
    QFETCH(QByteArray, request);
    // Right company, user and password, but ref and userNo are replaced, so the tail names no
    // login this server gave out; each of the four requests must get the same not-logged-in answer
    // an ended login gets.
    Login stranger("1000", "ORD", "ORD");
    stranger.ref = "nobody";
    stranger.userNo = "3";
    QCOMPARE(
        m_demo.ask(request + stranger.tail()),
        QByteArray("<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+"));
}

QTEST_GUILESS_MAIN(tst_ServerOrderEntry)
#include "tst_ServerOrderEntry.moc"
