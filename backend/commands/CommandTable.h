#pragma once

#include "commands/Command.h"

#include <QList>
#include <QStringView>

#include <span>

namespace brxserver {

// A set of commands to look requests up in. Each family of commands (sessions, settings,
// records, registers, orders, dispatch, reports, invoicing, maintenance) hands in its entries;
// the server's full table is put together above the families, in wiring/StandardCommands.h.
class CommandTable
{
public:
    enum class Lookup { Found, UnknownName, WrongKind };

    void add(std::span<const Command> family);
    const Command *find(QStringView name, int kind, Lookup *result) const;

private:
    QList<Command> m_commands;
};

} // namespace brxserver
