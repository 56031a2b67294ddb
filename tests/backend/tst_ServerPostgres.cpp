// brx-server on PostgreSQL: on a private PostgreSQL server (see PrivatePostgres), the same
// requests as on SQLite must give the same bytes. tst_ServerRegistersPostgres and
// tst_ServerRacesPostgres run the registers' cases and the races on PostgreSQL.
#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QTest>

namespace {

// The answer to a request that succeeds with nothing to return: an empty <1> element followed by
// the "!+!+!+" end marker that every answer here carries.
const QByteArray Done = "<1></1>!+!+!+";

} // namespace

// The slots run in declaration order against one server and one database, so later cases depend on
// earlier ones: keepsSettings stores DRIVCHG 12.5, and servesEachCompanyInItsOwnSchema reads it
// back on a second server.
class tst_ServerPostgres : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void logsInAndRefuses();
    void keepsSettings();
    void savesAndFetchesRecords();
    void fillsServerFieldsOfOrders();
    void servesRegisters();
    void reportsBrokenRules();
    void servesEachCompanyInItsOwnSchema();

private:
    // Sends the request as ADM by appending that login's tail; cases that need another user call
    // m_server->ask directly with that user's tail instead.
    QByteArray ask(const QByteArray &request) { return m_server->ask(request + m_adm.tail()); }

    // Stopped after the server, which is declared after it.
    PrivatePostgres m_postgres;
    QStringList m_database; // the "--db" arguments of the one database the servers use
    std::unique_ptr<ServerProcess> m_server;
    // Logged in once by initTestCase; its tail() goes with every request sent through ask(), on
    // both servers.
    Login m_adm{"1000", "ADM", "ADM"};
};

void tst_ServerPostgres::initTestCase()
{
    // Without a PostgreSQL installation the whole test is skipped instead of failing.
    if (!PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_postgres.start(), qPrintable(m_postgres.error()));
    // An empty list means no database could be made, and m_postgres.error() says why.
    m_database = m_postgres.newDatabase();
    QVERIFY2(!m_database.isEmpty(), qPrintable(m_postgres.error()));
    // The demo arguments come first, and the "--db" arguments then point the server at the private
    // database instead of SQLite.
    m_server = std::make_unique<ServerProcess>(ServerProcess::demoArguments() + m_database);
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    QVERIFY(logIn(*m_server, m_adm));
}

void tst_ServerPostgres::cleanupTestCase()
{
    // m_server stays null when initTestCase skipped or failed before creating it, so there is
    // nothing to stop; a stop result of 0 is the only accepted exit.
    if (m_server)
        QCOMPARE(m_server->stop(), 0);
}

void tst_ServerPostgres::logsInAndRefuses()
{
    Login ord("1000", "ORD", "ord");
    QVERIFY(logIn(*m_server, ord));
    // The demo data gives ORD user number 3.
    QCOMPARE(ord.userNo, QByteArray("3"));
    Login wrong("1000", "ORD", "ADM");
    // The right user with another user's password must be refused.
    QVERIFY(!logIn(*m_server, wrong));
    // A logged-in ORD may not write company settings, so the server answers with a message instead
    // of Done.
    QCOMPARE(m_server->ask("<a><c>5</c><d>PUTSYSSTR</d><e>COMP_TEL\xB9"
                           "1</e>"
                           + ord.tail()),
             messageAnswer("Du har ikke tilgang til dette !"));
    QCOMPARE(m_server->ask("<a><c>5</c><d>LOGOUT</d>" + ord.tail()), Done);
    // After LOGOUT the same tail is no longer accepted, and the answer carries <6>1</6> alongside
    // the message.
    QCOMPARE(
        m_server->ask("<a><c>5</c><d>GETDBDATSTR</d>" + ord.tail()),
        QByteArray("<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+"));
}

void tst_ServerPostgres::keepsSettings()
{
    // 49 comes from the demo data and is the value before this case changes it.
    QCOMPARE(ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>"),
             QByteArray("<1><3>49</3></1>!+!+!+"));
    QCOMPARE(ask("<a><c>5</c><d>PUTSYSDBL</d><e>DRIVCHG\xB9"
                 "12.5</e>"),
             Done);
    QCOMPARE(ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>"),
             QByteArray("<1><3>12.5</3></1>!+!+!+"));
    // The '+' signs come back as spaces, while the quotes, semicolon and dashes come back
    // unchanged, so the text is stored as a value and never run as SQL.
    QCOMPARE(ask("<a><c>5</c><d>PUTSYSSTR</d><e>COMP_ADR\xB9O'Neil\";+DROP+TABLE+settings;--</e>"),
             Done);
    QCOMPARE(ask("<a><c>5</c><d>GETSYSSTR</d><e>COMP_ADR</e>"),
             QByteArray("<1><3>O'Neil\"; DROP TABLE settings;--</3></1>!+!+!+"));
    // An unknown setting reads as an empty value, not as an error.
    QCOMPARE(ask("<a><c>5</c><d>GETSYSSTR</d><e>NOSUCH</e>"), QByteArray("<1><3></3></1>!+!+!+"));
}

