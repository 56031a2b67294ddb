/*
 * Tests the scripted seams both directly and by starting this same program again as a child
 * process. main picks the mode from the first argument: "--breaches" runs the Breaches object,
 * whose test functions break the seams' rules on purpose, and "--stray" shows a message through
 * seams outside any test. With no such argument it runs tst_ScriptedSeams. breachFails and
 * seamsOutsideATestStopTheRun read the child's merged output to check that the run failed and that
 * the seams said why.
 */
#include "ScriptedSeams.h"

#include "common/Messages.h"
#include "common/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// Tests that break the seams' rules on purpose. Run in a child process, each must fail, with the
// seams saying why.
class Breaches : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void messageNotChecked();
    void expectedMessageNeverCame();
    void otherMessageThanExpected();
    void questionWithoutAnswer();
    void answerLeftUnused();
    void windowNobodyExpected();
    void faultReported();
    void messageLeftInFixture();
    void failedTestIsNotFailedAgain();

private:
    std::unique_ptr<TestSeams> m_fixture;
};

void Breaches::init()
{
    // Only this function gets seams that live from init() to cleanup(). The message it shows is
    // then still unchecked when the test body returns.
    if (QTest::currentTestFunction() == QByteArrayView("messageLeftInFixture"))
        m_fixture = std::make_unique<TestSeams>();
}

void Breaches::cleanup()
{
    // Destroying the fixture here, while the test function is still current, lets its end check
    // fail that function. For every other function the pointer is empty and reset does nothing.
    m_fixture.reset();
}

void Breaches::messageNotChecked()
{
    TestSeams seams;
    // Nothing takes or expects this message, so the seams report "message not checked" when they
    // go out of scope.
    ShowMessage(u"Lagret"_s);
}

void Breaches::expectedMessageNeverCame()
{
    TestSeams seams;
    seams.messages->expect(u"Lagret"_s);
}

void Breaches::otherMessageThanExpected()
{
    TestSeams seams;
    seams.messages->expect(u"Lagret"_s);
    // One breach causes two failures: the unexpected "Slettet" is left unchecked and the expected
    // "Lagret" never comes. The data row looks for both texts.
    ShowError(u"Slettet"_s);
}

void Breaches::questionWithoutAnswer()
{
    TestSeams seams;
    // With no answer queued, AskYesNo returns false and the question is still recorded. Only the
    // missing answer is the breach.
    QVERIFY(!AskYesNo(u"Skal denne slettes ?"_s));
    QCOMPARE(seams.messages->take(), QStringList{u"Skal denne slettes ?"_s});
}

void Breaches::answerLeftUnused()
{
    TestSeams seams;
    // Two answers are queued but only one question takes an answer (the first, true), so one
    // answer is left unused.
    seams.messages->answers << true << false;
    QVERIFY(AskYesNo(u"Skal denne slettes ?"_s));
    QCOMPARE(seams.messages->take(), QStringList{u"Skal denne slettes ?"_s});
}

void Breaches::windowNobodyExpected()
{
    TestSeams seams;
    QDialog window;
    window.setObjectName(u"frmNobody"_s);
    // runModal returns Rejected for a window that no hook is registered for. The test itself
    // passes this line, and the seams fail it afterwards.
    QCOMPARE(runModal(window), int(QDialog::Rejected));
}

void Breaches::faultReported()
{
    TestSeams seams;
    TestSeams::current()->fault(u"no window registered as frmNobody"_s);
}

void Breaches::messageLeftInFixture()
{
    // There are no local seams here, so the message reaches m_fixture, which was set up in init().
    ShowMessage(u"Lagret"_s);
}

void Breaches::failedTestIsNotFailedAgain()
{
    TestSeams seams;
    ShowMessage(u"Lagret"_s);
    // The seams also hold an unchecked "Lagret", but the notSaid column checks that it is not
    // reported on top of this failure.
    QFAIL("the test's own failure");
}

