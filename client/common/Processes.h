#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Starting other programs (the printing and update batch files). Tests record the starts instead.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program and does not wait for it; false when it could not be started.
    virtual bool start(const QString &program, const QStringList &arguments,
                       const QString &workingFolder)
        = 0;
};

// Takes ownership; nullptr restores the real launcher.
void setProcessLauncher(std::unique_ptr<ProcessLauncher> launcher);
ProcessLauncher &processLauncher();
