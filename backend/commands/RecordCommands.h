#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// Record fetch (kind 6) and record save (kind 7) for the ten tables, the field reads
// "GETSTRFLD" and "GETDBLFLD", and "DELETERECORD".
std::span<const Command> recordCommands();

} // namespace brxserver
