#include "commands/DeleteRules.h"

#include "commands/Command.h"
#include "commands/OrderKeepRule.h"
#include "commands/OrderLocks.h"
#include "commands/RecordRules.h"
#include "commands/Texts.h"
#include "store/Catalog.h"
#include "store/ChoiceLists.h"
#include "store/Database.h"
#include "store/RecordStore.h"

namespace brxserver {

namespace {

bool isTable(const Table &table, const char *name)
{
    return table.name == QLatin1StringView(name);
}

// Whether a row of `table` has `key` in `field`; both names come from the catalog.
bool referredTo(Database &db, QLatin1StringView table, QLatin1StringView field, qint64 key)
{
    Q_ASSERT(findTable(table) && findTable(table)->field(field));
    Rows rows = db.select(u"SELECT 1 FROM \"" + table + u"\" WHERE \"" + field + u"\" = ? LIMIT 1",
                          {key});
    return rows.next();
}

// What keeps an order, or a line of an order, from being deleted: what the clean-up keeps,
// and for a line also the money of a settled or invoiced order.
QString orderRefusal(Database &db, qint64 order, bool line)
{
    switch (OrderKeep::reasonToKeep(db, order)) {
    case OrderKeep::OpenInvoice:
        return Texts::orderOnOpenInvoice(line);
    case OrderKeep::OnAccount:
        return Texts::orderOnAccountNotInvoiced(line);
    case OrderKeep::NotSettled:
        return Texts::orderNotSettled(line);
    case OrderKeep::SettlementKept:
        return Texts::orderInSettlement(line);
    default:
        return {};
    }
}

QString refusal(Database &db, const Table &table, qint64 key, const Session &session)
{
    using L = QLatin1StringView;
    if (isTable(table, "ORDERS"))
        return orderRefusal(db, key, false);
    if (isTable(table, "ORDELIN")) {
        const QString kept = orderRefusal(db, orderOfLine(db, key), true);
        return kept.isEmpty() ? checkOrderLineDelete(db, key) : kept;
    }
    if (isTable(table, "DRIV") && referredTo(db, L("ORDERS"), L("DRIVKEY"), key))
        return Texts::driverHasOrders();
    if (isTable(table, "DEPA") && referredTo(db, L("ORDERS"), L("DEPAKEY"), key))
        return Texts::departmentHasOrders();
    if (isTable(table, "CUST") && referredTo(db, L("ORDERS"), L("CUSTKEY"), key))
        return Texts::customerHasOrders();
    if (isTable(table, "MERC") && referredTo(db, L("ORDELIN"), L("MERCKEY"), key))
        return Texts::merchandiseHasOrderLines();
    if (isTable(table, "MGROUP")) {
        if (referredTo(db, L("MERC"), L("MGROUPKEY"), key))
            return Texts::groupHasMerchandise();
        if (referredTo(db, L("ORDELIN"), L("MGROUPKEY"), key))
            return Texts::groupHasOrderLines();
    }
    if (isTable(table, "USERS") && referredTo(db, L("ORDERS"), L("USERKEY"), key))
        return Texts::userHasOrders();
    // Only administrators delete users; as none may delete himself, one always remains.
    if (isTable(table, "USERS") && key == session.userKey)
        return Texts::cannotDeleteYourself();
    return {};
}

// Streets know their department by its number, so a later department given the same number
// would take over the streets of a deleted one: they lose the number first, unless another
// department has it. They are then served by no department (number 0) until they are given one
// in the street window or by postcode range. Refusing instead would leave the user no easy way
// to release exactly these streets: a postcode range may take in streets of other departments.
void beforeDelete(Database &db, const Table &table, qint64 key)
{
    if (isTable(table, "DEPA"))
        moveDepartmentStreets(db, key, 0);
}

// Logins and choice-list entries go with their rows by the database's own references.
void afterDelete(Database &db, const Table &table, qint64 key)
{
    if (isTable(table, "CHOICE"))
        refreshAllChoiceFlags(db);
    else if (isTable(table, "DEPA"))
        db.exec(QStringLiteral("UPDATE \"CUST\" SET \"DEPAKEY\" = 0 WHERE \"DEPAKEY\" = ?"), {key});
}

} // namespace

QString deleteWithRules(Database &db, const Table &table, qint64 key, const Session &session)
{
    WriteTransaction transaction(db);
    const QString refused = refusal(db, table, key, session);
    if (!refused.isEmpty())
        return refused;
    beforeDelete(db, table, key);
    // An order takes its lines, and the settlements it was the only order of, with it.
    if (isTable(table, "ORDERS"))
        OrderKeep::deleteOrders(db, OrderKeep::Reach::order(key));
    else if (deleteRow(db, table, key))
        afterDelete(db, table, key);
    transaction.commit();
    return {};
}

} // namespace brxserver
