#include "store/RecordStore.h"

#include "store/Catalog.h"
#include "store/Database.h"

#include <QHash>
#include <QStringList>

namespace brxserver {

namespace {

QString quoted(QLatin1StringView name)
{
    return u'"' + name + u'"';
}

QString selectAllSql(const Table &table)
{
    QStringList columns;
    for (const Field &f : table.fields)
        columns.append(quoted(f.name));
    return u"SELECT " + columns.join(u", ") + u" FROM " + quoted(table.name)
           + u" WHERE \"NUMKEY\" = ?";
}

// Built once, before any worker can ask, and only read afterwards.
const QString &selectAll(const Table &table)
{
    static const QHash<QLatin1StringView, QString> statements = [] {
        QHash<QLatin1StringView, QString> all;
        for (const Table &t : allTables())
            all.insert(t.name, selectAllSql(t));
        return all;
    }();
    return *statements.find(table.name);
}

QVariantList valuesOf(const QList<Assignment> &values)
{
    QVariantList binds;
    binds.reserve(values.size());
    for (const Assignment &a : values)
        binds.append(a.value);
    return binds;
}

} // namespace

std::optional<QVariantList> fetchRow(Database &db, const Table &table, qint64 key)
{
    Rows rows = db.select(selectAll(table), {key});
    if (!rows.next())
        return std::nullopt;
    QVariantList values;
    values.reserve(qsizetype(table.fields.size()));
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        values.append(rows.value(int(i)));
    return values;
}

std::optional<QVariant> fetchField(Database &db, const Table &table, const Field &field, qint64 key)
{
    Rows rows = db.select(u"SELECT " + quoted(field.name) + u" FROM " + quoted(table.name)
                              + u" WHERE \"NUMKEY\" = ?",
                          {key});
    if (!rows.next())
        return std::nullopt;
    return rows.value(0);
}

qint64 insertRow(Database &db, const Table &table, const QList<Assignment> &values)
{
    QString sql = u"INSERT INTO " + quoted(table.name);
    if (values.isEmpty()) {
        sql += u" DEFAULT VALUES";
    } else {
        QStringList columns;
        for (const Assignment &a : values)
            columns.append(quoted(table.fields[a.field].name));
        sql += u" (" + columns.join(u", ") + u") VALUES (?"
               + QStringLiteral(", ?").repeated(values.size() - 1) + u')';
    }
    sql += u" RETURNING \"NUMKEY\"";
    Rows rows = db.select(sql, valuesOf(values));
    if (!rows.next())
        throw DbError(u"no key returned for a new row of " + table.name);
    return rows.value(0).toLongLong();
}

bool updateRow(Database &db, const Table &table, qint64 key, const QList<Assignment> &values)
{
    if (values.isEmpty()) {
        Rows rows
            = db.select(u"SELECT 1 FROM " + quoted(table.name) + u" WHERE \"NUMKEY\" = ?", {key});
        return rows.next();
    }
    QStringList sets;
    for (const Assignment &a : values)
        sets.append(quoted(table.fields[a.field].name) + u" = ?");
    QVariantList binds = valuesOf(values);
    binds.append(key);
    return db.exec(u"UPDATE " + quoted(table.name) + u" SET " + sets.join(u", ")
                       + u" WHERE \"NUMKEY\" = ?",
                   binds)
           > 0;
}

bool deleteRow(Database &db, const Table &table, qint64 key)
{
    return db.exec(u"DELETE FROM " + quoted(table.name) + u" WHERE \"NUMKEY\" = ?", {key}) > 0;
}

std::optional<QString> departmentName(Database &db, qint64 key)
{
    Rows rows
        = db.select(QStringLiteral("SELECT \"NAME\" FROM \"DEPA\" WHERE \"NUMKEY\" = ?"), {key});
    if (!rows.next())
        return std::nullopt;
    return rows.value(0).toString().trimmed();
}

} // namespace brxserver
