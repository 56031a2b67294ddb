#include "Processes.h"

#include <QProcess>

namespace {

class QtLauncher final : public ProcessLauncher
{
public:
    bool start(const QString &program, const QStringList &arguments,
               const QString &workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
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
