#pragma once

#include "commands/Command.h"
#include "protocol/Numbers.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace brxserver {

class Database;

// What the reports of registers, sales, VAT, drivers and cards share: reading their arguments
// and picking the orders of a period.
namespace ReportSupport {

// The arguments of a report request split at "¹"; each text is trimmed. Nothing, and the
// request refused with a message, when there is another number of them.
std::optional<QStringList> arguments(CommandContext &c, qsizetype count);

// A date argument "yyyymmdd"; an empty text stands for an open end. Nothing when it is no
// date.
std::optional<QString> dateArgument(const QString &text);
// A key or index argument: a whole number, 0 or more; an empty text counts as 0.
std::optional<qint64> keyArgument(const QString &text);

// Refuses the request with the message for arguments it cannot read.
void refuseArguments(CommandContext &c);

// The period condition on a "yyyymmdd" column, appended to `where` with its binds; an open
// end adds nothing.
void addPeriod(QString &where,
               QVariantList &binds,
               const QString &column,
               const QString &from,
               const QString &to);

// A range of keys, first to last; empty when first > last.
struct KeyRange
{
    qint64 first = 1;
    qint64 last = 0;
};
// The smallest and greatest key of the orders taken in the period, and of the order lines of
// the orders in `orders`. Keys are handed out as orders come in, so a period's rows lie close
// together: a query bound to these ranges reads them in storage order instead of one by one
// through the date index, which makes a month of a large database several times faster. The
// ranges only narrow what is read; the period and the other conditions still decide.
KeyRange orderKeys(Database &db, const QString &from, const QString &to);
KeyRange lineKeys(Database &db, const KeyRange &orders);

// "<Alle>" choices: key 0 gives the text "Alle"; otherwise the row's name, nothing when gone.
std::optional<QString> chosenName(Database &db, const char *table, const char *column, qint64 key);

} // namespace ReportSupport

} // namespace brxserver