// The scripted seams' end check.
class tst_ScriptedSeams : public QObject
{
    Q_OBJECT
private slots:
    void breachFails_data();
    void breachFails();
    void seamsOutsideATestStopTheRun();
    void messagesTaken();
    void messagesExpected();
    void questionAnsweredAndTaken();
    void windowActedOn();
    void windowRunsForRealAfterItsHook();
    void handlerOfTheTestOnTop();
};

namespace {

// The outcome of one child run: how it ended, its exit code, and all its output.
struct Run
{
    QProcess::ExitStatus status;
    int exitCode;
    QString output;
};

// This program again, with the given arguments.
Run runChild(const QStringList &arguments)
{
    QProcess child;
    // Merging the channels puts qWarning output and test output into one string, so each text can
    // be searched in a single place.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A hung child is killed after two minutes. Its exit status is then CrashExit, which fails the
    // NormalExit comparison in breachFails.
    if (!child.waitForFinished(120000))
        child.kill();
    return {child.exitStatus(), child.exitCode(), QString::fromUtf8(child.readAll())};
}

} // namespace

void tst_ScriptedSeams::breachFails_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("notSaid");
    const QStringList none;
    QTest::newRow("message not checked")
        << u"messageNotChecked"_s << QStringList{u"message not checked: \"Lagret\""_s} << none;
    QTest::newRow("expected message never came")
        << u"expectedMessageNeverCame"_s
        << QStringList{u"expected message never came: \"Lagret\""_s} << none;
    QTest::newRow("another message than expected")
        << u"otherMessageThanExpected"_s
        << QStringList{u"message not checked: \"Slettet\""_s,
                       u"expected message never came: \"Lagret\""_s}
        << none;
    QTest::newRow("question without an answer")
        << u"questionWithoutAnswer"_s
        << QStringList{u"question with no queued answer: \"Skal denne slettes ?\""_s} << none;
    QTest::newRow("answer left unused")
        << u"answerLeftUnused"_s << QStringList{u"answers left unused: 1"_s} << none;
    QTest::newRow("window nobody expected")
        << u"windowNobodyExpected"_s << QStringList{u"window nobody expected: frmNobody"_s} << none;
    QTest::newRow("fault of another hook")
        << u"faultReported"_s << QStringList{u"no window registered as frmNobody"_s} << none;
    QTest::newRow("seams of the fixture, dropped in cleanup()")
        << u"messageLeftInFixture"_s << QStringList{u"message not checked: \"Lagret\""_s} << none;
    QTest::newRow("a failed test is not failed again")
        << u"failedTestIsNotFailedAgain"_s << QStringList{u"the test's own failure"_s}
        << QStringList{u"Lagret"_s};
}

void tst_ScriptedSeams::breachFails()
{
    QFETCH(QString, function);
    QFETCH(QStringList, said);
    QFETCH(QStringList, notSaid);
    // Qt Test counts initTestCase and cleanupTestCase as passes, so a child that runs one chosen
    // function that fails reports "2 passed, 1 failed". Its exit code is the number of failures,
    // which is 1.
    const Run run = runChild({u"--breaches"_s, function});
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.output.contains(u"FAIL!  : Breaches::%1()"_s.arg(function)),
             qPrintable(run.output));
    QVERIFY2(run.output.contains(u"Totals: 2 passed, 1 failed"_s), qPrintable(run.output));
    QCOMPARE(run.exitCode, 1);
    for (const QString &text : said)
        QVERIFY2(run.output.contains(text), qPrintable(run.output));
    for (const QString &text : notSaid)
        QVERIFY2(!run.output.contains(text), qPrintable(run.output));
}

// Seams that outlive every test function (a member of the test object, say) have nobody to fail:
// they stop the program.
void tst_ScriptedSeams::seamsOutsideATestStopTheRun()
{
    const Run run = runChild({u"--stray"_s});
    // Either an abort or a non-zero exit counts as the seams stopping the program.
    QVERIFY2(run.status == QProcess::CrashExit || run.exitCode != 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(u"message not checked: \"Lagret\""_s), qPrintable(run.output));
}