void tst_ServerPostgres::savesAndFetchesRecords()
{
    // Kind 7 with key 0 makes a new record, and the answer's <2> element holds the key the server
    // gave it, here 6.
    QCOMPARE(
        ask("<a><c>7</c><g>DRIV</g><h>0</h><i>12\xB9OLA\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3"
            "\xB9T\xB9</i>"),
        QByteArray("<1><2>6</2></1>!+!+!+"));
    // Kind 7 with key 6 changes that record; its "99+88" is read back below as "99 88".
    QCOMPARE(ask("<a><c>7</c><g>DRIV</g><h>6</h><i>\xB3\xB9K\xC5RE\xB9\xB9\xB9\xB9\xB9"
                 "99+88\xB9\xB9</i>"),
             Done);
    QCOMPARE(ask("<a><c>6</c><g>DRIV</g><h>6</h><i></i>"),
             QByteArray("<1><5>6\xB9"
                        "0\xB9K\xC5RE\xB9\xB9\xB9\xB9\xB9"
                        "99 88\xB9T\xB9</5></1>!+!+!+"));
    QCOMPARE(ask("<a><c>6</c><g>STREET</g><h>6</h><i></i>"),
             QByteArray("<1><5>6\xB9KIRKEVEIEN\xB9"
                        "1\xB9"
                        "99\xB9"
                        "0361\xB9OSLO\xB9"
                        "A3\xB9"
                        "2\xB9"
                        "3.5\xB9</5></1>!+!+!+"));
    // A key with no record gives key 0 and empty fields instead of an error.
    QCOMPARE(ask("<a><c>6</c><g>MGROUP</g><h>999</h><i></i>"),
             QByteArray("<1><5>0\xB9\xB9</5></1>!+!+!+"));
    QCOMPARE(ask("<a><c>5</c><d>GETDBLFLD</d><e>MERC\xB9PRICESMALL\xB9"
                 "2</e>"),
             QByteArray("<1><3>149</3></1>!+!+!+"));
    QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>DRIV\xB9"
                 "6</e>"),
             Done);
    // After DELETERECORD, reading a field of record 6 gives an empty value.
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>DRIV\xB9NAME\xB9"
                 "6</e>"),
             QByteArray("<1><3></3></1>!+!+!+"));
}

void tst_ServerPostgres::fillsServerFieldsOfOrders()
{
    // MERCAMT_F (35) 100, MERCAMT_H (36) 230, DRIVCHG (39) 49; NUMBER (2) is not the client's.
    QByteArray text;
    // Builds fields 1 to 66, each ending in a separator; the NUMBER sent is 77, yet the second
    // save below reads back as number 2, because the server assigns it.
    for (int i = 1; i < 67; ++i)
        text += (i == 35   ? "100"
                 : i == 36 ? "230"
                 : i == 39 ? "49"
                 : i == 2  ? "77"
                           : "")
                + QByteArray("\xB9");
    // Saving the same text twice gives keys 1 and 2, and field() then reads order 2.
    QCOMPARE(ask("<a><c>7</c><g>ORDERS</g><h>0</h><i>" + text + "</i>"),
             QByteArray("<1><2>1</2></1>!+!+!+"));
    QCOMPARE(ask("<a><c>7</c><g>ORDERS</g><h>0</h><i>" + text + "</i>"),
             QByteArray("<1><2>2</2></1>!+!+!+"));
    const auto field = [&](const QByteArray &name) {
        return ask("<a><c>5</c><d>GETSTRFLD</d><e>ORDERS\xB9" + name
                   + "\xB9"
                     "2</e>");
    };
    QCOMPARE(field("NUMBER"), QByteArray("<1><3>2</3></1>!+!+!+"));
    // The date and time are filled by the server, not sent by the client, so they are fixed values
    // that do not change between runs.
    QCOMPARE(field("ORDDATE"), QByteArray("<1><3>20240517</3></1>!+!+!+"));
    QCOMPARE(field("ORDTIME"), QByteArray("<1><3>12:34:56</3></1>!+!+!+"));
    QCOMPARE(field("NETAMT_F"), QByteArray("<1><3>119.2</3></1>!+!+!+"));
    QCOMPARE(field("NETAMT_H"), QByteArray("<1><3>200</3></1>!+!+!+"));
}

