// Logins: the login exchange, requests that do not carry a live login, the access level each
// command needs, the user status list, logging out, and the log that never shows a password.
// Built a second time to run on PostgreSQL (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QByteArray NotLoggedIn
    = "<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+";
const QByteArray NoAccess = messageAnswer("Du har ikke tilgang til dette !");
const QByteArray Rejected = "<1><2>F\xB9\xB9"
                            "0\xB9\xB9\xB9"
                            "0</2><4>Feil firma ID, bruker ID eller passord.</4></1>!+!+!+";

} // namespace

class tst_ServerSessions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void acceptsLogin_data();
    void acceptsLogin();
    void rejectsLogin_data();
    void rejectsLogin();
    void recordsTheLoginOnTheUser();
    void refusesRequestWithoutLiveLogin_data();
    void refusesRequestWithoutLiveLogin();
    void refusesUnknownKindAndCommand_data();
    void refusesUnknownKindAndCommand();
    void guardsCommandsByAccessLevel_data();
    void guardsCommandsByAccessLevel();
    void listsUserStatusUnderTheHeading();
    void logoutEndsOnlyThatLogin();
    void passwordChangeEndsTheUsersOtherLogins();
    void renamedUserKeepsTheLogin();
    void neverLogsPasswords();

private:
    QByteArray ask(const Login &login, const QByteArray &request)
    {
        return m_server.ask(request + login.tail());
    }

    // A new server on a database of its own, for the cases that change users.
    QStringList freshServer() { return m_store.serverArguments(ServerProcess::demoArguments()); }

    ServerStore m_store{OnPostgres};
    ServerProcess m_server{freshServer()};
    Login m_adm{"1000", "ADM", "ADM"};
    Login m_utv{"1000", "UTV", "UTV"};
    Login m_ord{"1000", "ORD", "ORD"};
};

void tst_ServerSessions::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_adm));
    QVERIFY(logIn(m_server, m_utv));
    QVERIFY(logIn(m_server, m_ord));
}

void tst_ServerSessions::acceptsLogin_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("row"); // with REF where the login reference goes
    QTest::newRow("administrator") << QByteArray("ADM") << QByteArray("ADM")
                                   << QByteArray("T\xB9KARI NORDMANN\xB9"
                                                 "1\xB9"
                                                 "Administrator\xB9REF\xB9"
                                                 "2");
    QTest::newRow("extended, password in small letters") << QByteArray("UTV") << QByteArray("utv")
                                                         << QByteArray("T\xB9OLA HANSEN\xB9"
                                                                       "2\xB9Utvidet\xB9REF\xB9"
                                                                       "1");
    QTest::newRow("order taker, user ID in small letters")
        << QByteArray("ord") << QByteArray("Ord")
        << QByteArray("T\xB9LISE BERG\xB9"
                      "3\xB9Ordremottaker\xB9REF\xB9"
                      "0");
}

void tst_ServerSessions::acceptsLogin()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, row);
    const QByteArray body = m_server.ask("<a><c>1</c>" + Login("1000", user, password).tail());
    const QRegularExpression ref(QStringLiteral("\\xB9([0-9a-f]{32})\\xB9"));
    const QRegularExpressionMatch match = ref.match(QString::fromLatin1(body));
    QVERIFY2(match.hasMatch(), body.constData());
    QCOMPARE(body, "<1><2>" + row.replace("REF", match.captured(1).toLatin1()) + "</2></1>!+!+!+");
}

void tst_ServerSessions::rejectsLogin_data()
{
    QTest::addColumn<QByteArray>("company");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("wrong password") << QByteArray("1000") << QByteArray("ADM") << QByteArray("UTV");
    QTest::newRow("empty password") << QByteArray("1000") << QByteArray("ADM") << QByteArray();
    QTest::newRow("unknown user") << QByteArray("1000") << QByteArray("XYZ") << QByteArray("XYZ");
    QTest::newRow("company not served")
        << QByteArray("2000") << QByteArray("ADM") << QByteArray("ADM");
    QTest::newRow("company ID that is no number")
        << QByteArray("../1000") << QByteArray("ADM") << QByteArray("ADM");
    QTest::newRow("SQL in the user ID")
        << QByteArray("1000") << QByteArray("ADM'+OR+'1'='1") << QByteArray("x");
}

void tst_ServerSessions::rejectsLogin()
{
    QFETCH(QByteArray, company);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QCOMPARE(m_server.ask("<a><c>1</c>" + Login(company, user, password).tail()), Rejected);
}

