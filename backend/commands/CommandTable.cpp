/*
 * Gathers every family's command entries into one list and looks up a request's command word and
 * kind, telling an unknown word from a known word sent with the wrong kind.
 */
#include "commands/CommandTable.h"

namespace brxserver {

void CommandTable::add(std::span<const Command> family)
{
    m_commands.append(QList<Command>(family.begin(), family.end()));
}

const Command *CommandTable::find(QStringView name, int kind, Lookup *result) const
{
    *result = Lookup::UnknownName;
    for (const Command &command : m_commands) {
        if (command.name != name)
            continue;
        // A name may repeat with other kinds (DRIVEBACK has kind 2 and kind 5 entries), so a
        // mismatch only sets WrongKind and the scan goes on.
        if (command.accepts(kind)) {
            *result = Lookup::Found;
            return &command;
        }
        *result = Lookup::WrongKind;
    }
    return nullptr;
}

} // namespace brxserver
