// Logins through the dispatcher as a worker answers them, against the demo company in a
// temporary SQLite database: the password check runs on the hashing pool and the answer comes
// from the event loop, ordinary requests are answered meanwhile, throttled attempts are refused
// without a check in the words of a wrong password, and a success clears the count. The
// throttle's clock is the test's; refusals are not held back.
#include "commands/Dispatcher.h"
#include "commands/LoginGuard.h"
#include "startup/Options.h"
#include "startup/Preparation.h"
#include "store/Companies.h"
#include "wiring/StandardCommands.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace brxserver;

namespace {

const QString Rejected = QStringLiteral("<1><2>F\u00B9\u00B9"
                                        "0\u00B9\u00B9\u00B9"
                                        "0</2><4>Feil firma ID, bruker ID eller passord.</4></1>");

QString loginRequest(const QString &user, const QString &password)
{
    return u"<a><c>1</c><k>1000</k><l>" + user + u"</l><m>" + password
           + u"</m><o>C</o><p>1.07A</p><q></q><r>0</r></a>";
}

} // namespace

class tst_LoginGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answersALoginFromTheEventLoop();
    void answersOtherRequestsWhileALoginIsChecked();
    void refusesWithoutACheckAfterFiveFailures_data();
    void refusesWithoutACheckAfterFiveFailures();
    void successClearsTheFailures();
    void letsTheUserInAgainAfterTheDelay();
    void skipsTheCheckOfALoginWhoseClientLeft();
    void dropsTheAnswerWhenTheDispatcherGoes();

private:
    // Sends the request and waits in the event loop for its answer.
    QString ask(const QString &request, const QString &address = QStringLiteral("10.0.0.1"));
    QString logIn(const QString &user, const QString &password, const QString &address);

    QTemporaryDir m_dir;
    ServerOptions m_options;
    QSet<QString> m_companies;
    qint64 m_now = 1'000'000;
    std::unique_ptr<LoginGuard> m_guard;
    std::unique_ptr<ConnectionPool> m_pool;
    std::unique_ptr<Dispatcher> m_dispatcher;
};

void tst_LoginGuard::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("brx.request.info=false"));
    m_options.store.dataDir = m_dir.path();
    m_options.demo = true;
    m_options.demoHistoryDays = 0;
    QString error;
    const std::optional<QSet<QString>> companies = prepareCompanies(m_options, &error);
    QVERIFY2(companies, qPrintable(error));
    m_companies = *companies;
}

void tst_LoginGuard::init()
{
    LoginThrottle::Policy policy;
    policy.maxHoldMs = 0;
    m_guard = std::make_unique<LoginGuard>(
        policy, [this] { return m_now; }, 1);
    m_pool = std::make_unique<ConnectionPool>(m_options.store, m_companies);
    m_dispatcher = std::make_unique<Dispatcher>(*m_pool, standardCommands(), m_guard.get());
}

void tst_LoginGuard::cleanup()
{
    m_dispatcher.reset();
    m_pool.reset();
    m_guard.reset();
}

QString tst_LoginGuard::ask(const QString &request, const QString &address)
{
    QString answer;
    bool answered = false;
    m_dispatcher->answer(request, address, [&](const QString &body) {
        answer = body;
        answered = true;
    });
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    }();
    return answer;
}

// The row of a login let in, "T" and the user's name; else the whole answer.
QString tst_LoginGuard::logIn(const QString &user, const QString &password, const QString &address)
{
    const QString answer = ask(loginRequest(user, password), address);
    const QRegularExpressionMatch row
        = QRegularExpression(QStringLiteral("^<1><2>(T\u00B9[^\u00B9]*)")).match(answer);
    return row.hasMatch() ? row.captured(1) : answer;
}

void tst_LoginGuard::answersALoginFromTheEventLoop()
{
    bool answered = false;
    m_dispatcher->answer(loginRequest(QStringLiteral("ADM"), QStringLiteral("ADM")),
                         QStringLiteral("10.0.0.1"),
                         [&](const QString &) { answered = true; });
    QVERIFY(!answered);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    QCOMPARE(m_guard->hashing.checksMade(), 1);
}

// While a login waits for its check, a logged-in user's request is answered at once, and the
// login's later requests need no check of their own.
void tst_LoginGuard::answersOtherRequestsWhileALoginIsChecked()
{
    const QString answer = ask(loginRequest(QStringLiteral("ADM"), QStringLiteral("ADM")));
    const QStringList row = answer.mid(6, answer.indexOf(u"</2>") - 6).split(QChar(0xB9));
    QCOMPARE(row.value(0), u"T");
    const QString tail = QStringLiteral("<k>1000</k><l>ADM</l><m>ADM</m><o>C</o><p>1.07A</p><q>")
                         + row.value(4) + u"</q><r>" + row.value(2) + u"</r></a>";
    bool loginAnswered = false;
    m_dispatcher->answer(loginRequest(QStringLiteral("UTV"), QStringLiteral("UTV")),
                         QStringLiteral("10.0.0.2"),
                         [&](const QString &) { loginAnswered = true; });
    QString dateAnswer;
    m_dispatcher->answer(u"<a><c>5</c><d>GETDBDATSTR</d>" + tail,
                         QStringLiteral("10.0.0.1"),
                         [&](const QString &body) { dateAnswer = body; });
    QVERIFY(!loginAnswered);
    QVERIFY2(dateAnswer.startsWith(u"<1><3>"), qPrintable(dateAnswer));
    QTRY_VERIFY_WITH_TIMEOUT(loginAnswered, 20000);
    QCOMPARE(m_guard->hashing.checksMade(), 2);
}

