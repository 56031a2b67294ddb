/*
 * Commands of the register windows: deletes through deleteWithRules, reading and saving a
 * merchandise's two choice lists, finding a department's key by its number, and giving a postcode
 * range of streets a department. Each handler parses its own parameter text and answers either a
 * value or a message. The choice save and the street assignment run in a WriteTransaction that is
 * committed only after every check and write has succeeded. The Commands table binds each command
 * name to its request kind, its level and its handler.
 */
#include "commands/RegisterCommands.h"

#include "commands/DeleteRules.h"
#include "commands/Parameters.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "protocol/Separators.h"
#include "store/Catalog.h"
#include "store/ChoiceLists.h"
#include "store/Database.h"

namespace brxserver {

namespace {

// The one parameter of a command that takes a key or number: a whole number, not negative.
std::optional<qint64> wholeParameter(CommandContext &c)
{
    // The whole parameter text is the number: "12" gives 12, while "-1" is refused with
    // badParameters.
    const std::optional<qint64> value = parseWholeNumber(c.request.parameters);
    if (!value || *value < 0) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return std::nullopt;
    }
    return value;
}

// Deletes --------------------------------------------------------------------------------------

void deleteFrom(CommandContext &c, const char *tableName)
{
    const Table *table = findTable(QLatin1StringView(tableName));
    // The names passed in come from the Commands table and must be catalog tables.
    Q_ASSERT(table);
    if (const std::optional<qint64> key = wholeParameter(c))
        c.answer.setMessage(deleteWithRules(c.db, *table, *key, c.session));
}

// Choice sets ----------------------------------------------------------------------------------

template<int List>
void choiceSet(CommandContext &c)
{
    const std::optional<qint64> merc = wholeParameter(c);
    if (!merc)
        return;
    QString set;
    // Keys wrapped in "$": choices 3 and 7 give "$3$7$" (the first adds the leading "$"); an empty
    // list answers the empty text.
    for (const Choice &choice : choiceList(c.db, *merc, List))
        set += (set.isEmpty() ? QStringLiteral("$") : QString()) + QString::number(choice.key)
               + u'$';
    c.answer.setValue(set);
}

// key¹choice¹choice…; the key alone empties the list. The merchandise's flag follows the list.
template<int List>
void saveChoiceSet(CommandContext &c)
{
    QList<qint64> keys;
    // Every part, the merchandise key first, must be a whole number, not negative; one bad part
    // refuses the whole save before anything is written.
    for (const QStringView part : QStringView(c.request.parameters).split(FieldSeparator)) {
        const std::optional<qint64> key = parseWholeNumber(part);
        if (!key || *key < 0) {
            c.answer.setMessage(Texts::badParameters(c.request.command));
            return;
        }
        keys.append(*key);
    }
    // split always gives at least one part, so the key is there; the rest may be empty, which
    // empties the list.
    const qint64 merc = keys.takeFirst();
    WriteTransaction transaction(c.db);
    // Checked inside the write transaction, before the list is written.
    if (!c.db.select(QStringLiteral("SELECT 1 FROM \"MERC\" WHERE \"NUMKEY\" = ?"), {merc})
             .next()) {
        c.answer.setMessage(Texts::noSuchRecord());
        return;
    }
    setChoiceList(c.db, merc, List, keys);
    transaction.commit();
}

// Departments and streets ----------------------------------------------------------------------

// The street register knows a department by its number; the address forms want its key.
void departmentKey(CommandContext &c)
{
    const std::optional<double> number = parseNumber(c.request.parameters);
    if (!number) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    // Several departments may share a number; the lowest key wins, and no match answers 0.
    Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\" FROM \"DEPA\" WHERE \"NUMBER\" = ?"
                                           " ORDER BY \"NUMKEY\" LIMIT 1"),
                            {*number});
    c.answer.setValue(QString::number(rows.next() ? rows.value(0).toLongLong() : 0));
}

