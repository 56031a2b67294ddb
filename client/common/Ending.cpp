#include "Ending.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void(int)> &handler()
{
    static std::function<void(int)> h;
    return h;
}

} // namespace

void EndProgram(int exitCode)
{
    if (handler()) {
        handler()(exitCode);
        return;
    }
    // Every file is opened and closed within one operation, so nothing is left to save; skip the
    // destructors of a half-unwound window stack.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void setEndProgramHandler(std::function<void(int)> h)
{
    handler() = std::move(h);
}