// Five wrong passwords for one user, or from one address; then even the right password of
// another user or from another address is refused, in the same words, without a check.
void tst_LoginGuard::refusesWithoutACheckAfterFiveFailures_data()
{
    QTest::addColumn<QStringList>("users");     // of the five failures, in turn
    QTest::addColumn<QStringList>("addresses"); // of the five failures, in turn
    QTest::addColumn<QString>("user");          // of the refused right password
    QTest::addColumn<QString>("address");
    QTest::newRow("one user") << QStringList{QStringLiteral("ADM")}
                              << QStringList{QStringLiteral("10.0.0.1"),
                                             QStringLiteral("10.0.0.2"),
                                             QStringLiteral("10.0.0.3")}
                              << QStringLiteral("ADM") << QStringLiteral("10.0.0.9");
    QTest::newRow("one address") << QStringList{QStringLiteral("ADM"),
                                                QStringLiteral("XYZ"),
                                                QStringLiteral("ORD")}
                                 << QStringList{QStringLiteral("10.0.0.1")} << QStringLiteral("UTV")
                                 << QStringLiteral("10.0.0.1");
}

void tst_LoginGuard::refusesWithoutACheckAfterFiveFailures()
{
    QFETCH(QStringList, users);
    QFETCH(QStringList, addresses);
    QFETCH(QString, user);
    QFETCH(QString, address);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(ask(loginRequest(users[i % users.size()], QStringLiteral("WRONG")),
                     addresses[i % addresses.size()]),
                 Rejected);
    }
    QCOMPARE(m_guard->hashing.checksMade(), 5);
    QCOMPARE(ask(loginRequest(user, user), address), Rejected);
    QCOMPARE(m_guard->hashing.checksMade(), 5);
    // Others are let in.
    QCOMPARE(logIn(QStringLiteral("ORD"), QStringLiteral("ORD"), QStringLiteral("10.0.0.8")),
             u"T\u00B9LISE BERG");
}

void tst_LoginGuard::successClearsTheFailures()
{
    const QString address = QStringLiteral("10.0.0.1");
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ask(loginRequest(QStringLiteral("ADM"), QStringLiteral("WRONG")), address),
                 Rejected);
    QCOMPARE(logIn(QStringLiteral("ADM"), QStringLiteral("ADM"), address), u"T\u00B9KARI NORDMANN");
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ask(loginRequest(QStringLiteral("ADM"), QStringLiteral("WRONG")), address),
                 Rejected);
    QCOMPARE(logIn(QStringLiteral("ADM"), QStringLiteral("ADM"), address), u"T\u00B9KARI NORDMANN");
    QCOMPARE(m_guard->hashing.checksMade(), 10);
}

// The real user is never locked out for good: after the delay one attempt is checked again.
void tst_LoginGuard::letsTheUserInAgainAfterTheDelay()
{
    const QString address = QStringLiteral("10.0.0.1");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(ask(loginRequest(QStringLiteral("ADM"), QStringLiteral("WRONG")), address),
                 Rejected);
    QCOMPARE(ask(loginRequest(QStringLiteral("ADM"), QStringLiteral("ADM")), address), Rejected);
    m_now += 1000;
    QCOMPARE(logIn(QStringLiteral("ADM"), QStringLiteral("ADM"), address), u"T\u00B9KARI NORDMANN");
    QCOMPARE(m_guard->hashing.checksMade(), 6);
    QCOMPARE(m_guard->throttle.size(), 0);
}

// A storm of logins whose clients gave up must not hold up the next ones: a login whose
// connection ended before its turn on the pool is not checked, answered or counted.
void tst_LoginGuard::skipsTheCheckOfALoginWhoseClientLeft()
{
    const auto gone = std::make_shared<std::atomic<bool>>(true);
    bool answered = false;
    for (int i = 0; i < 6; ++i) {
        m_dispatcher->answer(
            loginRequest(QStringLiteral("ADM"), QStringLiteral("WRONG")),
            QStringLiteral("10.0.0.1"),
            [&](const QString &) { answered = true; },
            gone);
    }
    // One thread checks in turn: when the next login is answered, the others' turns are over.
    QCOMPARE(logIn(QStringLiteral("ADM"), QStringLiteral("ADM"), QStringLiteral("10.0.0.1")),
             u"T\u00B9KARI NORDMANN");
    QVERIFY(!answered);
    QCOMPARE(m_guard->hashing.checksMade(), 1);
}

void tst_LoginGuard::dropsTheAnswerWhenTheDispatcherGoes()
{
    bool answered = false;
    m_dispatcher->answer(loginRequest(QStringLiteral("ADM"), QStringLiteral("ADM")),
                         QStringLiteral("10.0.0.1"),
                         [&](const QString &) { answered = true; });
    m_dispatcher.reset();
    // The pool finishes the check; its outcome finds nobody.
    m_guard.reset();
    QCoreApplication::processEvents();
    QVERIFY(!answered);
}

QTEST_GUILESS_MAIN(tst_LoginGuard)
#include "tst_LoginGuard.moc"
