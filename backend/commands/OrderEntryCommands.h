#pragma once

#include "commands/Command.h"

#include <QTime>

#include <optional>
#include <span>

namespace brxserver {

// The commands of order taking: the time-of-day price class ("C_INITORDER"), a merchandise's
// key from its number ("GETMERCKEY"), the merchandise of a group for the picker ("SELMERC") and
// the card block list ("C_BADCARD"). The lists order entry shares with the registers ("DEPA",
// "MGROUP", "MERCCH1", "MERCCH2") are in RegisterLists.
std::span<const Command> orderEntryCommands();

// The price class of a moment of the day. Each of the three hours (0 to 23; nothing for a
// setting that is missing or out of range) starts its class, which lasts until the next class
// that has an hour starts, going round the clock: night from 23 and morning from 6 make the
// night run past midnight. A class that starts where the next one starts is empty; when no class
// applies, day prices do.
enum class PriceClass { Day, Night, Morning };
PriceClass priceClassAt(QTime time,
                        std::optional<int> nightFrom,
                        std::optional<int> morningFrom,
                        std::optional<int> dayFrom);

} // namespace brxserver
