#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The logs of a period: the extra discounts given at drive-back ("R_XDISCLOG") and the
// cancelled orders ("R_CANLOG").
std::span<const Command> logReportCommands();

} // namespace brxserver
