#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The driver and department settlement reports: the settlements of a period, all departments or
// one ("R_DRIVZLIST", "R_DEPAZLIST"), and one settlement with its orders ("R_DRIVZONE",
// "R_DEPAZONE"). Their amounts are the settlement receipts' amounts.
std::span<const Command> settlementReportCommands();

} // namespace brxserver
