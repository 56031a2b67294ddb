#pragma once

#include "store/StoreConfig.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <memory>

namespace brxserver {

class Database;

// Company IDs are installation numbers: digits only, so that they can name files and schemas.
bool isCompanyId(QStringView id);

// The companies that already have a database: SQLite files "<ID>.db" in the data folder, or
// PostgreSQL schemas "brx_<ID>".
QStringList existingCompanies(const StoreConfig &config, QString *error);

// The connections of one worker thread, one per company, opened when first needed. Only the
// companies prepared at start-up are served.
class ConnectionPool
{
public:
    ConnectionPool(StoreConfig config, QSet<QString> companies);
    ~ConnectionPool();

    bool serves(const QString &companyId) const { return m_companies.contains(companyId); }
    // Nothing when the company is not served or its database cannot be opened.
    Database *get(const QString &companyId);
    // Forgets a connection after an error, so that the next request opens a fresh one.
    void drop(const QString &companyId);

private:
    StoreConfig m_config;
    QSet<QString> m_companies;
    std::map<QString, std::unique_ptr<Database>> m_open;
};

} // namespace brxserver
