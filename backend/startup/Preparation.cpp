/*
 * Gets every company's database ready before serving. prepareCompanies gathers the IDs that
 * already have a database, those named with --company and, with --demo, the demo company, then
 * calls prepare once for each; prepare opens the database, migrates and verifies its schema, and
 * adds demo data and the requested administrator. The first company that fails stops the run, with
 * its ID in the message.
 */
#include "startup/Preparation.h"

#include "commands/ServerClock.h"
#include "demo/DemoData.h"
#include "demo/DemoVolume.h"
#include "startup/Options.h"
#include "store/Catalog.h"
#include "store/Companies.h"
#include "store/Database.h"
#include "store/Migrations.h"
#include "store/Passwords.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>

namespace brxserver {

namespace {

// Looks the user up by USERID; an existing row gets the new password hash and the Administrator
// level, otherwise a row is inserted that also carries the ID and the name ADMINISTRATOR. The
// lookup and the write share one write transaction, committed only at the end.
void ensureAdministrator(Database &db, const QString &userId, const QString &password)
{
    const Table &users = *findTable(QLatin1StringView("USERS"));
    const auto field = [&](const char *name) {
        return users.fieldIndex(QLatin1StringView(name));
    };
    QList<Assignment> values = {{field("PASSWORD"), hashPassword(password)},
                                {field("ACCESSLEVEL"), double(Administrator)}};
    WriteTransaction transaction(db);
    qint64 key = 0;
    {
        Rows rows = db.select(
            QStringLiteral("SELECT \"NUMKEY\" FROM \"USERS\" WHERE \"USERID\" = ?"), {userId});
        if (rows.next())
            key = rows.value(0).toLongLong();
    }
    if (key != 0) {
        updateRow(db, users, key, values);
    } else {
        values.append({field("USERID"), userId});
        values.append({field("NAME"), QStringLiteral("ADMINISTRATOR")});
        insertRow(db, users, values);
    }
    transaction.commit();
}

QString prepare(const ServerOptions &options, const QString &companyId)
{
    QString error;
    const std::unique_ptr<Database> db = Database::open(options.store, companyId, &error);
    if (!db)
        return error;
    try {
        migrate(*db);
        error = verifySchema(*db);
        if (!error.isEmpty())
            return error;
        if (options.demo && companyId == DemoCompany) {
            const QDate today = ServerClock::now().date();
            const bool volume = options.demoVolume > 0;
            // With a volume the ordinary history is 0 days, and the volume generator runs only
            // when createDemoData made data in this run, so a restart on an already filled demo
            // company adds nothing.
            const bool created = createDemoData(*db, today, volume ? 0 : options.demoHistoryDays);
            qInfo().noquote() << (created ? "demo data created in company"
                                          : "demo company already has data:")
                              << companyId;
            if (created && volume) {
                QElapsedTimer timer;
                timer.start();
                createDemoVolume(*db, today, options.demoVolume);
                qInfo().noquote() << "demo volume of" << options.demoVolume << "orders made in"
                                  << timer.elapsed() / 1000.0 << "s";
            }
        }
        // The administrator goes only into companies named with --company, not into those served
        // because they already have a database or because of --demo alone.
        if (!options.adminUser.isEmpty() && options.companies.contains(companyId))
            ensureAdministrator(*db, options.adminUser, options.adminPassword);
    } catch (const DbError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace

std::optional<QSet<QString>> prepareCompanies(const ServerOptions &options, QString *error)
{
    if (options.store.dialect == Dialect::SQLite && !QDir().mkpath(options.store.dataDir)) {
        *error = u"cannot make the data folder " + options.store.dataDir;
        return std::nullopt;
    }
    QString why;
    QStringList ids = existingCompanies(options.store, &why);
    if (!why.isEmpty()) {
        *error = why;
        return std::nullopt;
    }
    ids += options.companies;
    if (options.demo)
        ids.append(DemoCompany);
    // The set drops duplicates, so a company that both exists and is named is prepared once.
    const QSet<QString> companies(ids.begin(), ids.end());
    for (const QString &id : companies) {
        why = prepare(options, id);
        if (!why.isEmpty()) {
            *error = u"company " + id + u": " + why;
            return std::nullopt;
        }
        qInfo().noquote() << "serving company" << id;
    }
    return companies;
}

} // namespace brxserver
