/*
 * Carries out the side rules of a record save. saveWithRules runs them in a fixed order inside the
 * caller's write transaction: checkAgainstStored may refuse before anything is written, beforeSave
 * moves a department's streets while the department row still holds its old number, the row is
 * then inserted or updated, and afterSave fills the fields the server owns. afterSave fills an
 * order's number, date, VAT percentages and net amounts, refreshes a merchandise's choice flags,
 * or ends a user's other logins. checkAssignments needs no database and only checks USERS access
 * levels. Tables are told apart by name, and fields by the index that fieldIndex gives and
 * Assignment::field carries.
 */
#include "commands/RecordRules.h"

#include "commands/Command.h"
#include "commands/OrderLocks.h"
#include "commands/OverviewCommands.h"
#include "commands/ServerClock.h"
#include "commands/Texts.h"
#include "protocol/Numbers.h"
#include "store/Catalog.h"
#include "store/ChoiceLists.h"
#include "store/Database.h"
#include "store/Settings.h"

namespace brxserver {

namespace {

// Used by fillNewOrder when the setting TAXPER_F or TAXPER_H is empty.
constexpr double DefaultFullRate = 25;
constexpr double DefaultHalfRate = 15;

bool isTable(const Table &table, const char *name)
{
    return table.name == QLatin1StringView(name);
}

// Only an empty setting takes the fallback; any other text is read with leadingNumber.
double settingOr(Database &db, const QString &name, double fallback)
{
    const QString text = readSetting(db, name);
    return text.isEmpty() ? fallback : leadingNumber(text);
}

// The amounts without VAT at either rate. The drive charge belongs to the half rate when the
// setting HTDRIVCHG says so, else to the full rate.
void computeNetAmounts(Database &db, qint64 key)
{
    double full = 0, half = 0, fullRate = 0, halfRate = 0;
    {
        // Kept in its own block so that the rows are done with before the UPDATE on the same table
        // runs.
        Rows rows = db.select(
            QStringLiteral("SELECT \"MERCAMT_F\", \"MERCAMT_H\", \"DRIVCHG\", \"DRIVCHG_HT\","
                           " \"TAXPER_F\", \"TAXPER_H\" FROM \"ORDERS\" WHERE \"NUMKEY\" = ?"),
            {key});
        // An order key with no row computes and writes nothing.
        if (!rows.next())
            return;
        const double driveCharge = rows.value(2).toDouble();
        // "T" puts the drive charge into the half-rate amount, anything else into the full-rate
        // one: MERCAMT_F 100, MERCAMT_H 50 and DRIVCHG 10 with "F" give full 110 and half 50.
        const bool driveChargeHalf = rows.value(3).toString() == u"T";
        full = rows.value(0).toDouble() + (driveChargeHalf ? 0 : driveCharge);
        half = rows.value(1).toDouble() + (driveChargeHalf ? driveCharge : 0);
        fullRate = rows.value(4).toDouble();
        halfRate = rows.value(5).toDouble();
    }
    const auto net = [](double gross, double rate) {
        // Stored amounts include VAT, so net = gross * 100 / (100 + rate): 110 at 25 gives 11000 /
        // 125 = 88.00. A rate of -100 or below would divide by zero or flip the sign, so the gross
        // amount is kept.
        return rate <= -100 ? gross : roundToCents(gross * 100 / (100 + rate));
    };
    db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"NETAMT_F\" = ?, \"NETAMT_H\" = ?"
                           " WHERE \"NUMKEY\" = ?"),
            {net(full, fullRate), net(half, halfRate), key});
}

qint64 nextOrderNumber(Database &db)
{
    // The increment and the new value come from one statement inside the save's transaction.
    Rows rows = db.select(QStringLiteral("UPDATE counters SET value = value + 1"
                                         " WHERE name = 'ORDERNO' RETURNING value"));
    // A missing counter row throws instead of giving the order number 0.
    if (!rows.next())
        throw DbError(QStringLiteral("the order number counter is missing"));
    return rows.value(0).toLongLong();
}

