/*
 * Finds the companies that already have a database and keeps one connection per served company,
 * opened on first use. existingCompanies looks at files or schemas depending on the dialect. A
 * ConnectionPool opens a company's Database on its first get and reuses it until drop forgets it.
 */
#include "store/Companies.h"

#include "store/Database.h"

#include <QDir>
#include <QLoggingCategory>

namespace brxserver {

bool isCompanyId(QStringView id)
{
    // One to twelve characters, each an ASCII digit: "" and "0012a" fail, and "0012" passes.
    if (id.isEmpty() || id.size() > 12)
        return false;
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QStringList existingCompanies(const StoreConfig &config, QString *error)
{
    QStringList ids;
    if (config.dialect == Dialect::SQLite) {
        const QStringList files
            = QDir(config.dataDir).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // Drops the ".db" suffix, so "123.db" gives "123" while "backup.db" is skipped.
            const QString id = file.chopped(3);
            if (isCompanyId(id))
                ids.append(id);
        }
        return ids;
    }
    // An empty company ID opens a connection outside every company schema; when that fails, the
    // list comes back empty and error holds the reason.
    const std::unique_ptr<Database> db = Database::open(config, QString(), error);
    if (!db)
        return ids;
    Rows rows = db->select(
        QStringLiteral("SELECT schema_name FROM information_schema.schemata ORDER BY schema_name"));
    while (rows.next()) {
        const QString schema = rows.value(0).toString();
        if (schema.startsWith(u"brx_") && isCompanyId(schema.mid(4)))
            ids.append(schema.mid(4));
    }
    return ids;
}

ConnectionPool::ConnectionPool(StoreConfig config, QSet<QString> companies)
    : m_config(std::move(config))
    , m_companies(std::move(companies))
{}

ConnectionPool::~ConnectionPool() = default;

Database *ConnectionPool::get(const QString &companyId)
{
    if (!serves(companyId))
        return nullptr;
    auto it = m_open.find(companyId);
    if (it != m_open.end())
        return it->second.get();
    QString error;
    std::unique_ptr<Database> db = Database::open(m_config, companyId, &error);
    // A failed open is not cached, so the next get tries again.
    if (!db) {
        qWarning().noquote() << "cannot open the database of company" << companyId << ":" << error;
        return nullptr;
    }
    return m_open.emplace(companyId, std::move(db)).first->second.get();
}

void ConnectionPool::drop(const QString &companyId)
{
    m_open.erase(companyId);
}

} // namespace brxserver
