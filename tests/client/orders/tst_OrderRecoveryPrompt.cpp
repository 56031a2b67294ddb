/*
 * Tests the question asked when order taking opens and an unsent order was left in a recovery
 * file. Each test points gAppPath at a temporary folder, writes or keeps an order there, and opens
 * frmCustSrch with the order purpose as the main menu does. TestSeams scripts the Ja/Nei answers
 * and records the messages and modal windows. frmOrders is registered as a recorder of what the
 * window would receive: RecoveredOrder, SelectedCustKey and whether the order's ".lock" file
 * existed. Files sit beside the order file as ".lock" while held and ".bad" once set aside; an
 * OrderRecoveryKeeper on the same folder stands for another running instance.
 */
#include "ScriptedSeams.h"

#include "core/OrderRecovery.h"
#include "orders/OrderRecoveryPrompt.h"
#include "orders/OrderWindows.h"
#include "orders/frmCustSrch.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// Lets OrderValue be a column type in question_data().
Q_DECLARE_METATYPE(OrderValue)

namespace {

// The question expected for unsentOrder(): its two merchandise lines give the count 2.
const QString kQuestionKari
    = u"Det finnes en bestilling som ikke ble sendt (kunde Kari Nordmann, 2 "
      u"varelinjer). Vil du hente den fram ?"_s;
const QString kDeleteQuestion
    = u"Bestillingen blir slettet og kan ikke hentes fram igjen. Vil du slette den ?"_s;
const QString kUnreadable = u"Bestillingen som ikke ble sendt kunne ikke leses."_s;

// Only the number and key differ between lines; name, quantity, price and sum are the same for all
// of them.
OrderValueLine line(const QString &mercNo, double mercKey)
{
    OrderValueLine l;
    l.MercNo = mercNo;
    l.MercKey = mercKey;
    l.Name = u"Grandiosa"_s;
    l.Qty = 1;
    l.Price = l.Sum = 109;
    return l;
}

// An order of Kari Nordmann with two merchandise lines, a choice line and the entry line.
OrderValue unsentOrder()
{
    OrderValue v;
    // The SendID names the order's file through pathOf().
    v.SendID = NewSendID();
    v.CompanyID = u"3018"_s;
    v.UserID = u"KARI"_s;
    v.UserNo = 4;
    v.OrderCustKey = 7;
    v.CustID = u"22334455"_s;
    v.CustName = u"Kari Nordmann"_s;
    v.DelTel = u"22334455"_s;
    // Two merchandise lines, a choice line ("$1", key -1) and the entry line with no number; only
    // the two merchandise lines are counted in the question.
    v.Lines = {line(u"12"_s, 120), line(u"$1"_s, -1), line(u"14"_s, 140), line({}, 0)};
    // 218 is the two merchandise lines at 109 each.
    v.TotAmt = 218;
    return v;
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written; an empty array then counts as
    // written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The question when order taking opens after a program was killed with an order on screen:
// taken up, deleted or kept; a file that cannot be used reported once and set aside; an order
// another running instance has on screen left alone. Driven through the main menu's way in.
class tst_OrderRecoveryPrompt : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void keptIsOfferedAgain();
    void badFile_data();
    void badFile();
    void otherCompanyOrUser_data();
    void otherCompanyOrUser();
    void onScreenInAnotherInstance();
    void staleLockOfKilledInstance();
    void notForAccountStatement();
    void keepForgetRelease();
    void question_data();
    void question();

private:
    // The order taking opens as F2 of the main menu opens it.
    void openOrderTaking();
    // gAppPath already ends in '/', so the file name is joined straight on.
    QString pathOf(const QString &sendId) const { return gAppPath + OrderRecoveryFileName(sendId); }

    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<QTemporaryDir> m_dir;
    // What the order window had when it opened: the recovered value, the customer and whether
    // the order's lock was there.
    QList<std::optional<OrderValue>> m_windowValues;
    // Each entry is SelectedCustKey at the moment the recorded window opened.
    QList<double> m_windowCustomers;
    QList<bool> m_windowLocked;
};

void tst_OrderRecoveryPrompt::init()
{
    ResetState();
    m_seams = std::make_unique<TestSeams>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The trailing slash is needed because pathOf() joins names without a separator.
    gAppPath = m_dir->path() + u'/';
    gCompanyID = u"3018"_s;
    gUserID = u"KARI"_s;
    m_windowValues.clear();
    m_windowCustomers.clear();
    m_windowLocked.clear();
    RegisterOrderWindows();
    registerWindow(u"frmOrders"_s, [this] {
        m_windowValues << RecoveredOrder;
        m_windowCustomers << SelectedCustKey;
        // The lock is checked at the moment the window opens, so it shows whether the order was
        // held while on screen.
        m_windowLocked << (RecoveredOrder
                           && QFileInfo::exists(pathOf(RecoveredOrder->SendID) + u".lock"_s));
    });
    // The customer search closes at once, so each openOrderTaking() returns right after the
    // prompt.
    m_seams->modal->on(u"frmCustSrch"_s, [](QDialog &d) { d.reject(); });
}

void tst_OrderRecoveryPrompt::cleanup()
{
    m_seams.reset();
    // Releases the orders held here while the temporary folder still exists, before it is removed.
    ReleaseOrders();
    m_dir.reset();
    unregisterAllWindows();
}

void tst_OrderRecoveryPrompt::openOrderTaking()
{
    // The purpose is set only for this one opening and then put back to 0.
    SearchPurpose = frmCustSrch::kOrder;
    QVERIFY(openWindow(u"frmCustSrch"_s));
    SearchPurpose = 0;
    QCOMPARE(m_seams->modal->opened.last(), u"frmCustSrch"_s);
}

void tst_OrderRecoveryPrompt::answers_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("windowOpened");
    QTest::addColumn<bool>("fileKept");
    // Ja takes the order up and keeps the file; Nei leads to the delete question, where Ja deletes
    // the file and Nei keeps it.
    QTest::newRow("Ja") << QList<bool>{true} << QStringList{kQuestionKari} << true << true;
    QTest::newRow("Nei, Ja") << QList<bool>{false, true}
                             << QStringList{kQuestionKari, kDeleteQuestion} << false << false;
    QTest::newRow("Nei, Nei") << QList<bool>{false, false}
                              << QStringList{kQuestionKari, kDeleteQuestion} << false << true;
}

