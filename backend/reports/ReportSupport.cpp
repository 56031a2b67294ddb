#include "reports/ReportSupport.h"

#include "commands/Parameters.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "store/Database.h"

#include <QDate>

namespace brxserver::ReportSupport {

std::optional<QStringList> arguments(CommandContext &c, qsizetype count)
{
    std::optional<QStringList> parts = splitParameters(c.request.parameters, count);
    if (!parts) {
        refuseArguments(c);
        return std::nullopt;
    }
    for (QString &part : *parts)
        part = part.trimmed();
    return parts;
}

void refuseArguments(CommandContext &c)
{
    c.answer.setMessage(Texts::badParameters(c.request.command));
}

std::optional<QString> dateArgument(const QString &text)
{
    if (text.isEmpty())
        return QString();
    if (text.size() != 8 || !QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid())
        return std::nullopt;
    return text;
}

std::optional<qint64> keyArgument(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const std::optional<qint64> key = parseWholeNumber(text);
    if (!key || *key < 0)
        return std::nullopt;
    return key;
}

void addPeriod(QString &where,
               QVariantList &binds,
               const QString &column,
               const QString &from,
               const QString &to)
{
    if (!from.isEmpty()) {
        where += u" AND " + column + u" >= ?";
        binds.append(from);
    }
    if (!to.isEmpty()) {
        where += u" AND " + column + u" <= ?";
        binds.append(to);
    }
}

namespace {

KeyRange keyRange(Rows &rows)
{
    if (!rows.next() || rows.value(0).isNull())
        return {};
    return {rows.value(0).toLongLong(), rows.value(1).toLongLong()};
}

// "NUMKEY" + 0 rather than "NUMKEY" in the two ranges below: for MIN and MAX of the primary key
// PostgreSQL walks the key's index from each end, testing row after row against the condition,
// so a month long ago meant passing over nearly every order and line older than it. Of an
// expression it reads the rows the condition's own index finds instead.
const QString KeyRangeColumns = QStringLiteral("MIN(\"NUMKEY\" + 0), MAX(\"NUMKEY\" + 0)");

} // namespace

KeyRange orderKeys(Database &db, const QString &from, const QString &to)
{
    QString where = QStringLiteral(" WHERE 1 = 1");
    QVariantList binds;
    addPeriod(where, binds, QStringLiteral("\"ORDDATE\""), from, to);
    Rows rows = db.select(u"SELECT " + KeyRangeColumns + u" FROM \"ORDERS\"" + where, binds);
    return keyRange(rows);
}

KeyRange lineKeys(Database &db, const KeyRange &orders)
{
    Rows rows = db.select(u"SELECT " + KeyRangeColumns
                              + u" FROM \"ORDELIN\" WHERE \"ORDEKEY\" BETWEEN ? AND ?",
                          {orders.first, orders.last});
    return keyRange(rows);
}

std::optional<QString> chosenName(Database &db, const char *table, const char *column, qint64 key)
{
    if (key == 0)
        return QStringLiteral("Alle");
    Rows rows = db.select(u"SELECT \"" + QLatin1StringView(column) + u"\" FROM \""
                              + QLatin1StringView(table) + u"\" WHERE \"NUMKEY\" = ?",
                          {key});
    if (!rows.next())
        return std::nullopt;
    return rows.value(0).toString().trimmed();
}

} // namespace brxserver::ReportSupport