void tst_ServerSessions::recordsTheLoginOnTheUser()
{
    Login utv("1000", "UTV", "UTV");
    QVERIFY(logIn(m_server, utv));
    // SESSIONID, INDAT, INTIM, OUTDAT, OUTTIM, LASTCONTVER, LASTCONTDAT, LASTCONTTIM
    QCOMPARE(ask(m_adm, "<a><c>6</c><g>USERS</g><h>2</h><i></i>"),
             "<1><5>2\xB9UTV\xB9OLA HANSEN\xB9KIRKEVEIEN 40\xB9OSLO\xB9\xB9\xB9"
             "92233445\xB9"
             "********\xB9"
                 + utv.ref
                 + "\xB9"
                   "20240517\xB9"
                   "12:34:56\xB9\xB9\xB9"
                   "1.07A\xB9"
                   "20240517\xB9"
                   "12:34:56\xB9"
                   "1\xB9</5></1>!+!+!+");
}

void tst_ServerSessions::refusesRequestWithoutLiveLogin_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("unknown login reference") << 0;
    QTest::newRow("no login reference") << 1;
    QTest::newRow("wrong password") << 2;
    QTest::newRow("another user's number") << 3;
    QTest::newRow("another user ID") << 4;
    QTest::newRow("company not served") << 5;
    QTest::newRow("user number that is no number") << 6;
    QTest::newRow("login request kind never reached") << 7;
}

void tst_ServerSessions::refusesRequestWithoutLiveLogin()
{
    QFETCH(int, change);
    Login login = m_ord;
    switch (change) {
    case 0:
        login.ref = "0123456789abcdef0123456789abcdef";
        break;
    case 1:
        login.ref.clear();
        break;
    case 2:
        login.password = "ADM";
        break;
    case 3:
        login.userNo = m_adm.userNo;
        break;
    case 4:
        login.user = "ADM";
        break;
    case 5:
        login.company = "2000";
        break;
    case 6:
        login.userNo = "3x";
        break;
    case 7:
        login = Login("1000", "ORD", "ORD");
        break;
    }
    QCOMPARE(ask(login, "<a><c>5</c><d>GETDBDATSTR</d>"), NotLoggedIn);
    // Also for a command that does not exist: nothing is told before the login is checked.
    QCOMPARE(ask(login, "<a><c>5</c><d>NOSUCH</d>"), NotLoggedIn);
}

void tst_ServerSessions::refusesUnknownKindAndCommand_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("kind 9") << QByteArray("<a><c>9</c><d>GETDBDATSTR</d>")
                            << messageAnswer("Ukjent foresp\xF8rselstype: 9");
    QTest::newRow("kind that is no number") << QByteArray("<a><c>x</c><d>GETDBDATSTR</d>")
                                            << messageAnswer("Ukjent foresp\xF8rselstype: x");
    QTest::newRow("unknown command")
        << QByteArray("<a><c>5</c><d>NOSUCH</d>") << messageAnswer("Ukjent kommando: NOSUCH");
    QTest::newRow("command with tags in its name")
        << QByteArray("<a><c>5</c><d></4><6>1</6></d>")
        << messageAnswer("Ukjent kommando: ?/4??6?1?/6?");
    QTest::newRow("kind 5 without command")
        << QByteArray("<a><c>5</c>") << messageAnswer("Foresp\xF8rselen mangler kommando.");
    QTest::newRow("command of another kind")
        << QByteArray("<a><c>2</c><d>GETSYSSTR</d><e>COMP_TEL</e>")
        << messageAnswer("Kommandoen GETSYSSTR kan ikke brukes med foresp\xF8rselstype 2.");
    QTest::newRow("command word in lower case") << QByteArray("<a><c>5</c><d>getdbdatstr</d>")
                                                << messageAnswer("Ukjent kommando: getdbdatstr");
}

void tst_ServerSessions::refusesUnknownKindAndCommand()
{
    QFETCH(QByteArray, request);
    QTEST(ask(m_adm, request), "expected");
}

