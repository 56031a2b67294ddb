#include "UpdateStart.h"

#include "common/Ending.h"
#include "state/LocalFiles.h"

namespace {

std::function<void(const QString &)> &current()
{
    static std::function<void(const QString &)> starter;
    return starter;
}

} // namespace

void StartProgramUpdate(const QString &ftpHost)
{
    if (current()) {
        current()(ftpHost);
        return;
    }
    // Without the update procedure the client still obeys the server: it stops, so that an
    // outdated version does not go on talking to it.
    WriteLog(QStringLiteral("Program update requested from ") + ftpHost);
    EndProgram();
}

void setProgramUpdateStarter(std::function<void(const QString &ftpHost)> starter)
{
    current() = std::move(starter);
}
