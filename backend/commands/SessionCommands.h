#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// "LOGOUT", "USERSTATUS", and the server's date and time ("GETDBDATSTR", "GETDBTIMSTR").
std::span<const Command> sessionCommands();

// One line of the user status list, laid out under the client's heading
// "ID   Navn                            Versjon   Inn       Ut        Siste".
// A time of today shows as hh:mm:ss, one of another day as dd.mm.yy.
QString userStatusLine(const QStringList &user, const QString &today);

} // namespace brxserver