// A new order starts with status 0 and today's date and time; the VAT percentages are those
// in force when it was taken.
void fillNewOrder(Database &db, qint64 key)
{
    const QDateTime now = ServerClock::now();
    // Only a setting of exactly 1 puts the drive charge at the half rate; an empty setting counts
    // as 0.
    const bool driveChargeHalf = settingOr(db, QStringLiteral("HTDRIVCHG"), 0) == 1;
    // Runs on the freshly inserted row, so these values replace anything the insert stored in the
    // same fields.
    db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"NUMBER\" = ?, \"ORDDATE\" = ?, \"ORDTIME\" = ?,"
                           " \"ORD_STATUS\" = 0, \"TAXPER_F\" = ?, \"TAXPER_H\" = ?,"
                           " \"DRIVCHG_HT\" = ? WHERE \"NUMKEY\" = ?"),
            {nextOrderNumber(db),
             ServerClock::dateText(now),
             ServerClock::timeText(now),
             settingOr(db, QStringLiteral("TAXPER_F"), DefaultFullRate),
             settingOr(db, QStringLiteral("TAXPER_H"), DefaultHalfRate),
             driveChargeHalf ? QStringLiteral("T") : QStringLiteral("F"),
             key});
}

// The value the save gives that field; nothing when it leaves the field as it is.
const QVariant *
assignedValue(const Table &table, const QList<Assignment> &assigned, const char *field)
{
    // The field's position in table.fields, the same index assignmentsFor gives an Assignment
    // (value i sits at field i + 1, after NUMKEY).
    const qsizetype index = table.fieldIndex(QLatin1StringView(field));
    for (const Assignment &a : assigned) {
        if (a.field == index)
            return &a.value;
    }
    return nullptr;
}

bool assigns(const Table &table, const QList<Assignment> &assigned, const char *field)
{
    return assignedValue(table, assigned, field) != nullptr;
}

} // namespace

QString checkAssignments(const Table &table, const QList<Assignment> &assigned)
{
    // USERS is the only table with a rule here; every other table passes.
    if (!isTable(table, "USERS"))
        return {};
    const qsizetype level = table.fieldIndex(QLatin1StringView("ACCESSLEVEL"));
    for (const Assignment &a : assigned) {
        const double value = a.value.toDouble();
        // Only 0, 1 and 2 pass: 1.5 or 3 is refused with the formatted value. A cleared level is
        // stored as 0 and passes.
        if (a.field == level && value != 0 && value != 1 && value != 2)
            return Texts::badAccessLevel(formatNumber(value));
    }
    return {};
}

void afterSave(Database &db,
               const Table &table,
               qint64 key,
               bool created,
               const QList<Assignment> &assigned,
               const Session &session)
{
    if (isTable(table, "ORDERS")) {
        // A new order is filled first, so that computeNetAmounts reads the VAT percentages just
        // set.
        if (created)
            fillNewOrder(db, key);
        // Recomputed on every order save, since any amount, the drive charge or a percentage may
        // have changed.
        computeNetAmounts(db, key);
        // The rules let a save set the flag only on an order not cancelled before.
        const QVariant *canceled = assignedValue(table, assigned, "CANCELED");
        // Only an assignment of "T" is logged; a save setting "F" or not touching CANCELED logs
        // nothing.
        if (canceled && canceled->toString() == u"T")
            logOrderEvent(db,
                          key,
                          QStringLiteral("CANCEL"),
                          session,
                          QStringLiteral("F"),
                          QStringLiteral("T"));
    } else if (isTable(table, "MERC")) {
        // Runs on every merchandise save, whatever fields it changed.
        refreshChoiceFlags(db, key);
    } else if (isTable(table, "USERS") && !created && assigns(table, assigned, "PASSWORD")) {
        // A password is assigned only when the client sent something other than PasswordShown, so
        // a save that sends the shown text back ends no logins. The caller's own login, matched by
        // loginRef, stays open.
        db.exec(QStringLiteral("UPDATE sessions SET ended = 1 WHERE userkey = ? AND loginref <> ?"),
                {key, session.loginRef});
    }
}

