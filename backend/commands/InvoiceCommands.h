/*
 * Declares the accessor that returns the invoice commands as a read-only span.
 */
#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

std::span<const Command> invoiceCommands();

} // namespace brxserver
