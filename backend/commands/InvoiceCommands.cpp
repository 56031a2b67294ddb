#include "commands/InvoiceCommands.h"

namespace brxserver {

std::span<const Command> invoiceCommands()
{
    return {};
}

} // namespace brxserver