void beforeSave(Database &db, const Table &table, qint64 key, const QList<Assignment> &assigned)
{
    // Otherwise a later department given the old number would take the streets over.
    if (isTable(table, "DEPA") && key != 0) {
        // Only a save that assigns NUMBER moves streets; key 0 is a new department, which has no
        // streets yet.
        if (const QVariant *number = assignedValue(table, assigned, "NUMBER"))
            moveDepartmentStreets(db, key, number->toDouble());
    }
}

void moveDepartmentStreets(Database &db, qint64 department, double number)
{
    // The subquery reads DEPA's stored number, so this must run before updateRow. Department key 5
    // changing from 12 to 14 moves the streets with DEPANUM 12 to 14, unless another department
    // also has number 12.
    db.exec(
        QStringLiteral("UPDATE \"STREET\" SET \"DEPANUM\" = ? WHERE \"DEPANUM\" <> ?"
                       " AND \"DEPANUM\" IN (SELECT \"NUMBER\" FROM \"DEPA\" WHERE \"NUMKEY\" = ?)"
                       " AND NOT EXISTS (SELECT 1 FROM \"DEPA\""
                       " WHERE \"NUMBER\" = \"STREET\".\"DEPANUM\" AND \"NUMKEY\" <> ?)"),
        {number, number, department, department});
}

QString
checkAgainstStored(Database &db, const Table &table, qint64 key, const QList<Assignment> &assigned)
{
    // Checked under the write lock: of two cancellations at once, the second is refused. The
    // cancellation's own messages come first; whatever else the save carries is then held to
    // what the order's stage leaves open.
    if (isTable(table, "ORDERS") && key != 0) {
        // The cancellation's check runs before the general stage check, so its message wins.
        if (const QVariant *canceled = assignedValue(table, assigned, "CANCELED")) {
            const QString refused = checkCancellation(db, key, canceled->toString());
            if (!refused.isEmpty())
                return refused;
        }
        return checkOrderSave(db, table, key, assigned);
    }
    if (isTable(table, "ORDELIN"))
        return checkOrderLineSave(db, table, key, assigned);
    // A new user cannot lower anyone's level, so only saves of existing users are checked.
    if (!isTable(table, "USERS") || key == 0)
        return {};
    const qsizetype levelField = table.fieldIndex(QLatin1StringView("ACCESSLEVEL"));
    for (const Assignment &a : assigned) {
        // Only an assignment that puts the level below Administrator needs another administrator
        // to remain.
        if (a.field != levelField || a.value.toDouble() >= double(Administrator))
            continue;
        // Read under the save's write lock, so the count includes every committed change before
        // this save.
        Rows rows = db.select(QStringLiteral("SELECT 1 FROM \"USERS\" WHERE \"ACCESSLEVEL\" >= ?"
                                             " AND \"NUMKEY\" <> ? LIMIT 1"),
                              {double(Administrator), key});
        if (!rows.next())
            return Texts::lastAdministratorLevel();
    }
    return {};
}

QString saveWithRules(Database &db,
                      const Table &table,
                      qint64 key,
                      const QList<Assignment> &assigned,
                      const Session &session,
                      qint64 *savedKey)
{
    // A refusal here comes before anything is written.
    const QString refusal = checkAgainstStored(db, table, key, assigned);
    if (!refusal.isEmpty())
        return refusal;
    // Before the row changes, so that moveDepartmentStreets still finds the department's old
    // number.
    beforeSave(db, table, key, assigned);
    const bool created = key == 0;
    *savedKey = created ? insertRow(db, table, assigned) : key;
    // beforeSave may already have written; saveRecord then returns without committing the
    // transaction.
    if (!created && !updateRow(db, table, key, assigned))
        return Texts::noSuchRecord();
    // Gets the saved key, so a new order is filled under the key insertRow gave it.
    afterSave(db, table, *savedKey, created, assigned, session);
    return {};
}

} // namespace brxserver