void tst_OrderRecoveryPrompt::answers()
{
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, windowOpened);
    QFETCH(bool, fileKept);
    const OrderValue value = unsentOrder();
    QVERIFY(WriteOrderRecoveryFile(pathOf(value.SendID), value, QDateTime::currentDateTime()));

    m_seams->messages->answers.append(answers);
    openOrderTaking();

    QCOMPARE(m_seams->messages->take(), questions);
    // Ja is the default of the first question, Nei of the second.
    QCOMPARE(m_seams->messages->noWasDefault, (QList<bool>{false, true}.first(questions.size())));
    QCOMPARE(m_windowValues.size(), windowOpened ? 1 : 0);
    if (windowOpened) {
        QVERIFY(m_windowValues.first() == value);
        QCOMPARE(m_windowCustomers.first(), value.OrderCustKey);
        QVERIFY(m_windowLocked.first());
        // The window's read cleared the value, so no later window gets it.
        QVERIFY(!RecoveredOrder); // read once, by that window only
    }
    QCOMPARE(QFileInfo::exists(pathOf(value.SendID)), fileKept);
    // However it went, the order is no longer on screen here.
    QVERIFY(!QFileInfo::exists(pathOf(value.SendID) + u".lock"_s));
    QCOMPARE(m_seams->modal->opened, QStringList{u"frmCustSrch"_s});
}

void tst_OrderRecoveryPrompt::keptIsOfferedAgain()
{
    const OrderValue value = unsentOrder();
    QVERIFY(WriteOrderRecoveryFile(pathOf(value.SendID), value, QDateTime::currentDateTime()));
    // Two answers are used by the first opening (Nei, Nei); the third (Ja) answers the second
    // opening, which opens the window once.
    m_seams->messages->answers << false << false << true;
    openOrderTaking();
    QCOMPARE(m_seams->messages->take(), (QStringList{kQuestionKari, kDeleteQuestion}));
    openOrderTaking();
    QCOMPARE(m_seams->messages->take(), QStringList{kQuestionKari});
    QCOMPARE(m_windowValues.size(), 1);
}

