/*
 * Holds one process-wide launcher, the Qt one until setProcessLauncher replaces it. start()
 * detaches the program; run() waits for it in a local event loop that ends when the program
 * finishes, fails to start, or outlasts the limit timer, then sorts the ending into a
 * ProcessOutcome.
 */
#include "Processes.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

class QtLauncher final : public ProcessLauncher
{
public:
    bool start(const QString &program,
               const QStringList &arguments,
               const QString &workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }

    ProcessOutcome run(const QString &program,
                       const QStringList &arguments,
                       const QString &workingFolder,
                       int limitMs) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(workingFolder);
        // Output and errors come through one channel, read once at the end.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Standard input is the null device, so a program that reads it gets end of file instead
        // of waiting for input.
        process.setStandardInputFile(QProcess::nullDevice());

        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(
            &process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
                // Only a failed start ends the wait here; other errors leave it to finished or the
                // timer.
                if (error == QProcess::FailedToStart)
                    loop.quit();
            });
        process.start();
        // A program that cannot be found may be refused at once, before any loop runs.
        if (process.state() != QProcess::NotRunning) {
            limit.start(limitMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }

        ProcessOutcome outcome;
        if (process.error() == QProcess::FailedToStart) {
            outcome.ending = ProcessOutcome::Ending::NotStarted;
            return outcome;
        }
        // Still running after the loop means the limit timer ended it.
        if (process.state() != QProcess::NotRunning) {
            outcome.ending = ProcessOutcome::Ending::TimedOut;
            process.kill();
            // SIGKILL cannot be ignored: the wait is for the kernel to reap it, not for the
            // program.
            process.waitForFinished();
        } else if (process.exitStatus() == QProcess::CrashExit) {
            outcome.ending = ProcessOutcome::Ending::Crashed;
        }
        // Exit code and output are filled in for every ending except NotStarted.
        outcome.exitCode = process.exitCode();
        outcome.output = QString::fromLocal8Bit(process.readAll());
        return outcome;
    }
};

std::unique_ptr<ProcessLauncher> &current()
{
    static std::unique_ptr<ProcessLauncher> l = std::make_unique<QtLauncher>();
    return l;
}

} // namespace

void setProcessLauncher(std::unique_ptr<ProcessLauncher> launcher)
{
    current() = launcher ? std::move(launcher) : std::make_unique<QtLauncher>();
}

ProcessLauncher &processLauncher()
{
    return *current();
}
