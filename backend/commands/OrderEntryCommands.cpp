#include "commands/OrderEntryCommands.h"

#include "commands/NorwegianOrder.h"
#include "commands/Parameters.h"
#include "commands/ServerClock.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <algorithm>
#include <array>

namespace brxserver {

PriceClass priceClassAt(QTime time,
                        std::optional<int> nightFrom,
                        std::optional<int> morningFrom,
                        std::optional<int> dayFrom)
{
    constexpr int Day = 24 * 60;
    struct Start
    {
        PriceClass priceClass;
        std::optional<int> hour;
    };
    // In the order the classes follow each other round the clock.
    const std::array<Start, 3> starts = {{{PriceClass::Night, nightFrom},
                                          {PriceClass::Morning, morningFrom},
                                          {PriceClass::Day, dayFrom}}};
    const int now = time.hour() * 60 + time.minute();
    for (size_t i = 0; i < starts.size(); ++i) {
        if (!starts[i].hour)
            continue;
        // The next class that has an hour ends this one; a class alone has nothing to end it.
        std::optional<int> end;
        for (size_t j = 1; j < starts.size() && !end; ++j)
            end = starts[(i + j) % starts.size()].hour;
        if (!end)
            break;
        const int from = *starts[i].hour * 60;
        const int length = ((*end * 60 - from) % Day + Day) % Day;
        const int since = ((now - from) % Day + Day) % Day;
        if (since < length)
            return starts[i].priceClass;
    }
    return PriceClass::Day;
}

namespace {

// An hour setting: a whole number from 0 to 23. Anything else (never set, or -1 from an hour
// list with nothing chosen) leaves the class out.
std::optional<int> hourSetting(Database &db, const char *name)
{
    const std::optional<double> value = parseNumber(readSetting(db, QString::fromLatin1(name)));
    if (!value || *value != int(*value) || *value < 0 || *value > 23)
        return std::nullopt;
    return int(*value);
}

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

// Whether night or morning prices apply now, by the server's clock and the hour settings. The
// order window keeps the answer for as long as it is open.
void initOrder(CommandContext &c)
{
    const PriceClass now = priceClassAt(ServerClock::now().time(),
                                        hourSetting(c.db, "NIGHTPRICEFROM"),
                                        hourSetting(c.db, "MORNINGPRICEFROM"),
                                        hourSetting(c.db, "DAYPRICEFROM"));
    c.answer.addPair(QStringLiteral("ISNIGHT"), flag(now == PriceClass::Night));
    c.answer.addPair(QStringLiteral("ISMORNING"), flag(now == PriceClass::Morning));
}

// The key of the active merchandise with the number typed (compared without regard to letter
// case or blanks around it, as parameter texts carry it); 0 when there is none. An inactive
// merchandise is no longer sold.
void merchandiseKey(CommandContext &c)
{
    const QString number = asParameterText(c.request.parameters.trimmed().toUpper());
    qint64 key = 0;
    if (!number.isEmpty()) {
        // Compared here rather than in SQL, so that letters beyond A to Z compare alike on both
        // databases.
        Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"ID\" FROM \"MERC\""
                                               " WHERE \"ACTIVE\" = 'T' ORDER BY \"NUMKEY\""));
        while (rows.next()) {
            if (asParameterText(rows.value(1).toString().trimmed().toUpper()) == number) {
                key = rows.value(0).toLongLong();
                break;
            }
        }
    }
    c.answer.setValue(QString::number(key));
}

// The active merchandise of a group for the order taker to pick from, by number: "number name".
void groupMerchandise(CommandContext &c)
{
    const std::optional<qint64> group = parseWholeNumber(c.request.parameters);
    if (!group) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    struct Item
    {
        qint64 key;
        QString number, name;
    };
    QList<Item> items;
    Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"ID\", \"NAME\" FROM \"MERC\""
                                           " WHERE \"MGROUPKEY\" = ? AND \"ACTIVE\" = 'T'"
                                           " ORDER BY \"NUMKEY\""),
                            {*group});
    while (rows.next())
        items.append({rows.value(0).toLongLong(),
                      rows.value(1).toString().trimmed(),
                      rows.value(2).toString()});
    sortNorwegian(items, [](const Item &item) -> const QString & { return item.number; });
    for (const Item &item : items)
        c.answer.addRow(QStringList{QString::number(item.key), item.number + u' ' + item.name});
}

// "T" when the card number is on the block list, "F" otherwise. Numbers are compared by their
// digits alone, so that blanks or dashes typed between the groups do not matter.
void cardBlocked(CommandContext &c)
{
    QString digits;
    for (const QChar ch : c.request.parameters) {
        if (ch >= u'0' && ch <= u'9')
            digits.append(ch);
    }
    bool blocked = false;
    if (!digits.isEmpty()) {
        Rows rows
            = c.db.select(QStringLiteral("SELECT 1 FROM bad_card WHERE cardno = ?"), {digits});
        blocked = rows.next();
    }
    c.answer.setValue(flag(blocked));
}

const Command Commands[] = {
    {QLatin1StringView("C_INITORDER"), kinds({5}), OrderTaker, initOrder},
    {QLatin1StringView("GETMERCKEY"), kinds({5}), OrderTaker, merchandiseKey},
    {QLatin1StringView("SELMERC"), kinds({2}), OrderTaker, groupMerchandise},
    {QLatin1StringView("C_BADCARD"), kinds({5}), OrderTaker, cardBlocked},
};

} // namespace

std::span<const Command> orderEntryCommands()
{
    return Commands;
}

} // namespace brxserver
