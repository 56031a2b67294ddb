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

QTEST_GUILESS_MAIN(tst_ServerLoginThrottle)
#include "tst_ServerLoginThrottle.moc"