void tst_ServerSessions::guardsCommandsByAccessLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("lowest"); // the lowest level allowed
    QTest::newRow("read a setting")
        << 0 << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>COMP_TEL</e>") << 0;
    QTest::newRow("write a setting, order taker")
        << 0
        << QByteArray("<a><c>5</c><d>PUTSYSSTR</d><e>COMP_TEL\xB9"
                      "1</e>")
        << 1;
    QTest::newRow("write a setting, extended")
        << 1
        << QByteArray("<a><c>5</c><d>PUTSYSDBL</d><e>DRIVCHG\xB9"
                      "49</e>")
        << 1;
    QTest::newRow("fetch a customer")
        << 0 << QByteArray("<a><c>6</c><g>CUST</g><h>1</h><i></i>") << 0;
    QTest::newRow("save a customer")
        << 0 << QByteArray("<a><c>7</c><g>CUST</g><h>1</h><i>" + QByteArray(54, '\xB9') + "</i>")
        << 0;
    QTest::newRow("save a driver, order taker")
        << 0 << QByteArray("<a><c>7</c><g>DRIV</g><h>1</h><i>" + QByteArray(8, '\xB9') + "</i>")
        << 1;
    QTest::newRow("save a driver, extended")
        << 1 << QByteArray("<a><c>7</c><g>DRIV</g><h>1</h><i>" + QByteArray(8, '\xB9') + "</i>")
        << 1;
    QTest::newRow("fetch a user, extended")
        << 1 << QByteArray("<a><c>6</c><g>USERS</g><h>1</h><i></i>") << 2;
    QTest::newRow("fetch a user, administrator")
        << 2 << QByteArray("<a><c>6</c><g>USERS</g><h>1</h><i></i>") << 2;
    QTest::newRow("read a user ID, order taker")
        << 0
        << QByteArray("<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9USERID\xB9"
                      "1</e>")
        << 0;
    QTest::newRow("read a user's telephone, extended")
        << 1
        << QByteArray("<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9HOMETEL\xB9"
                      "1</e>")
        << 2;
    QTest::newRow("delete a street, order taker")
        << 0
        << QByteArray("<a><c>5</c><d>DELETERECORD</d><e>STREET\xB9"
                      "999</e>")
        << 1;
    QTest::newRow("delete a street, extended")
        << 1
        << QByteArray("<a><c>5</c><d>DELETERECORD</d><e>STREET\xB9"
                      "999</e>")
        << 1;
    QTest::newRow("delete a user, extended")
        << 1
        << QByteArray("<a><c>5</c><d>DELETERECORD</d><e>USERS\xB9"
                      "999</e>")
        << 2;
    QTest::newRow("user status, order taker")
        << 0 << QByteArray("<a><c>2</c><d>USERSTATUS</d>") << 0;
}

void tst_ServerSessions::guardsCommandsByAccessLevel()
{
    QFETCH(int, level);
    QFETCH(QByteArray, request);
    QFETCH(int, lowest);
    const Login &login = level == 0 ? m_ord : level == 1 ? m_utv : m_adm;
    const QByteArray body = ask(login, request);
    if (level < lowest)
        QCOMPARE(body, NoAccess);
    else
        QVERIFY2(!body.contains("<4>"), body.constData());
}

void tst_ServerSessions::listsUserStatusUnderTheHeading()
{
    ServerProcess server(freshServer());
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    Login ord("1000", "ORD", "ORD");
    QVERIFY(logIn(server, adm));
    QVERIFY(logIn(server, ord));
    QCOMPARE(server.ask("<a><c>5</c><d>LOGOUT</d>" + ord.tail()), QByteArray("<1></1>!+!+!+"));

    const QByteArray body = server.ask("<a><c>2</c><d>USERSTATUS</d>" + adm.tail());
    const QByteArray admLine
        = "ADM  KARI NORDMANN                   1.07A     12:34:56            12:34:56";
    const QByteArray ordLine
        = "ORD  LISE BERG                       1.07A     12:34:56  12:34:56  12:34:56";
    QCOMPARE(body, "<1><2>1\xB9" + admLine + "</2><2>3\xB9" + ordLine + "</2></1>!+!+!+");

    // Every value starts where its caption does in the client's heading.
    const QByteArray heading
        = "ID   Navn                            Versjon   Inn       Ut        Siste";
    for (const char *caption : {"Navn", "Versjon", "Inn", "Ut", "Siste"}) {
        const qsizetype column = heading.indexOf(caption);
        QVERIFY(ordLine.at(column) != ' ' && ordLine.at(column - 1) == ' ');
    }
}

void tst_ServerSessions::logoutEndsOnlyThatLogin()
{
    Login first("1000", "ORD", "ORD");
    Login second("1000", "ORD", "ORD");
    QVERIFY(logIn(m_server, first));
    QVERIFY(logIn(m_server, second));
    QCOMPARE(ask(first, "<a><c>5</c><d>LOGOUT</d>"), QByteArray("<1></1>!+!+!+"));
    QCOMPARE(ask(first, "<a><c>5</c><d>GETDBDATSTR</d>"), NotLoggedIn);
    QCOMPARE(ask(second, "<a><c>5</c><d>GETDBDATSTR</d>"),
             QByteArray("<1><3>20240517</3></1>!+!+!+"));
}

