// Login throttling as a client meets it over the network: after five wrong passwords even the
// right one is refused for a while, in exactly the bytes of a wrong password, and the log says
// why.
#include "ServerProcess.h"

#include <QTest>

namespace {

const QByteArray Rejected = "<1><2>F\xB9\xB9"
                            "0\xB9\xB9\xB9"
                            "0</2><4>Feil firma ID, bruker ID eller passord.</4></1>!+!+!+";

} // namespace

class tst_ServerLoginThrottle : public QObject
{
    Q_OBJECT

private slots:
    void refusesTheRightPasswordAfterFiveWrongOnes();
    void countsEachClientBehindATrustedBalancer_data();
    void countsEachClientBehindATrustedBalancer();
};

void tst_ServerLoginThrottle::refusesTheRightPasswordAfterFiveWrongOnes()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(server.ask("<a><c>1</c>" + Login("1000", "ADM", "WRONG").tail()), Rejected);
    QCOMPARE(server.ask("<a><c>1</c>" + Login("1000", "ADM", "ADM").tail()), Rejected);
    QVERIFY2(server.log().contains("1000 ADM 1 login "), server.log().constData());
    QVERIFY(server.log().contains(" ms -- Feil firma ID, bruker ID eller passord. (too many failed "
                                  "logins, no password check)"));
}

void tst_ServerLoginThrottle::countsEachClientBehindATrustedBalancer_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("othersLogIn");
    QTest::newRow("balancer trusted") << QStringList{"--trusted-proxy", "127.0.0.1"} << true;
    QTest::newRow("balancer in a trusted network")
        << QStringList{"--trusted-proxy", "127.0.0.0/8"} << true;
    // Anyone may send the header: from a sender not named it changes nothing.
    QTest::newRow("header from an untrusted sender") << QStringList() << false;
    QTest::newRow("another address trusted") << QStringList{"--trusted-proxy", "10.0.0.1"} << false;
}

// Behind a balancer every request comes from the balancer's address. Five wrong passwords
// from one order taker's machine must hold back that machine, not every other one.
void tst_ServerLoginThrottle::countsEachClientBehindATrustedBalancer()
{
    QFETCH(QStringList, options);
    QFETCH(bool, othersLogIn);
    ServerProcess server(ServerProcess::demoArguments() + options);
    QVERIFY2(server.start(), qPrintable(server.error()));
    const auto logIn = [&](const QByteArray &from, const Login &login) {
        const QByteArray response = server.exchange(
            "GET /brx001.php?p=<a><c>1</c>" + login.tail()
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: " + from + "\r\n\r\n");
        return response.mid(response.indexOf("\r\n\r\n") + 4);
    };
    // Wrong passwords of several users, so that no one user's count is what holds back.
    for (const QByteArray user : {"ORD", "ADM", "ORD", "ADM", "ORD"})
        QCOMPARE(logIn("203.0.113.7", Login("1000", user, "WRONG")), Rejected);
    // Asked at once after the fifth failure, before the first delay is over.
    if (othersLogIn) {
        QCOMPARE(logIn("203.0.113.7", Login("1000", "ORD", "ORD")), Rejected);
        QVERIFY(logIn("203.0.113.8", Login("1000", "ADM", "ADM")).startsWith("<1><2>T\xB9"));
    } else {
        QCOMPARE(logIn("203.0.113.8", Login("1000", "ADM", "ADM")), Rejected);
    }
}

QTEST_GUILESS_MAIN(tst_ServerLoginThrottle)
#include "tst_ServerLoginThrottle.moc"
