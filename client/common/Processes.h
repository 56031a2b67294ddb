#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// How a program that was waited for ended.
struct ProcessOutcome
{
    enum class Ending {
        Exited,     // it ended by itself; exitCode tells how
        NotStarted, // it could not be started
        Crashed,    // it was killed by a signal or crashed
        TimedOut,   // it was still running when the time was up, and has been stopped
    };
    Ending ending = Ending::Exited;
    int exitCode = 0;
    QString output; // what it wrote, standard output and errors together
};

// Starting other programs (the printing and update batch files). Tests record the starts instead.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program and does not wait for it; false when it could not be started.
    virtual bool
    start(const QString &program, const QStringList &arguments, const QString &workingFolder)
        = 0;
    // Runs the program and waits for it to end, at most limitMs; one still running then is
    // stopped. The wait is a local event loop: the windows keep painting, and what the user types
    // meanwhile is held back until the program has ended.
    virtual ProcessOutcome run(const QString &program,
                               const QStringList &arguments,
                               const QString &workingFolder,
                               int limitMs)
        = 0;
};

// Takes ownership; nullptr restores the real launcher.
void setProcessLauncher(std::unique_ptr<ProcessLauncher> launcher);
ProcessLauncher &processLauncher();
