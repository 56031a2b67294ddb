#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The shop's commands: its orders waiting to go out ("UNDELIV"), a driver by employee number
// ("GETDRIVKEYNAME"), drive-out ("DRIVEOUT"), the driver's orders and their return
// ("DRIVEBACK", list and value form), the extra discount ("XDISC"), the driver and department
// settlements ("EMPZ", "DEPAZ") with their receipts ("PRINTEMPZ", "PRINTDEPAZ"), and the
// departments' last contact ("DEPSTAT").
std::span<const Command> dispatchCommands();

} // namespace brxserver
