#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// "GETSYSSTR", "GETSYSDBL", "PUTSYSSTR", "PUTSYSDBL": the named system settings.
std::span<const Command> settingsCommands();

} // namespace brxserver