// Four characters from "0000" to "9999" in character order, as the department-area window
// checks them.
bool isPostcode(const QString &code)
{
    // Checked by length and character order: "1000" passes, "999" fails on its length and "A000"
    // fails because "A" sorts after "9".
    return code.size() == 4 && QString::compare(code, u"0000") >= 0
           && QString::compare(code, u"9999") <= 0;
}

// Gives every street whose postcode lies in the range the department of that key (key 0: none).
void setStreetDepartment(CommandContext &c)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 3);
    const std::optional<qint64> key = parts ? parseWholeNumber(parts->at(0)) : std::nullopt;
    if (!key || *key < 0) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    // Blanks around the postcodes are trimmed; a range with from after to passes the checks and
    // changes no street.
    const QString from = parts->at(1).trimmed();
    const QString to = parts->at(2).trimmed();
    if (!isPostcode(from)) {
        c.answer.setMessage(Texts::badFromPostcode());
        return;
    }
    if (!isPostcode(to)) {
        c.answer.setMessage(Texts::badToPostcode());
        return;
    }
    WriteTransaction transaction(c.db);
    double number = 0;
    // Key 0 keeps number 0, which leaves the streets with no department.
    if (*key != 0) {
        Rows rows = c.db.select(
            QStringLiteral("SELECT \"NUMBER\" FROM \"DEPA\" WHERE \"NUMKEY\" = ?"), {*key});
        if (!rows.next()) {
            c.answer.setMessage(Texts::noSuchDepartment());
            return;
        }
        number = rows.value(0).toDouble();
    }
    // Streets store the department's number, not its key; the answer is the count of streets the
    // update changed, e.g. "3".
    const int changed = c.db.exec(QStringLiteral("UPDATE \"STREET\" SET \"DEPANUM\" = ?"
                                                 " WHERE \"POSTCODE\" >= ? AND \"POSTCODE\" <= ?"),
                                  {number, from, to});
    transaction.commit();
    c.answer.setValue(QString::number(changed));
}

// Writes at the levels of the tables they change (store/Catalog.cpp); reads at every level.
const Command Commands[] = {
    {QLatin1StringView("DEL_DRIV"),
     kinds({5}),
     Extended,
     [](CommandContext &c) {
         deleteFrom(c, "DRIV");
     }},
    {QLatin1StringView("DEL_CHOICE"),
     kinds({5}),
     Extended,
     [](CommandContext &c) {
         deleteFrom(c, "CHOICE");
     }},
    {QLatin1StringView("DEL_USER"),
     kinds({5}),
     Administrator,
     [](CommandContext &c) {
         deleteFrom(c, "USERS");
     }},
    {QLatin1StringView("DEL_DEPA"),
     kinds({5}),
     Extended,
     [](CommandContext &c) {
         deleteFrom(c, "DEPA");
     }},
    {QLatin1StringView("DEL_MGROUP"),
     kinds({5}),
     Extended,
     [](CommandContext &c) {
         deleteFrom(c, "MGROUP");
     }},
    {QLatin1StringView("DEL_CUST"),
     kinds({5}),
     OrderTaker,
     [](CommandContext &c) {
         deleteFrom(c, "CUST");
     }},
    {QLatin1StringView("DEL_MERC"),
     kinds({5}),
     Extended,
     [](CommandContext &c) {
         deleteFrom(c, "MERC");
     }},
    {QLatin1StringView("MERCCH1STR"), kinds({5}), OrderTaker, choiceSet<1>},
    {QLatin1StringView("MERCCH2STR"), kinds({5}), OrderTaker, choiceSet<2>},
    {QLatin1StringView("MERCCH1SAVE"), kinds({5}), Extended, saveChoiceSet<1>},
    {QLatin1StringView("MERCCH2SAVE"), kinds({5}), Extended, saveChoiceSet<2>},
    {QLatin1StringView("GETDEPAKEY"), kinds({5}), OrderTaker, departmentKey},
    {QLatin1StringView("SETSTREETDEPA"), kinds({5}), Extended, setStreetDepartment},
};

} // namespace

std::span<const Command> registerCommands()
{
    return Commands;
}

} // namespace brxserver
