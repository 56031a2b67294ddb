#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// A customer's account statement ("R_CUSTACCOUNT"): the orders paid on account, and the
// customer's invoices.
std::span<const Command> accountReportCommands();

} // namespace brxserver