void tst_ServerPostgres::servesRegisters()
{
    const auto value = [](const QByteArray &v) -> QByteArray {
        return "<1><3>" + v + "</3></1>!+!+!+";
    };
    // Searches: parts of texts compared in SQL, a limit bound as a value.
    QCOMPARE(ask("<a><c>2</c><d>CUST</d><e>per+h</e>"),
             QByteArray("<1><2>1\xB9"
                        "22446688    PER HANSEN                     STORGATA 15                   "
                        "       0155 OSLO</2></1>!+!+!+"));
    QCOMPARE(ask("<a><c>2</c><d>SRCHSTREET</d><e>KARL+JOHANS+GATE+30</e>"),
             QByteArray("<1><2>3\xB9KARL JOHANS GATE                 26      47  0162    OSLO    "
                        "           1 SENTRUM</2></1>!+!+!+"));
    // Only the first 40 bytes are compared, covering the first driver and the start of the second.
    QCOMPARE(ask("<a><c>3</c><d>DRIV</d>").left(40),
             QByteArray("<1><2>1\xB9"
                        "11 PER OLSEN</2><2>2\xB9"
                        "12 AHMED KH"));
    QCOMPARE(ask("<a><c>5</c><d>VALIDDRIV</d><e>0\xB9"
                 "11\xB9per+olsen</e>"),
             value("F\xB9"
                   "F"));
    QCOMPARE(ask("<a><c>5</c><d>MERCCH1SAVE</d><e>2\xB9"
                 "6\xB9"
                 "5</e>"),
             Done);
    QCOMPARE(ask("<a><c>5</c><d>MERCCH1STR</d><e>2</e>"), value("$6$5$"));
    QCOMPARE(ask("<a><c>5</c><d>SETSTREETDEPA</d><e>2\xB9"
                 "0154\xB9"
                 "0155</e>"),
             value("2"));
    // Group 1 still has merchandise, so deleting it is refused with a message.
    QCOMPARE(ask("<a><c>5</c><d>DEL_MGROUP</d><e>1</e>"),
             messageAnswer("Varegruppen kan ikke slettes fordi den har varer."));
    // Driver 5 has nothing that stops its deletion, so the answer is Done.
    QCOMPARE(ask("<a><c>5</c><d>DEL_DRIV</d><e>5</e>"), Done);
    QCOMPARE(ask("<a><c>5</c><d>GETDEPAKEY</d><e>3</e>"), value("3"));
}

void tst_ServerPostgres::reportsBrokenRules()
{
    const QByteArray broken
        = messageAnswer("Lagringen ble avvist: en verdi finnes fra f\xF8r, eller "
                        "posten viser til noe som ikke finnes.");
    // User 2 already has USERID UTV, as the last check shows, so this save breaks a uniqueness
    // rule.
    QCOMPARE(ask("<a><c>7</c><g>USERS</g><h>0</h><i>UTV" + QByteArray(17, '\xB9') + "</i>"),
             broken);
    // The line names order 999, which does not exist, so the reference rule refuses it.
    QCOMPARE(ask("<a><c>7</c><g>ORDELIN</g><h>0</h><i>\xB9"
                 "999"
                 + QByteArray(11, '\xB9') + "</i>"),
             broken);
    // The connection is still good afterwards.
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9USERID\xB9"
                 "2</e>"),
             QByteArray("<1><3>UTV</3></1>!+!+!+"));
}

void tst_ServerPostgres::servesEachCompanyInItsOwnSchema()
{
    // The first server must stop before the second opens the same database.
    QCOMPARE(m_server->stop(), 0);
    // The clock of the first server: a login unused longer than the idle time has ended.
    m_server = std::make_unique<ServerProcess>(
        m_database
        + QStringList{"--company", "2000", "--admin", "BOSS:pw2000", "--fixed-time",
                      "20240517123456"});
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    Login boss("2000", "BOSS", "PW2000");
    // Company 2000 starts empty in its own schema, so its DRIVCHG reads 0; the next ask(), still
    // sent with the company 1000 ADM tail, must still find the 12.5 stored by keepsSettings.
    QVERIFY(logIn(*m_server, boss));
    QCOMPARE(m_server->ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>" + boss.tail()),
             QByteArray("<1><3>0</3></1>!+!+!+"));
    // Company 1000 is found in its schema without being named, with its data and logins.
    QCOMPARE(ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>"),
             QByteArray("<1><3>12.5</3></1>!+!+!+"));
}

QTEST_GUILESS_MAIN(tst_ServerPostgres)
#include "tst_ServerPostgres.moc"
