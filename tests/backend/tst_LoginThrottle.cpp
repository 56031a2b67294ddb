// The throttle of failed logins on its own, with a clock the test moves: free failures, the
// spaced-out attempts after them and their growing delay, per user and per address, the reset
// on success and the forgetting after the window.
#include "commands/LoginThrottle.h"

#include <QTest>

using namespace brxserver;

namespace {

const QString Ada = LoginThrottle::userKey(QStringLiteral("1000"), QStringLiteral("ADA"));
const QString Bob = LoginThrottle::userKey(QStringLiteral("1000"), QStringLiteral("BOB"));
const QString Here = LoginThrottle::addressKey(QStringLiteral("10.0.0.1"));
const QString There = LoginThrottle::addressKey(QStringLiteral("10.0.0.2"));

} // namespace

class tst_LoginThrottle : public QObject
{
    Q_OBJECT

private slots:
    void admitsTheFreeFailuresThenRefuses_data();
    void admitsTheFreeFailuresThenRefuses();
    void spacesAttemptsByAGrowingCappedDelay();
    void letsOneAttemptThroughPerDelay();
    void holdsTheRefusalUntilTheDelayEndsAtMost();
    void successClearsTheCount();
    void forgetsFailuresAfterTheWindow_data();
    void forgetsFailuresAfterTheWindow();
    void keysAreCaseAndSpaceBlindForUsers();

private:
    qint64 m_now = 1'000'000;
    LoginThrottle throttle()
    {
        return LoginThrottle({}, [this] { return m_now; });
    }
};

// Five failures by one key, each with the other key varying; then an attempt that shares only
// that key is refused, and one that shares neither goes through.
void tst_LoginThrottle::admitsTheFreeFailuresThenRefuses_data()
{
    QTest::addColumn<QStringList>("failing"); // the keys of the five failures, %1 the attempt
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("admitted");
    QTest::newRow("one user from many addresses")
        << QStringList{Ada, LoginThrottle::addressKey(QStringLiteral("10.0.1.%1"))}
        << QStringList{Ada, There} << QStringList{Bob, There};
    QTest::newRow("many users from one address")
        << QStringList{LoginThrottle::userKey(QStringLiteral("1000"), QStringLiteral("U%1")), Here}
        << QStringList{Bob, Here} << QStringList{Bob, There};
}

void tst_LoginThrottle::admitsTheFreeFailuresThenRefuses()
{
    QFETCH(QStringList, failing);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, admitted);
    LoginThrottle t = throttle();
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i);
        const QStringList keys{QString(failing[0]).replace(QStringLiteral("%1"), n),
                               QString(failing[1]).replace(QStringLiteral("%1"), n)};
        QVERIFY2(t.admit(keys), qPrintable(QString::number(i)));
        t.failed(keys);
    }
    QVERIFY(!t.admit(refused));
    QVERIFY(t.admit(admitted));
}

void tst_LoginThrottle::spacesAttemptsByAGrowingCappedDelay()
{
    LoginThrottle t = throttle();
    const QStringList keys{Ada, Here};
    for (int i = 0; i < 5; ++i)
        t.failed(keys);
    // The delay after each failure: 1 s after the fifth, doubling, never above 30 s.
    for (const qint64 delay : {1000, 2000, 4000, 8000, 16000, 30000, 30000}) {
        m_now += delay - 1;
        QVERIFY2(!t.admit(keys), qPrintable(QString::number(delay)));
        m_now += 1;
        QVERIFY2(t.admit(keys), qPrintable(QString::number(delay)));
        t.failed(keys);
    }
}

// While the one attempt let through is being checked, the others are refused.
void tst_LoginThrottle::letsOneAttemptThroughPerDelay()
{
    LoginThrottle t = throttle();
    const QStringList keys{Ada, Here};
    for (int i = 0; i < 5; ++i)
        t.failed(keys);
    m_now += 1000;
    QVERIFY(t.admit(keys));
    QVERIFY(!t.admit(keys));
    QVERIFY(!t.admit({Ada, There}));
    QVERIFY(t.admit({Bob, There}));
}

void tst_LoginThrottle::holdsTheRefusalUntilTheDelayEndsAtMost()
{
    LoginThrottle t = throttle();
    const QStringList keys{Ada, Here};
    for (int i = 0; i < 5; ++i)
        t.failed(keys);
    qint64 hold = -1;
    m_now += 400;
    QVERIFY(!t.admit(keys, &hold));
    QCOMPARE(hold, 600);
    // Far into the spacing, the hold stops at 5 s.
    for (int i = 0; i < 5; ++i) {
        m_now += 30000;
        QVERIFY(t.admit(keys));
        t.failed(keys);
    }
    QVERIFY(!t.admit(keys, &hold));
    QCOMPARE(hold, 5000);
    m_now += 30000;
    QVERIFY(t.admit(keys, &hold));
    QCOMPARE(hold, 0);
}

void tst_LoginThrottle::successClearsTheCount()
{
    LoginThrottle t = throttle();
    const QStringList keys{Ada, Here};
    for (int i = 0; i < 4; ++i)
        t.failed(keys);
    t.succeeded(keys);
    QCOMPARE(t.size(), 0);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(t.admit(keys));
        t.failed(keys);
    }
    QVERIFY(t.admit(keys));
    // After a success past the free failures too.
    t.failed(keys);
    m_now += 1000;
    QVERIFY(t.admit(keys));
    t.succeeded(keys);
    QVERIFY(t.admit(keys));
    QVERIFY(t.admit(keys));
}

void tst_LoginThrottle::forgetsFailuresAfterTheWindow_data()
{
    QTest::addColumn<qint64>("after");
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("just within the window") << qint64(5 * 60000 - 1) << false;
    QTest::newRow("at its end") << qint64(5 * 60000) << true;
}

void tst_LoginThrottle::forgetsFailuresAfterTheWindow()
{
    QFETCH(qint64, after);
    QFETCH(bool, forgotten);
    LoginThrottle t = throttle();
    for (int i = 0; i < 50; ++i)
        t.failed({Ada, LoginThrottle::addressKey(QString::number(i))});
    QCOMPARE(t.size(), 51);
    m_now += after;
    // Past the free failures one attempt at a time goes through; forgotten, all of them do,
    // and the entries are gone.
    QVERIFY(t.admit({Ada, There}));
    QCOMPARE(t.admit({Ada, There}), forgotten);
    QCOMPARE(t.size() == 0, forgotten);
}

void tst_LoginThrottle::keysAreCaseAndSpaceBlindForUsers()
{
    QCOMPARE(LoginThrottle::userKey(QStringLiteral("1000"), QStringLiteral(" ada ")), Ada);
    QVERIFY(LoginThrottle::userKey(QStringLiteral("1001"), QStringLiteral("ADA")) != Ada);
}

QTEST_GUILESS_MAIN(tst_LoginThrottle)
#include "tst_LoginThrottle.moc"
