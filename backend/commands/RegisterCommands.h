#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The registers' actions: the deletes "DEL_DRIV", "DEL_CHOICE", "DEL_USER", "DEL_DEPA",
// "DEL_MGROUP", "DEL_CUST", "DEL_MERC" (key; refused with a message when the row must stay),
// a merchandise's choice sets "MERCCH1STR"/"MERCCH2STR" (key; value "$4$17$") and
// "MERCCH1SAVE"/"MERCCH2SAVE" (key¹choice¹choice…), "GETDEPAKEY" (department number; value the
// key, 0 for none) and "SETSTREETDEPA" (department key¹first postcode¹last postcode; value the
// number of streets changed).
std::span<const Command> registerCommands();

} // namespace brxserver
