#include "commands/MaintenanceCommands.h"

namespace brxserver {

std::span<const Command> maintenanceCommands()
{
    return {};
}

} // namespace brxserver