void tst_ServerSessions::passwordChangeEndsTheUsersOtherLogins()
{
    ServerProcess server(freshServer());
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    Login admElsewhere("1000", "ADM", "ADM");
    Login ord("1000", "ORD", "ORD");
    QVERIFY(logIn(server, adm));
    QVERIFY(logIn(server, admElsewhere));
    QVERIFY(logIn(server, ord));
    const QByteArray date = "<a><c>5</c><d>GETDBDATSTR</d>";
    const auto setPassword = [&](const QByteArray &key, const QByteArray &password) {
        // PASSWORD is the eighth value of a USERS record text.
        return server.ask("<a><c>7</c><g>USERS</g><h>" + key + "</h><i>" + QByteArray(7, '\xB9')
                          + password + QByteArray(10, '\xB9') + "</i>" + adm.tail());
    };
    QCOMPARE(setPassword("3", "NYTT"), QByteArray("<1></1>!+!+!+"));
    QCOMPARE(server.ask(date + ord.tail()), NotLoggedIn);
    QCOMPARE(setPassword("1", "ADMIN2"), QByteArray("<1></1>!+!+!+"));
    QCOMPARE(server.ask(date + adm.tail()), QByteArray("<1><3>20240517</3></1>!+!+!+"));
    QCOMPARE(server.ask(date + admElsewhere.tail()), NotLoggedIn);
    // The new passwords let the users in, in any letter case; the old ones do not.
    Login ordNew("1000", "ORD", "nytt");
    QVERIFY(logIn(server, ordNew));
    QVERIFY(!logIn(server, ord));
}

void tst_ServerSessions::renamedUserKeepsTheLogin()
{
    ServerProcess server(freshServer());
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    Login ord("1000", "ORD", "ORD");
    QVERIFY(logIn(server, adm));
    QVERIFY(logIn(server, ord));
    const QByteArray date = "<a><c>5</c><d>GETDBDATSTR</d>";
    const QByteArray today = "<1><3>20240517</3></1>!+!+!+";
    const auto rename = [&](const QByteArray &key, const QByteArray &userId) {
        // USERID is the first value of a USERS record text.
        return server.ask("<a><c>7</c><g>USERS</g><h>" + key + "</h><i>" + userId
                          + QByteArray(17, '\xB9') + "</i>" + adm.tail());
    };
    // The administrator renames himself: the same login goes on under the new user ID, which
    // is stored in capitals; the old one is refused.
    QCOMPARE(rename("1", "sjef"), QByteArray("<1></1>!+!+!+"));
    Login renamed = adm;
    renamed.user = "SJEF";
    QCOMPARE(server.ask(date + renamed.tail()), today);
    QCOMPARE(server.ask("<a><c>6</c><g>USERS</g><h>1</h><i></i>" + renamed.tail()).left(17),
             QByteArray("<1><5>1\xB9SJEF\xB9KARI"));
    QCOMPARE(server.ask(date + adm.tail()), NotLoggedIn);
    // Another user renamed by him: that login must be started again under the new ID.
    QCOMPARE(server.ask("<a><c>7</c><g>USERS</g><h>3</h><i>LB" + QByteArray(17, '\xB9') + "</i>"
                        + renamed.tail()),
             QByteArray("<1></1>!+!+!+"));
    QCOMPARE(server.ask(date + ord.tail()), NotLoggedIn);
    Login lb("1000", "LB", "ORD");
    QVERIFY(logIn(server, lb));
    QCOMPARE(server.ask(date + lb.tail()), today);
}

void tst_ServerSessions::neverLogsPasswords()
{
    ServerProcess server(freshServer());
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm("1000", "ADM", "ADM");
    QVERIFY(logIn(server, adm));
    // A new user with its own password, who logs in and works; then a wrong login.
    const QByteArray body = server.ask("<a><c>7</c><g>USERS</g><h>0</h><i>NEW\xB9NY+BRUKER\xB9"
                                       + QByteArray(5, '\xB9') + "Zebra-Pw7\xB9"
                                       + QByteArray(8, '\xB9') + "0\xB9</i>" + adm.tail());
    QVERIFY2(body.startsWith("<1><2>4</2>"), body.constData());
    Login user("1000", "NEW", "zebra-pw7");
    QVERIFY(logIn(server, user));
    server.ask("<a><c>5</c><d>GETSYSSTR</d><e>COMP_TEL</e>" + user.tail());
    server.ask("<a><c>5</c><d>NOSUCH</d>" + user.tail());
    Login wrong("1000", "ADM", "Quokka-Pw9");
    QVERIFY(!logIn(server, wrong));

    const QByteArray log = server.log().toUpper();
    QVERIFY(log.contains("1000 NEW 5 GETSYSSTR"));
    QVERIFY(log.contains("1000 ADM 7 USERS 0"));
    QVERIFY(!log.contains("ZEBRA-PW7"));
    QVERIFY(!log.contains("QUOKKA-PW9"));
}

QTEST_GUILESS_MAIN(tst_ServerSessions)
#include "tst_ServerSessions.moc"
