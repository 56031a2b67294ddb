#pragma once

#include "commands/Command.h"

#include <QList>
#include <QStringView>

#include <span>

namespace brxserver {

// Every command the server knows. Each family of commands (sessions, settings, records, and
// later registers, orders, dispatch, reports, invoicing, maintenance) hands in its entries.
class CommandTable
{
public:
    enum class Lookup { Found, UnknownName, WrongKind };

    void add(std::span<const Command> family);
    const Command *find(QStringView name, int kind, Lookup *result) const;

    static const CommandTable &standard();

private:
    QList<Command> m_commands;
};

} // namespace brxserver
