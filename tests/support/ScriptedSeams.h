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

class QDialog;

// Records every message box; questions are answered from a queue. A question with no queued
// answer is answered No and counted as unexpected.
class ScriptedMessages final : public MessageHandler
{
public:
    void message(const QString &text) override { shown << text; }
    void error(const QString &text) override { shown << text; }
    bool question(const QString &text, bool noIsDefault) override;

    QStringList shown;          // messages and questions, in order
    QList<bool> noWasDefault;   // per question
    QQueue<bool> answers;       // answers for the coming questions
    int unexpectedQuestions = 0;
};

// Answers modal windows by objectName: the action runs once the window is open in its own exec()
// (fill fields, press OK). A window registered with letRun() runs for real (the transport
// window, say). A window with neither is refused and counted.
class ScriptedModal final : public ModalRunner
{
public:
    int run(QDialog &dialog) override;
    void on(const QString &objectName, std::function<void(QDialog &)> action)
    {
        actions.insert(objectName, std::move(action));
    }
    void letRun(const QString &objectName) { realWindows << objectName; }

    QHash<QString, std::function<void(QDialog &)>> actions;
    QStringList realWindows;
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

class RecordingLauncher final : public ProcessLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    bool start(const QString &program, const QStringList &arguments,
               const QString &workingFolder) override
    {
        starts.append({program, arguments, workingFolder});
        return result;
    }

    QList<Start> starts;
    bool result = true;
};

// Installs the scripted seams for the life of a test and puts the real ones back afterwards.
// The pointers stay owned by the seams.
struct TestSeams
{
    TestSeams();
    ~TestSeams();
    TestSeams(const TestSeams &) = delete;
    TestSeams &operator=(const TestSeams &) = delete;

    ScriptedMessages *messages;
    ScriptedModal *modal;
    ScriptedClock *clock;
    RecordingLauncher *launcher;
    QList<int> endings; // exit codes passed to EndProgram
};
