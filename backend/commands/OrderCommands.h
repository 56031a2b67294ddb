#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The commands that read a customer's orders back: the lines of an order for copying into a
// new one ("ORDELINES"), a customer's previous orders ("PREVORD") and the customer's order
// figures of this and the previous month and year ("C_CUSTHIST"); and an order's receipt
// ("PRINTORD").
std::span<const Command> orderCommands();

} // namespace brxserver