void tst_OrderRecoveryPrompt::badFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not JSON") << u"garbage"_s;
    QTest::newRow("truncated") << u"truncated"_s;
    QTest::newRow("empty file") << u"empty"_s;
    QTest::newRow("newer version") << u"version"_s;
    QTest::newRow("folder in its place") << u"folder"_s;
}

void tst_OrderRecoveryPrompt::badFile()
{
    QFETCH(QString, kind);
    const OrderValue value = unsentOrder();
    const QString path = pathOf(value.SendID);
    const QByteArray good = OrderRecoveryBytes(value, QDateTime::currentDateTime());
    // Each kind spoils the file in one way: the version field raised from 1 to 2, or a folder made
    // where the file should be.
    if (kind == u"garbage")
        QVERIFY(writeAll(path, "\x01\x02 ikke en bestilling"));
    else if (kind == u"truncated")
        QVERIFY(writeAll(path, good.first(good.size() - 10)));
    else if (kind == u"empty")
        QVERIFY(writeAll(path, {}));
    else if (kind == u"version")
        QVERIFY(writeAll(path, QByteArray(good).replace("\"version\":1", "\"version\":2")));
    else
        QVERIFY(QDir(gAppPath).mkdir(OrderRecoveryFileName(value.SendID)));

    openOrderTaking();
    QCOMPARE(m_seams->messages->take(), QStringList{kUnreadable});
    QVERIFY(!QFileInfo::exists(path));
    // The unusable file is renamed with ".bad", not deleted.
    QVERIFY(QFileInfo::exists(path + u".bad"_s));
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
    QVERIFY(m_windowValues.isEmpty());

    // Reported once: the next time nothing is said.
    openOrderTaking();
    QCOMPARE(m_seams->messages->take(), QStringList());
    // The customer search still opens both times, whether or not a message was shown.
    QCOMPARE(m_seams->modal->opened, (QStringList{u"frmCustSrch"_s, u"frmCustSrch"_s}));
}

void tst_OrderRecoveryPrompt::otherCompanyOrUser_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    QTest::newRow("other company") << u"3014"_s << u"KARI"_s;
    QTest::newRow("other user") << u"3018"_s << u"OLA"_s;
}

void tst_OrderRecoveryPrompt::otherCompanyOrUser()
{
    QFETCH(QString, company);
    QFETCH(QString, user);
    OrderValue value = unsentOrder();
    value.CompanyID = company;
    value.UserID = user;
    const QString path = pathOf(value.SendID);
    QVERIFY(WriteOrderRecoveryFile(path, value, QDateTime::currentDateTime()));
    openOrderTaking();
    // A file taken under another company or user is reported as unreadable and set aside like a
    // damaged one.
    QCOMPARE(m_seams->messages->take(), QStringList{kUnreadable});
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(path + u".bad"_s));
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
    QVERIFY(m_windowValues.isEmpty());

    // Set aside: not offered again, not even to the company and user it was taken under.
    gCompanyID = company;
    gUserID = user;
    openOrderTaking();
    QCOMPARE(m_seams->messages->take(), QStringList());
    QVERIFY(m_windowValues.isEmpty());
}

void tst_OrderRecoveryPrompt::onScreenInAnotherInstance()
{
    // Another instance in the same folder has the order on screen.
    OrderRecoveryKeeper other(gAppPath);
    OrderValue value = unsentOrder();
    const QString path = pathOf(value.SendID);
    // The other instance writes the file and holds its lock, so opening order taking here must ask
    // nothing.
    QVERIFY(other.keep(value, QDateTime::currentDateTime()));
    openOrderTaking();
    QCOMPARE(m_seams->messages->take(), QStringList());
    QVERIFY(other.holds(value.SendID));
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(path + u".lock"_s));

    // Its order is untouched, and it goes on keeping and forgetting it.
    value.TotAmt = 1;
    QVERIFY(other.keep(value, QDateTime::currentDateTime()));
    // The file holds the second keep, with TotAmt 1, so the prompt here left it untouched.
    QVERIFY(ReadOrderRecoveryFile(path, gCompanyID, gUserID).value == value);
    other.forget(value.SendID);
    QVERIFY(!QFileInfo::exists(path));
}

