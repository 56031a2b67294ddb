#include "ScriptedSeams.h"

#include "common/Ending.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

bool ScriptedMessages::question(const QString &text, bool noIsDefault)
{
    shown << text;
    noWasDefault << noIsDefault;
    if (answers.isEmpty()) {
        ++unexpectedQuestions;
        return false;
    }
    return answers.dequeue();
}

int ScriptedModal::run(QDialog &dialog)
{
    opened << dialog.objectName();
    if (realWindows.contains(dialog.objectName()))
        return dialog.exec();
    const auto action = actions.value(dialog.objectName());
    if (!action) {
        unexpected << dialog.objectName();
        return QDialog::Rejected;
    }
    QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog); });
    return dialog.exec();
}

void ScriptedClock::pause(int ms)
{
    pauses << ms;
    current = current.addMSecs(ms);
    QCoreApplication::processEvents();
}

TestSeams::TestSeams()
{
    auto m = std::make_unique<ScriptedMessages>();
    messages = m.get();
    setMessageHandler(std::move(m));
    auto d = std::make_unique<ScriptedModal>();
    modal = d.get();
    setModalRunner(std::move(d));
    auto c = std::make_unique<ScriptedClock>();
    clock = c.get();
    setClock(std::move(c));
    auto l = std::make_unique<RecordingLauncher>();
    launcher = l.get();
    setProcessLauncher(std::move(l));
    setEndProgramHandler([this](int code) { endings << code; });
}

TestSeams::~TestSeams()
{
    setMessageHandler(nullptr);
    setModalRunner(nullptr);
    setClock(nullptr);
    setProcessLauncher(nullptr);
    setEndProgramHandler({});
}
