#pragma once

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Modal.h"
#include "common/Processes.h"

#include <QDateTime>
#include <QHash>
#include <QQueue>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QDialog;

// Records every message box; questions are answered from a queue. Every message and question
// must be checked off by the test, either declared beforehand with expect() or read afterwards
// with take(); what is left when the seams are torn down fails the test, as do a question with no
// queued answer (answered No) and answers left unused.
class ScriptedMessages final : public MessageHandler
{
public:
    void message(const QString &text) override { seen(text); }
    void error(const QString &text) override { seen(text); }
    bool question(const QString &text, bool noIsDefault) override;

    // The next message or question not yet checked off must read exactly this; it is checked off
    // as it comes.
    void expect(const QString &text) { m_expected.enqueue(text); }
    // The messages and questions shown and not yet checked off, in order; they are checked off.
    QStringList take() { return std::exchange(shown, {}); }
    // Why the test must fail: messages nobody checked off, expected ones that never came,
    // questions without an answer, answers left unused. Empty when all is well.
    QStringList problems() const;

    QStringList shown;               // messages and questions not yet checked off, in order
    QList<bool> noWasDefault;        // per question
    QQueue<bool> answers;            // answers for the coming questions
    QStringList unexpectedQuestions; // questions that found no queued answer

private:
    void seen(const QString &text);

    QQueue<QString> m_expected;
};

// Answers modal windows by objectName: the action runs once the window is open in its own exec()
// (fill fields, press OK). A window registered with letRun() runs for real (the transport
// window, say); its optional hook runs just before it opens. A window with neither is refused and
// fails the test at tear-down.
class ScriptedModal final : public ModalRunner
{
public:
    int run(QDialog &dialog) override;
    void on(const QString &objectName, std::function<void(QDialog &)> action)
    {
        actions.insert(objectName, std::move(action));
    }
    void letRun(const QString &objectName, std::function<void(QDialog &)> beforeOpening = {})
    {
        realWindows.insert(objectName, std::move(beforeOpening));
    }

    QHash<QString, std::function<void(QDialog &)>> actions;
    QHash<QString, std::function<void(QDialog &)>> realWindows;
    QStringList opened;
    QStringList unexpected;
};

// A clock the test sets; waiting moves it on at once.
class ScriptedClock final : public Clock
{
public:
    QDateTime now() const override { return current; }
    void pause(int ms) override;

    QDateTime current{QDate(2026, 12, 7), QTime(10, 30, 15)};
    QList<int> pauses;
};

// Records every program started or run. A run ends as the test scripts it in outcome; when
// result is false nothing starts at all.
class RecordingLauncher final : public ProcessLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
        int limitMs = -1; // how long a run would have been waited for; -1 when not waited for
    };
    bool start(const QString &program,
               const QStringList &arguments,
               const QString &workingFolder) override
    {
        starts.append({program, arguments, workingFolder});
        return result;
    }
    ProcessOutcome run(const QString &program,
                       const QStringList &arguments,
                       const QString &workingFolder,
                       int limitMs) override
    {
        starts.append({program, arguments, workingFolder, limitMs});
        if (!result)
            return {ProcessOutcome::Ending::NotStarted, 0, {}};
        return outcome;
    }

    QList<Start> starts;
    bool result = true;
    ProcessOutcome outcome;
};

// Installs the scripted seams for the life of a test and puts the real ones back afterwards. Its
// end checks that the test saw everything: a message or question nobody checked off, an expected
// message that never came, a question without an answer, an answer left unused, a window nobody
// expected or a fault another hook reported each fail the test that is running (unless it has
// failed already). Keep the seams on the test function's stack, or make them in init() and drop
// them in cleanup(): either way the check counts for the test that caused it.
struct TestSeams
{
    TestSeams();
    ~TestSeams();
    TestSeams(const TestSeams &) = delete;
    TestSeams &operator=(const TestSeams &) = delete;

    // Everything the end would fail the test for; empty when all is well.
    QStringList problems() const;
    // For checks beyond these seams (a hook that sees an unknown window name, say): the test
    // fails at the end with this problem.
    void fault(const QString &problem) { faults << problem; }
    // The seams installed now, or nullptr; for such hooks, which outlive a single test.
    static TestSeams *current();

    ScriptedMessages *messages;
    ScriptedModal *modal;
    ScriptedClock *clock;
    RecordingLauncher *launcher;
    QList<int> endings; // exit codes passed to EndProgram
    QStringList faults;

private:
    // The seams own the scripted objects, so that a test may install a handler of its own on top
    // of them and the end still finds them.
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<ScriptedModal> m_modal;
    std::unique_ptr<ScriptedClock> m_clock;
    std::unique_ptr<RecordingLauncher> m_launcher;
};
