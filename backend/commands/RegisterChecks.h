#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The checks an edit window makes before it saves a row: whether its number (or user ID, or
// code) and its name are free. The first parameter is the row's own key (0 for a new row),
// which never counts as a duplicate. The answer value is "T" or "F" for each value asked
// about, joined by "¹": "VALIDDRIV" and "VALIDDEPA" key¹number¹name, "VALIDUSER"
// key¹user ID¹name, "VALIDMERC" key¹code¹name, "VALIDCHOICE" and "VALIDMGROUP" key¹name,
// "VALIDCUST" key¹telephone number. Names and codes are the same when they differ only in
// letter case, in blanks around them, or in the characters a parameter text cannot carry ("'"
// travels as "´", "\" as "/").
std::span<const Command> registerCheckCommands();

} // namespace brxserver
