#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The lists of the registers, each row "key¹text". For the register windows (kind 2) the text
// is laid out under the window's heading: "DRIV", "CHOICE", "USER", "DEPA", "MGROUP", "MERC",
// the searches "CUST", "STREET" and "SRCHSTREET", and a merchandise's choices "MERCCH1" and
// "MERCCH2". For choice boxes (kind 3) it is a short name: "DEPA", "DRIV", "USER", "MGROUP".
std::span<const Command> registerListCommands();

} // namespace brxserver