void tst_ScriptedSeams::messagesTaken()
{
    TestSeams seams;
    ShowMessage(u"Lagret"_s);
    ShowError(u"Finnes ikke"_s);
    QCOMPARE(seams.messages->take(), (QStringList{u"Lagret"_s, u"Finnes ikke"_s}));
    QCOMPARE(seams.messages->take(), QStringList());
    ShowMessage(u"Slettet"_s);
    QCOMPARE(seams.messages->take(), QStringList{u"Slettet"_s});
}

void tst_ScriptedSeams::messagesExpected()
{
    TestSeams seams;
    seams.messages->expect(u"Lagret"_s);
    seams.messages->expect(u"Slettet"_s);
    ShowMessage(u"Lagret"_s);
    ShowMessage(u"Finnes ikke"_s);
    ShowMessage(u"Slettet"_s);
    // What came unexpected stays to be checked off.
    QCOMPARE(seams.messages->take(), QStringList{u"Finnes ikke"_s});
}

void tst_ScriptedSeams::questionAnsweredAndTaken()
{
    TestSeams seams;
    seams.messages->answers << false << true;
    // The call given 2 records true in noWasDefault and the call without it records false. The
    // answers are used in the order they were queued.
    QVERIFY(!AskYesNo(u"Skal denne slettes ?"_s, 2));
    QVERIFY(AskYesNo(u"Lagre ?"_s));
    QCOMPARE(seams.messages->take(), (QStringList{u"Skal denne slettes ?"_s, u"Lagre ?"_s}));
    QCOMPARE(seams.messages->noWasDefault, (QList<bool>{true, false}));
    QVERIFY(seams.messages->unexpectedQuestions.isEmpty());
}

void tst_ScriptedSeams::windowActedOn()
{
    TestSeams seams;
    // The hook runs inside the window's modal loop. Its accept() ends that loop, so runModal
    // returns Accepted.
    seams.modal->on(u"frmSome"_s, [](QDialog &window) { window.accept(); });
    QDialog window;
    window.setObjectName(u"frmSome"_s);
    QCOMPARE(runModal(window), int(QDialog::Accepted));
    QCOMPARE(seams.modal->opened, QStringList{u"frmSome"_s});
    QVERIFY(seams.problems().isEmpty());
}

void tst_ScriptedSeams::windowRunsForRealAfterItsHook()
{
    TestSeams seams;
    bool hooked = false;
    bool shownWhenHooked = true;
    seams.modal->letRun(u"frmSome"_s, [&](QDialog &window) {
        hooked = true;
        shownWhenHooked = window.isVisible();
        // The hook runs before the window is shown, as shownWhenHooked shows. Posting accept on a
        // zero timer makes it land once the window's real loop is running.
        QTimer::singleShot(0, &window, &QDialog::accept);
    });
    QDialog window;
    window.setObjectName(u"frmSome"_s);
    QCOMPARE(runModal(window), int(QDialog::Accepted));
    QVERIFY(hooked);
    QVERIFY(!shownWhenHooked);
}

// A test may put a handler of its own over the scripted one; the end check still works.
void tst_ScriptedSeams::handlerOfTheTestOnTop()
{
    // Silent swallows messages and answers every question yes. Once it is installed, neither
    // ShowMessage nor AskYesNo reaches seams.messages, so nothing is left for the end check to
    // report.
    class Silent final : public MessageHandler
    {
    public:
        void message(const QString &) override {}
        void error(const QString &) override {}
        bool question(const QString &, bool) override { return true; }
    };
    TestSeams seams;
    setMessageHandler(std::make_unique<Silent>());
    ShowMessage(u"Lagret"_s);
    QVERIFY(AskYesNo(u"Lagre ?"_s));
    QVERIFY(seams.problems().isEmpty());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"--breaches") {
        Breaches breaches;
        // The child's Qt Test sees the program name followed by only what came after "--breaches",
        // normally the one function name.
        return QTest::qExec(&breaches, QStringList{arguments.first()} + arguments.mid(2));
    }
    if (arguments.value(1) == u"--stray") {
        // These seams exist outside any test function, so their unchecked message has no test to
        // fail and stops the program instead.
        TestSeams seams;
        ShowMessage(u"Lagret"_s);
        return 0;
    }
    tst_ScriptedSeams test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScriptedSeams.moc"