void tst_OrderRecoveryPrompt::staleLockOfKilledInstance()
{
    const OrderValue value = unsentOrder();
    const QString path = pathOf(value.SendID);
    QVERIFY(WriteOrderRecoveryFile(path, value, QDateTime::currentDateTime()));
    // The lock a killed instance leaves: a process number no process can have.
    QVERIFY(writeAll(path + u".lock"_s,
                     "2147483647\n" + QCoreApplication::applicationName().toUtf8() + '\n'
                         + QSysInfo::machineHostName().toUtf8() + '\n'));
    // One Ja: the stale lock must not stop the question, and the order is taken up under a lock of
    // this instance.
    m_seams->messages->answers << true;
    openOrderTaking();
    QCOMPARE(m_seams->messages->take(), QStringList{kQuestionKari});
    // value(0) gives an empty optional when no window opened, so the comparison then fails instead
    // of reading past the end.
    QVERIFY(m_windowValues.value(0) == value);
    QVERIFY(m_windowLocked.value(0));
}

void tst_OrderRecoveryPrompt::notForAccountStatement()
{
    const OrderValue value = unsentOrder();
    QVERIFY(WriteOrderRecoveryFile(pathOf(value.SendID), value, QDateTime::currentDateTime()));
    // Opening the search for an account statement asks nothing and leaves the order file in place.
    SearchPurpose = frmCustSrch::kAccountStatement;
    QVERIFY(openWindow(u"frmCustSrch"_s));
    QCOMPARE(m_seams->messages->take(), QStringList());
    QVERIFY(QFileInfo::exists(pathOf(value.SendID)));
}

void tst_OrderRecoveryPrompt::keepForgetRelease()
{
    OrderValue value = unsentOrder();
    const QString path = pathOf(value.SendID);
    QVERIFY(KeepOrder(value));
    const OrderRecoveryRead read = ReadOrderRecoveryFile(path, gCompanyID, gUserID);
    QVERIFY(read.value == value);
    // The time saved is the seams' clock, not the real time.
    QCOMPARE(read.savedAt, m_seams->clock->current);

    // While the order is on screen here another instance cannot take it.
    OrderRecoveryKeeper other(gAppPath);
    // claim() fails while this instance holds the order.
    QVERIFY(!other.claim(value.SendID));
    // Once the window has closed the order may be offered again.
    ReleaseOrders();
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(other.claim(value.SendID));
    other.release(value.SendID);

    // Sent or cancelled: nothing is left.
    QVERIFY(KeepOrder(value));
    // ForgetOrder removes both the file and the lock.
    ForgetOrder(value.SendID);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
}

void tst_OrderRecoveryPrompt::question_data()
{
    QTest::addColumn<OrderValue>("value");
    QTest::addColumn<QString>("text");
    const QString pattern = u"Det finnes en bestilling som ikke ble sendt (kunde %1, %2 "
                            u"varelinjer). Vil du hente den fram ?"_s;
    // Each row changes v further, so every row keeps the changes of the rows above it.
    OrderValue v = unsentOrder();
    QTest::newRow("by name") << v << pattern.arg(u"Kari Nordmann"_s).arg(2);
    // A name of only spaces counts as no name, so the customer ID is shown instead.
    v.CustName = u"  "_s;
    QTest::newRow("no name: by ID") << v << pattern.arg(u"22334455"_s).arg(2);
    v.CustID.clear();
    v.DelTel = u"99887766"_s;
    QTest::newRow("no ID: by telephone") << v << pattern.arg(u"99887766"_s).arg(2);
    v.DelTel.clear();
    v.Lines = {line({}, 0)};
    // "ukjent" is used once name, ID and telephone are all empty; the entry line alone counts as 0
    // lines.
    QTest::newRow("nothing known, only the entry line") << v << pattern.arg(u"ukjent"_s).arg(0);
    // Only "5" is counted: "99" has key 0, "*" is free text and "$2" is a choice line, giving 1.
    v.Lines = {line(u"99"_s, 0), line(u"*"_s, -1), line(u"$2"_s, -1), line(u"5"_s, 5)};
    QTest::newRow("refused, free-text and choice lines") << v << pattern.arg(u"ukjent"_s).arg(1);
}

void tst_OrderRecoveryPrompt::question()
{
    QFETCH(OrderValue, value);
    QFETCH(QString, text);
    QCOMPARE(UnsentOrderQuestion(value), text);
}

QTEST_MAIN(tst_OrderRecoveryPrompt)
#include "tst_OrderRecoveryPrompt.moc"
