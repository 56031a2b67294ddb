#pragma once

#include "commands/CommandTable.h"

namespace brxserver {

// Every command the server knows: the families of commands/ and the reports of reports/, put
// together here so that neither of them needs to know the other's list.
const CommandTable &standardCommands();

} // namespace brxserver
