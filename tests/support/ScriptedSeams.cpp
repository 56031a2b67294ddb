#include "ScriptedSeams.h"

#include "common/Ending.h"
#include "dialogs/TransportWindows.h"
#include "server/ExchangeWaiter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

void ScriptedMessages::seen(const QString &text)
{
    // Only the head of the expected queue is compared: with "A" expected, "B" then "A" leaves "B"
    // in shown and checks off "A".
    if (!m_expected.isEmpty() && m_expected.head() == text)
        m_expected.dequeue();
    else
        shown << text;
}

bool ScriptedMessages::question(const QString &text, bool noIsDefault)
{
    // A question counts as shown like any message, whether or not an answer is queued.
    seen(text);
    noWasDefault << noIsDefault;
    if (answers.isEmpty()) {
        unexpectedQuestions << text;
        // Without a queued answer the question is answered No and reported at tear-down.
        return false;
    }
    return answers.dequeue();
}

QStringList ScriptedMessages::problems() const
{
    QStringList out;
    for (const QString &text : shown)
        out << u"message not checked: \"%1\""_s.arg(text);
    for (const QString &text : m_expected)
        out << u"expected message never came: \"%1\""_s.arg(text);
    for (const QString &text : unexpectedQuestions)
        out << u"question with no queued answer: \"%1\""_s.arg(text);
    if (!answers.isEmpty())
        out << u"answers left unused: %1"_s.arg(answers.size());
    return out;
}

int ScriptedModal::run(QDialog &dialog)
{
    opened << dialog.objectName();
    // A window let run is exec'd for real after its hook, if one was given, and is never counted
    // as unexpected.
    if (const auto real = realWindows.constFind(dialog.objectName()); real != realWindows.cend()) {
        if (*real)
            (*real)(dialog);
        return dialog.exec();
    }
    // value() yields an empty function for an unknown name, so a name registered with an empty
    // action is refused too.
    const auto action = actions.value(dialog.objectName());
    if (!action) {
        unexpected << dialog.objectName();
        return QDialog::Rejected;
    }
    // The zero timer fires inside dialog.exec()'s event loop, so the action finds the window open;
    // the dialog is the timer's context, and the reference capture holds because exec() blocks
    // until the window closes.
    QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog); });
    return dialog.exec();
}

void ScriptedClock::pause(int ms)
{
    pauses << ms;
    // No real wait: the clock jumps ahead and events already queued are handled once.
    current = current.addMSecs(ms);
    QCoreApplication::processEvents();
}

namespace {

// The installed seams hand every call on to the scripted objects that TestSeams owns.
class ForwardMessages final : public MessageHandler
{
public:
    explicit ForwardMessages(MessageHandler &to)
        : m_to(to)
    {}
    void message(const QString &text) override { m_to.message(text); }
    void error(const QString &text) override { m_to.error(text); }
    bool question(const QString &text, bool noIsDefault) override
    {
        return m_to.question(text, noIsDefault);
    }

private:
    MessageHandler &m_to;
};

class ForwardModal final : public ModalRunner
{
public:
    explicit ForwardModal(ModalRunner &to)
        : m_to(to)
    {}
    int run(QDialog &dialog) override { return m_to.run(dialog); }

private:
    ModalRunner &m_to;
};

class ForwardClock final : public Clock
{
public:
    explicit ForwardClock(Clock &to)
        : m_to(to)
    {}
    QDateTime now() const override { return m_to.now(); }
    void pause(int ms) override { m_to.pause(ms); }

private:
    Clock &m_to;
};

class ForwardLauncher final : public ProcessLauncher
{
public:
    explicit ForwardLauncher(ProcessLauncher &to)
        : m_to(to)
    {}
    bool start(const QString &program,
               const QStringList &arguments,
               const QString &workingFolder) override
    {
        return m_to.start(program, arguments, workingFolder);
    }
    ProcessOutcome run(const QString &program,
                       const QStringList &arguments,
                       const QString &workingFolder,
                       int limitMs) override
    {
        return m_to.run(program, arguments, workingFolder, limitMs);
    }

private:
    ProcessLauncher &m_to;
};

TestSeams *&installed()
{
    static TestSeams *seams = nullptr;
    return seams;
}

} // namespace

TestSeams::TestSeams()
    : m_messages(std::make_unique<ScriptedMessages>())
    , m_modal(std::make_unique<ScriptedModal>())
    , m_clock(std::make_unique<ScriptedClock>())
    , m_launcher(std::make_unique<RecordingLauncher>())
{
    // Two sets at once would take each other's messages and put the real seams back early.
    if (installed())
        qFatal("TestSeams: a second set while the first is still installed");
    installed() = this;
    messages = m_messages.get();
    modal = m_modal.get();
    clock = m_clock.get();
    launcher = m_launcher.get();
    setMessageHandler(std::make_unique<ForwardMessages>(*messages));
    setModalRunner(std::make_unique<ForwardModal>(*modal));
    setClock(std::make_unique<ForwardClock>(*clock));
    setProcessLauncher(std::make_unique<ForwardLauncher>(*launcher));
    // Exit codes handed to the end handler are recorded in endings.
    setEndProgramHandler([this](int code) { endings << code; });
    // Exchanges show in the transport windows, which open through the modal seam above.
    installTransportWindows();
}

TestSeams::~TestSeams()
{
    // Clearing each seam first puts the real one back, so no forwarder is left pointing into the
    // scripted objects this destructor is about to free.
    setMessageHandler(nullptr);
    setModalRunner(nullptr);
    setClock(nullptr);
    setProcessLauncher(nullptr);
    setEndProgramHandler({});
    setExchangeWaiter(nullptr);
    installed() = nullptr;

    const QStringList found = problems();
    if (found.isEmpty())
        return;
    const QByteArray report = "The scripted seams saw what the test did not check:\n  "
                              + found.join(u"\n  "_s).toUtf8();
    // With no test function running, qFail has nothing to fail, so the whole run is stopped.
    if (!QTest::currentTestFunction()) {
        // Outside any test function nothing could report the failure: stop the run instead of
        // letting it pass.
        qFatal("%s", report.constData());
    }
    // A test that has failed already is not failed again for what its early end left behind.
    if (!QTest::currentTestFailed())
        QTest::qFail(report.constData(), __FILE__, __LINE__);
}

TestSeams *TestSeams::current()
{
    return installed();
}

QStringList TestSeams::problems() const
{
    // The report lists messages first, then unexpected windows, then faults.
    QStringList out = messages->problems();
    for (const QString &name : modal->unexpected)
        out << u"window nobody expected: %1"_s.arg(name);
    out << faults;
    return out;
}
