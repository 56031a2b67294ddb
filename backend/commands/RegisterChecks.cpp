#include "commands/RegisterChecks.h"

#include "commands/Parameters.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "protocol/Separators.h"
#include "store/Catalog.h"
#include "store/Database.h"

namespace brxserver {

namespace {

QString flag(bool free)
{
    return free ? QStringLiteral("T") : QStringLiteral("F");
}

QString comparable(const QString &text)
{
    return asParameterText(text.trimmed());
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(comparable(a), comparable(b), Qt::CaseInsensitive) == 0;
}

// The parameters key¹value…: the key must be a whole number, not negative.
std::optional<QStringList> parameters(CommandContext &c, qsizetype count, qint64 *key)
{
    std::optional<QStringList> parts = splitParameters(c.request.parameters, count);
    const std::optional<qint64> parsed = parts ? parseWholeNumber(parts->front()) : std::nullopt;
    if (!parsed || *parsed < 0) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return std::nullopt;
    }
    *key = *parsed;
    return parts;
}

// Whether no row but the one with key `own` has `value` in each of the text fields, compared
// as people compare names. The registers checked this way are small, so every row is read.
QList<bool> textsFree(Database &db,
                      QLatin1StringView table,
                      const QList<QLatin1StringView> &fields,
                      qint64 own,
                      const QStringList &values)
{
    QStringList columns;
    for (const QLatin1StringView field : fields) {
        Q_ASSERT(findTable(table) && findTable(table)->field(field));
        columns.append(u'"' + field + u'"');
    }
    QList<bool> free(fields.size(), true);
    Rows rows = db.select(u"SELECT " + columns.join(u", ") + u" FROM \"" + table
                              + u"\" WHERE \"NUMKEY\" <> ?",
                          {own});
    while (rows.next()) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (sameName(rows.value(int(i)).toString(), values[i]))
                free[i] = false;
        }
    }
    return free;
}

bool numberFree(Database &db, QLatin1StringView table, qint64 own, double number)
{
    Q_ASSERT(findTable(table));
    Rows rows = db.select(u"SELECT 1 FROM \"" + table
                              + u"\" WHERE \"NUMBER\" = ? AND \"NUMKEY\" <> ? LIMIT 1",
                          {number, own});
    return !rows.next();
}

// Drivers and departments: key¹number¹name.
void numberAndName(CommandContext &c, QLatin1StringView table)
{
    qint64 key = 0;
    const std::optional<QStringList> parts = parameters(c, 3, &key);
    const std::optional<double> number = parts ? parseNumber(parts->at(1)) : std::nullopt;
    if (!number) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    const QList<bool> name
        = textsFree(c.db, table, {QLatin1StringView("NAME")}, key, {parts->at(2)});
    c.answer.setValue(flag(numberFree(c.db, table, key, *number)) + FieldSeparator + flag(name[0]));
}

// Users and merchandise: key¹ID¹name, the ID held in the field `idField`.
void idAndName(CommandContext &c, QLatin1StringView table, QLatin1StringView idField)
{
    qint64 key = 0;
    const std::optional<QStringList> parts = parameters(c, 3, &key);
    if (!parts)
        return;
    const QList<bool> free = textsFree(
        c.db, table, {idField, QLatin1StringView("NAME")}, key, {parts->at(1), parts->at(2)});
    c.answer.setValue(flag(free[0]) + FieldSeparator + flag(free[1]));
}

// Choices and groups: key¹name.
void nameOnly(CommandContext &c, QLatin1StringView table)
{
    qint64 key = 0;
    const std::optional<QStringList> parts = parameters(c, 2, &key);
    if (!parts)
        return;
    c.answer.setValue(
        flag(textsFree(c.db, table, {QLatin1StringView("NAME")}, key, {parts->at(1)})[0]));
}

void validDriver(CommandContext &c)
{
    numberAndName(c, QLatin1StringView("DRIV"));
}

void validDepartment(CommandContext &c)
{
    numberAndName(c, QLatin1StringView("DEPA"));
}

void validUser(CommandContext &c)
{
    idAndName(c, QLatin1StringView("USERS"), QLatin1StringView("USERID"));
}

void validMerchandise(CommandContext &c)
{
    idAndName(c, QLatin1StringView("MERC"), QLatin1StringView("ID"));
}

void validChoice(CommandContext &c)
{
    nameOnly(c, QLatin1StringView("CHOICE"));
}

void validGroup(CommandContext &c)
{
    nameOnly(c, QLatin1StringView("MGROUP"));
}

// The customer register is large: its telephone numbers, kept in capitals, are looked up by
// the index instead of reading every row. Only a number holding "´" or "/", which a stored
// number may hold as "'" or "\", is compared with every row made alike.
void validCustomer(CommandContext &c)
{
    qint64 key = 0;
    const std::optional<QStringList> parts = parameters(c, 2, &key);
    if (!parts)
        return;
    const QString id = comparable(parts->at(1)).toUpper();
    static const QString exact = QStringLiteral("SELECT 1 FROM \"CUST\" WHERE \"ID\" = ?"
                                                " AND \"NUMKEY\" <> ? LIMIT 1");
    static const QString alike = u"SELECT 1 FROM \"CUST\" WHERE "
                                 + asParameterTextSql(QStringLiteral("\"ID\""))
                                 + u" = ? AND \"NUMKEY\" <> ? LIMIT 1";
    Rows rows = c.db.select(mayStandForOther(id) ? alike : exact, {id, key});
    c.answer.setValue(flag(!rows.next()));
}

// The levels of the saves they come before.
const Command Commands[] = {
    {QLatin1StringView("VALIDDRIV"), kinds({5}), Extended, validDriver},
    {QLatin1StringView("VALIDDEPA"), kinds({5}), Extended, validDepartment},
    {QLatin1StringView("VALIDUSER"), kinds({5}), Administrator, validUser},
    {QLatin1StringView("VALIDMERC"), kinds({5}), Extended, validMerchandise},
    {QLatin1StringView("VALIDCHOICE"), kinds({5}), Extended, validChoice},
    {QLatin1StringView("VALIDMGROUP"), kinds({5}), Extended, validGroup},
    {QLatin1StringView("VALIDCUST"), kinds({5}), OrderTaker, validCustomer},
};

} // namespace

std::span<const Command> registerCheckCommands()
{
    return Commands;
}

} // namespace brxserver
