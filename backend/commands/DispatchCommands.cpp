#include "commands/DispatchCommands.h"

#include "commands/ListLayout.h"
#include "commands/OverviewCommands.h"
#include "commands/Parameters.h"
#include "commands/ServerClock.h"
#include "commands/SettlementReceipts.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Joined.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "protocol/Separators.h"
#include "store/Database.h"
#include "store/RecordStore.h"
#include "store/Settings.h"

#include <QRegularExpression>
#include <QSet>

namespace brxserver {

namespace {

// Order states: taken, driven out, driven back, settled with the driver, settled with the shop.
enum OrderStatus { Taken = 0, DrivenOut = 1, DrivenBack = 2, DriverSettled = 3, ShopSettled = 4 };

// The messages of this family.
namespace Say {

QString orderText(double number)
{
    return u"Bestilling nr " + formatNumber(number);
}
QString noSuchOrder()
{
    return QStringLiteral("Bestillingen finnes ikke.");
}
QString noSuchDriver()
{
    return QStringLiteral("Sj\u00E5f\u00F8ren finnes ikke.");
}
QString driverNotActive(const QString &driver)
{
    return u"Sj\u00E5f\u00F8r " + driver + u" er ikke aktiv.";
}
QString cancelled(double number)
{
    return orderText(number) + u" er annulert.";
}
QString settled(double number)
{
    return orderText(number) + u" er allerede gjort opp.";
}
QString drivenOut(double number, const QString &driver)
{
    return orderText(number) + u" er allerede kj\u00F8rt ut (sj\u00E5f\u00F8r " + driver + u").";
}
QString drivenBack(double number)
{
    return orderText(number) + u" er allerede levert tilbake.";
}
QString notDrivenOut(double number)
{
    return orderText(number) + u" er ikke kj\u00F8rt ut.";
}
QString takeOut(double number)
{
    return orderText(number) + u" skal hentes og kj\u00F8res ikke ut.";
}
QString noShop(double number)
{
    return orderText(number) + u" er ikke sendt til noen avdeling.";
}
QString notOneDriver()
{
    return QStringLiteral(
        "Bestillingene h\u00F8rer ikke til samme sj\u00E5f\u00F8r og samme avdeling.");
}
QString badDiscount(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("Ugyldig rabatt.")
                                    : u"Ugyldig rabatt: " + Texts::shown(text.trimmed());
}
QString negativeDiscount()
{
    return QStringLiteral("Rabatten kan ikke v\u00E6re negativ.");
}
QString discountAboveTotal(double number, double total)
{
    return u"Rabatten er st\u00F8rre enn bel\u00F8pet p\u00E5 " + orderText(number).toLower()
           + u" (" + Receipts::amountText(total) + u").";
}
QString nothingForDriver(const QString &driver)
{
    return u"Sj\u00E5f\u00F8r " + driver
           + u" har ingen tilbakeleverte bestillinger \u00E5 gj\u00F8re opp i avdelingen.";
}
QString nothingForDepartment(const QString &name)
{
    return u"Avdeling " + name + u" har ingen bestillinger \u00E5 gj\u00F8re opp.";
}
QString noSuchDriverSettlement(qint64 number)
{
    return u"Sj\u00E5f\u00F8roppgj\u00F8r nr " + QString::number(number) + u" finnes ikke.";
}
QString noSuchDepartmentSettlement(qint64 number)
{
    return u"Avdelingsoppgj\u00F8r nr " + QString::number(number) + u" finnes ikke.";
}

} // namespace Say

// The parameter text as `count` keys (whole numbers above 0); nothing, with the message given,
// when it is not.
std::optional<QList<qint64>> keyParameters(CommandContext &c, qsizetype count)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, count);
    QList<qint64> keys;
    if (parts) {
        for (const QString &part : *parts) {
            const std::optional<qint64> key = parseWholeNumber(part);
            if (!key || *key <= 0)
                break;
            keys << *key;
        }
    }
    if (keys.size() != count) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return std::nullopt;
    }
    return keys;
}

QString nowText()
{
    const QDateTime now = ServerClock::now();
    return ServerClock::dateText(now) + u' ' + ServerClock::timeText(now);
}

struct Driver
{
    qint64 key = 0;
    QString shown; // number and name
    bool active = false;
    double number = 0;
};

std::optional<Driver> findDriver(Database &db, qint64 key)
{
    Rows rows = db.select(QStringLiteral("SELECT \"NUMBER\", \"NAME\", \"ACTIVE\" FROM \"DRIV\""
                                         " WHERE \"NUMKEY\" = ?"),
                          {key});
    if (!rows.next())
        return std::nullopt;
    Driver d;
    d.key = key;
    d.number = rows.value(0).toDouble();
    d.shown = QString(formatNumber(d.number) + u' ' + rows.value(1).toString()).trimmed();
    d.active = rows.value(2).toString() == u"T";
    return d;
}

// The department status list shows when each shop was last at work and with which version of
// the program: its order lists, drive-backs and settlements leave that trace.
void noteContact(CommandContext &c, qint64 department)
{
    const QDateTime now = ServerClock::now();
    c.db.exec(QStringLiteral("UPDATE \"DEPA\" SET \"LASTCONTDAT\" = ?, \"LASTCONTTIM\" = ?,"
                             " \"LASTCONTVER\" = ? WHERE \"NUMKEY\" = ?"),
              {ServerClock::dateText(now),
               ServerClock::timeText(now),
               c.request.clientVersion.left(20),
               department});
}

struct OrderState
{
    double number = 0;
    qint64 department = 0;
    int status = 0;
    bool cancelled = false;
    bool takeOut = false;
    qint64 driver = 0;
    QString driverShown;
    double total = 0;
    double extraDiscount = 0;
};

std::optional<OrderState> readOrder(Database &db, qint64 key)
{
    Rows rows = db.select(
        QStringLiteral("SELECT o.\"NUMBER\", o.\"DEPAKEY\", o.\"ORD_STATUS\", o.\"CANCELED\","
                       " o.\"TAKEOUT\", o.\"DRIVKEY\", v.\"NUMBER\", v.\"NAME\", o.\"TOTAMT\","
                       " o.\"XDISCOUNT\" FROM \"ORDERS\" o"
                       " LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = o.\"DRIVKEY\""
                       " WHERE o.\"NUMKEY\" = ?"),
        {key});
    if (!rows.next())
        return std::nullopt;
    OrderState o;
    o.number = rows.value(0).toDouble();
    o.department = rows.value(1).toLongLong();
    o.status = int(rows.value(2).toDouble());
    o.cancelled = rows.value(3).toString() == u"T";
    o.takeOut = rows.value(4).toString() == u"T";
    o.driver = rows.value(5).toLongLong();
    if (!rows.value(6).isNull())
        o.driverShown
            = QString(formatNumber(rows.value(6).toDouble()) + u' ' + rows.value(7).toString())
                  .trimmed();
    o.total = rows.value(8).toDouble();
    o.extraDiscount = rows.value(9).toDouble();
    return o;
}

// What no change of an order's way out may pass: an order that is not there, is cancelled, or
// is settled already. Empty when none of these holds.
QString closedOrderRefusal(const std::optional<OrderState> &order)
{
    if (!order)
        return Say::noSuchOrder();
    if (order->cancelled)
        return Say::cancelled(order->number);
    if (order->status >= DriverSettled)
        return Say::settled(order->number);
    return {};
}

QString dayMonth(const QString &yyyymmdd)
{
    return yyyymmdd.size() == 8 ? yyyymmdd.mid(6, 2) + u'.' + yyyymmdd.mid(4, 2) : yyyymmdd;
}

QString deliveryAddress(const Rows &rows, int street)
{
    return joined({rows.value(street).toString(),
                   rows.value(street + 1).toString(),
                   rows.value(street + 2).toString()});
}

// The department's orders that have not gone out yet, oldest first, under the department
// window's heading: number, where it goes ("HENTES" and the customer for a take-out order), map
// reference, amount, and the date and time it was taken. Cancelled orders are not listed.
void undeliveredOrders(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("Best.nr  Adresse                             Kartref    Bel\u00F8p  Dato"
                       "        Tid"),
        {{QStringLiteral("Best.nr"), ListLayout::Right},
         {QStringLiteral("Adresse")},
         {QStringLiteral("Kartref")},
         {QStringLiteral("Bel\u00F8p"), ListLayout::Right},
         {QStringLiteral("Dato")},
         {QStringLiteral("Tid")}});
    const std::optional<QList<qint64>> keys = keyParameters(c, 1);
    if (!keys)
        return;
    const qint64 department = keys->at(0);
    if (!departmentName(c.db, department)) {
        c.answer.setMessage(Texts::noSuchDepartment());
        return;
    }
    {
        Rows rows = c.db.select(
            QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\", \"DEL_STREET\", \"DEL_HOUSENO\","
                           " \"DEL_ENTRANCE\", \"DEL_MAPREF\", \"TOTAMT\", \"ORDDATE\","
                           " \"ORDTIME\", \"TAKEOUT\", \"DEL_CUSTNAME\" FROM \"ORDERS\""
                           " WHERE \"DEPAKEY\" = ? AND \"ORD_STATUS\" = 0"
                           " AND \"CANCELED\" <> 'T'"
                           " ORDER BY \"ORDDATE\", \"ORDTIME\", \"NUMKEY\""),
            {department});
        while (rows.next()) {
            const QString address = rows.value(9).toString() == u"T"
                                        ? QString(u"HENTES " + rows.value(10).toString()).trimmed()
                                        : deliveryAddress(rows, 2);
            c.answer.addRow(QStringList{QString::number(rows.value(0).toLongLong()),
                                        layout.line({formatNumber(rows.value(1).toDouble()),
                                                     address,
                                                     rows.value(5).toString().trimmed(),
                                                     Receipts::amountText(rows.value(6).toDouble()),
                                                     Receipts::dateText(rows.value(7).toString()),
                                                     rows.value(8).toString().left(5)})});
        }
    }
    noteContact(c, department);
}

// The driver with that employee number: key and name. An unknown number gives key 0 and no
// name. A driver no longer active is found too, so that the orders he still has can be
// settled; he cannot take new ones (DRIVEOUT).
void driverByNumber(CommandContext &c)
{
    const std::optional<double> number = parseNumber(c.request.parameters);
    if (number && *number != 0) {
        Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"NAME\" FROM \"DRIV\""
                                               " WHERE \"NUMBER\" = ?"
                                               " ORDER BY CASE WHEN \"ACTIVE\" = 'T' THEN 0"
                                               " ELSE 1 END, \"NUMKEY\""),
                                {*number});
        if (rows.next()) {
            c.answer.setValue(QString::number(rows.value(0).toLongLong()) + FieldSeparator
                              + rows.value(1).toString().trimmed());
            return;
        }
    }
    c.answer.setValue(QStringLiteral("0") + FieldSeparator);
}

// An order of a shop leaves with an active driver: status 1, the driver's key and number and
// the time. Refused, with nothing changed, for an order that is cancelled, not yet sent to a
// shop, to be picked up, already out or back, or settled, and for a driver who is unknown or no
// longer active. Two shops driving out one order at once: the first wins, the second is told.
void driveOut(CommandContext &c)
{
    const std::optional<QList<qint64>> keys = keyParameters(c, 2);
    if (!keys)
        return;
    WriteTransaction transaction(c.db);
    const std::optional<OrderState> order = readOrder(c.db, keys->at(0));
    const std::optional<Driver> driver = findDriver(c.db, keys->at(1));
    const QString refusal = [&]() -> QString {
        if (QString closed = closedOrderRefusal(order); !closed.isEmpty())
            return closed;
        if (order->status == DrivenBack)
            return Say::drivenBack(order->number);
        if (order->status == DrivenOut)
            return Say::drivenOut(order->number, order->driverShown);
        if (order->department == 0)
            return Say::noShop(order->number);
        if (order->takeOut)
            return Say::takeOut(order->number);
        if (!driver)
            return Say::noSuchDriver();
        if (!driver->active)
            return Say::driverNotActive(driver->shown);
        return {};
    }();
    if (!refusal.isEmpty()) {
        c.answer.setMessage(refusal);
        return;
    }
    c.db.exec(
        QStringLiteral("UPDATE \"ORDERS\" SET \"ORD_STATUS\" = 1, \"DRIVKEY\" = ?,"
                       " \"DRIVNO\" = ?, \"DRIVTIME\" = ? WHERE \"NUMKEY\" = ?"),
        {driver->key, driver->number, ServerClock::timeText(ServerClock::now()), keys->at(0)});
    transaction.commit();
    c.answer.setValue(QStringLiteral("T"));
}

// The orders a driver took out from the shop and has not brought back, in the order he took
// them, under the drive-back heading: number, where it went, date and time taken, payment,
// amount and the extra discount given so far.
void driverOrders(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("Best.nr  Adresse                             Dato   Tid    Betaling  "
                       "Bel\u00F8p   X-Rab"),
        {{QStringLiteral("Best.nr"), ListLayout::Right},
         {QStringLiteral("Adresse")},
         {QStringLiteral("Dato")},
         {QStringLiteral("Tid")},
         {QStringLiteral("Betaling")},
         {QStringLiteral("Bel\u00F8p"), ListLayout::Right},
         {QStringLiteral("X-Rab"), ListLayout::Right}});
    const std::optional<QList<qint64>> keys = keyParameters(c, 2);
    if (!keys)
        return;
    const qint64 department = keys->at(0);
    if (!departmentName(c.db, department)) {
        c.answer.setMessage(Texts::noSuchDepartment());
        return;
    }
    if (!findDriver(c.db, keys->at(1))) {
        c.answer.setMessage(Say::noSuchDriver());
        return;
    }
    {
        Rows rows = c.db.select(
            QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\", \"DEL_STREET\", \"DEL_HOUSENO\","
                           " \"DEL_ENTRANCE\", \"ORDDATE\", \"ORDTIME\", \"PAYTYPE\", \"TOTAMT\","
                           " \"XDISCOUNT\" FROM \"ORDERS\""
                           " WHERE \"DEPAKEY\" = ? AND \"ORD_STATUS\" = 1 AND \"DRIVKEY\" = ?"
                           " AND \"CANCELED\" <> 'T'"
                           " ORDER BY \"DRIVTIME\", \"ORDDATE\", \"ORDTIME\", \"NUMKEY\""),
            {department, keys->at(1)});
        while (rows.next()) {
            const double discount = rows.value(9).toDouble();
            c.answer.addRow(QStringList{
                QString::number(rows.value(0).toLongLong()),
                layout.line({formatNumber(rows.value(1).toDouble()),
                             deliveryAddress(rows, 2),
                             dayMonth(rows.value(5).toString()),
                             rows.value(6).toString().left(5),
                             Receipts::shortPaymentName(rows.value(7).toInt()),
                             Receipts::amountText(rows.value(8).toDouble()),
                             discount != 0 ? Receipts::amountText(discount) : QString()})});
        }
    }
    noteContact(c, department);
}

// The driver is back with these orders (the keys of his drive-back list): each goes to status
// 2 with the time it came back. All or nothing: an order that is not out, is cancelled, back
// already or settled, or that belongs to another driver or shop than the first, refuses the
// whole list with nothing changed.
void driveBack(CommandContext &c)
{
    const qsizetype count = c.request.parameters.count(FieldSeparator) + 1;
    const std::optional<QList<qint64>> keys = keyParameters(c, count);
    if (!keys)
        return;
    if (QSet<qint64>(keys->begin(), keys->end()).size() != keys->size()) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    WriteTransaction transaction(c.db);
    std::optional<OrderState> first;
    for (const qint64 key : *keys) {
        const std::optional<OrderState> order = readOrder(c.db, key);
        const QString refusal = [&]() -> QString {
            if (QString closed = closedOrderRefusal(order); !closed.isEmpty())
                return closed;
            if (order->status == DrivenBack)
                return Say::drivenBack(order->number);
            if (order->status != DrivenOut)
                return Say::notDrivenOut(order->number);
            if (first && (order->driver != first->driver || order->department != first->department))
                return Say::notOneDriver();
            return {};
        }();
        if (!refusal.isEmpty()) {
            c.answer.setMessage(refusal);
            return;
        }
        if (!first)
            first = order;
    }
    const QDateTime now = ServerClock::now();
    for (const qint64 key : *keys) {
        c.db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"ORD_STATUS\" = 2, \"DELTIME\" = ?,"
                                 " \"DEL_DATE\" = ? WHERE \"NUMKEY\" = ?"),
                  {ServerClock::timeText(now), ServerClock::dateText(now), key});
    }
    transaction.commit();
    c.answer.setValue(QStringLiteral("T"));
}

// A discount as the shop types it: a whole number, or one with decimals after "," or ".",
// which are dropped ("12,5" is 12). Nothing for any other text.
std::optional<double> discountValue(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())
        || m.captured(2).size() > 9)
        return std::nullopt;
    const double whole = m.captured(2).isEmpty() ? 0 : m.captured(2).toDouble();
    const bool fraction = m.captured(3).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (m.captured(1) == u"-" && (whole != 0 || fraction))
        return -1;
    return whole;
}

// The extra discount of an order, in whole units: at most the order's amount, until the order
// is settled with its driver. Every change is logged with who, when, the old and the new value.
// The net amounts after the discount follow it.
void extraDiscount(CommandContext &c)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 2);
    const std::optional<qint64> key
        = parts ? parseWholeNumber(parts->at(0)) : std::optional<qint64>();
    if (!key || *key <= 0) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    const std::optional<double> discount = discountValue(parts->at(1));
    if (!discount) {
        c.answer.setMessage(Say::badDiscount(parts->at(1)));
        return;
    }
    if (*discount < 0) {
        c.answer.setMessage(Say::negativeDiscount());
        return;
    }
    WriteTransaction transaction(c.db);
    const std::optional<OrderState> order = readOrder(c.db, *key);
    QString refusal = closedOrderRefusal(order);
    if (refusal.isEmpty() && *discount > order->total)
        refusal = Say::discountAboveTotal(order->number, order->total);
    if (!refusal.isEmpty()) {
        c.answer.setMessage(refusal);
        return;
    }
    if (*discount != order->extraDiscount) {
        Rows rows = c.db.select(
            u"SELECT " + orderAmountColumns({}) + u" FROM \"ORDERS\" WHERE \"NUMKEY\" = ?", {*key});
        rows.next();
        const OrderAmounts a = orderAmounts(rows, 0, *discount);
        c.db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"XDISCOUNT\" = ?,"
                                 " \"NETAFTXDISC_F\" = ?, \"NETAFTXDISC_H\" = ?"
                                 " WHERE \"NUMKEY\" = ?"),
                  {*discount, a.netFull, a.netHalf, *key});
        logOrderEvent(c.db,
                      *key,
                      QStringLiteral("XDISC"),
                      c.session,
                      formatNumber(order->extraDiscount),
                      formatNumber(*discount));
    }
    transaction.commit();
    c.answer.setValue(QStringLiteral("T"));
}

qint64 nextNumber(Database &db, const QString &counter)
{
    Rows rows = db.select(QStringLiteral("UPDATE counters SET value = value + 1"
                                         " WHERE name = ? RETURNING value"),
                          {counter});
    if (!rows.next())
        throw DbError(u"the counter " + counter + u" is missing");
    return rows.value(0).toLongLong();
}

struct Settled
{
    qint64 key;
    double netFull;
    double netHalf;
};

// The orders that `where` picks, with their net amounts after the extra discount, which are
// final once an order is settled.
QList<Settled> ordersToSettle(Database &db, const QString &where, const QVariantList &binds)
{
    QList<Settled> found;
    Rows rows = db.select(u"SELECT \"NUMKEY\", " + orderAmountColumns({}) + u" FROM \"ORDERS\" "
                              + where + u" ORDER BY \"NUMKEY\"",
                          binds);
    while (rows.next()) {
        const OrderAmounts a = orderAmounts(rows, 1);
        found.append({rows.value(0).toLongLong(), a.netFull, a.netHalf});
    }
    return found;
}

void recordSettlement(CommandContext &c,
                      const QString &kind,
                      qint64 number,
                      qint64 department,
                      qint64 driver,
                      qint64 leftOut)
{
    c.db.exec(QStringLiteral("INSERT INTO settlements (kind, number, depa_key, driv_key, at,"
                             " user_id, left_out) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {kind, number, department, driver, nowText(), c.session.userId, leftOut});
}

// The driver settlement: the driver's orders of the shop that he has brought back go to status
// 3 under a new settlement number, which is the answer. Each order is settled once: with nothing
// left to settle (a second settlement, or one that another shop ran a moment before) the answer
// is 0, and the operator is told why nothing is printed.
void settleDriver(CommandContext &c)
{
    const std::optional<QList<qint64>> keys = keyParameters(c, 2);
    if (!keys)
        return;
    const qint64 department = keys->at(0);
    WriteTransaction transaction(c.db);
    if (!departmentName(c.db, department)) {
        c.answer.setMessage(Texts::noSuchDepartment());
        return;
    }
    const std::optional<Driver> driver = findDriver(c.db, keys->at(1));
    if (!driver) {
        c.answer.setMessage(Say::noSuchDriver());
        return;
    }
    const QList<Settled> orders
        = ordersToSettle(c.db,
                         QStringLiteral("WHERE \"DEPAKEY\" = ? AND \"ORD_STATUS\" = 2"
                                        " AND \"DRIVKEY\" = ? AND \"CANCELED\" <> 'T'"),
                         {department, driver->key});
    noteContact(c, department);
    if (orders.isEmpty()) {
        transaction.commit();
        c.answer.setValue(QStringLiteral("0"));
        c.answer.setMessage(Say::nothingForDriver(driver->shown));
        return;
    }
    const qint64 number = nextNumber(c.db, QStringLiteral("EMPZNO"));
    for (const Settled &o : orders) {
        c.db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"ORD_STATUS\" = 3, \"ZDRIV\" = ?,"
                                 " \"NETAFTXDISC_F\" = ?, \"NETAFTXDISC_H\" = ?"
                                 " WHERE \"NUMKEY\" = ?"),
                  {number, o.netFull, o.netHalf, o.key});
    }
    recordSettlement(c, QStringLiteral("EMPZ"), number, department, driver->key, 0);
    transaction.commit();
    c.answer.setValue(QString::number(number));
}

// The department settlement: the shop's orders settled with their drivers, and its take-out
// orders, go to status 4 under a new settlement number, which is the answer. Orders still
// waiting to go out or to be settled with their driver wait for a later settlement; the receipt
// tells how many. Nothing to settle: 0, and the operator is told.
void settleDepartment(CommandContext &c)
{
    const std::optional<QList<qint64>> keys = keyParameters(c, 1);
    if (!keys)
        return;
    const qint64 department = keys->at(0);
    WriteTransaction transaction(c.db);
    const std::optional<QString> name = departmentName(c.db, department);
    if (!name) {
        c.answer.setMessage(Texts::noSuchDepartment());
        return;
    }
    const QList<Settled> orders = ordersToSettle(
        c.db,
        QStringLiteral("WHERE \"DEPAKEY\" = ? AND \"ORD_STATUS\" IN (0, 3) AND \"ZDEPA\" = 0"
                       " AND \"CANCELED\" <> 'T' AND (\"ORD_STATUS\" = 3 OR \"TAKEOUT\" = 'T')"),
        {department});
    noteContact(c, department);
    if (orders.isEmpty()) {
        transaction.commit();
        c.answer.setValue(QStringLiteral("0"));
        c.answer.setMessage(Say::nothingForDepartment(*name));
        return;
    }
    const qint64 number = nextNumber(c.db, QStringLiteral("DEPAZNO"));
    for (const Settled &o : orders) {
        c.db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"ORD_STATUS\" = 4, \"ZDEPA\" = ?,"
                                 " \"NETAFTXDISC_F\" = ?, \"NETAFTXDISC_H\" = ?"
                                 " WHERE \"NUMKEY\" = ?"),
                  {number, o.netFull, o.netHalf, o.key});
    }
    Rows left = c.db.select(QStringLiteral("SELECT COUNT(*) FROM \"ORDERS\" WHERE \"DEPAKEY\" = ?"
                                           " AND \"ORD_STATUS\" < 3 AND \"CANCELED\" <> 'T'"),
                            {department});
    const qint64 leftOut = left.next() ? left.value(0).toLongLong() : 0;
    recordSettlement(c, QStringLiteral("DEPAZ"), number, department, 0, leftOut);
    transaction.commit();
    c.answer.setValue(QString::number(number));
}

// A settlement's receipt: "PRINT" pads it with empty lines to the receipt length of the
// setting NUMLINONRECEIPT, "SHOW" gives it as it is.
void settlementReceipt(CommandContext &c,
                       std::optional<QStringList> (*compose)(Database &, qint64),
                       QString (*missing)(qint64))
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 2);
    const QString mode = parts ? parts->at(1).trimmed().toUpper() : QString();
    const std::optional<qint64> number
        = parts ? parseWholeNumber(parts->at(0).trimmed()) : std::nullopt;
    if (!number || *number <= 0 || (mode != u"PRINT" && mode != u"SHOW")) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    std::optional<QStringList> lines = compose(c.db, *number);
    if (!lines) {
        c.answer.setMessage(missing(*number));
        return;
    }
    if (mode == u"PRINT") {
        const int length = readSetting(c.db, QStringLiteral("NUMLINONRECEIPT")).toInt();
        while (lines->size() < length)
            lines->append(QString());
    }
    for (const QString &line : std::as_const(*lines))
        c.answer.addRow(line);
}

void driverSettlementReceiptCommand(CommandContext &c)
{
    settlementReceipt(c, driverSettlementReceipt, Say::noSuchDriverSettlement);
}

void departmentSettlementReceiptCommand(CommandContext &c)
{
    settlementReceipt(c, departmentSettlementReceipt, Say::noSuchDepartmentSettlement);
}

// Every department by number: its name, and the version of the program and the time of its
// last contact (its order list, drive-back or settlement), under the status window's heading.
void departmentStatus(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("  Avdeling                             Versjon   Tid"),
        {{QStringLiteral("Avdeling")}, {QStringLiteral("Versjon")}, {QStringLiteral("Tid")}});
    Rows rows = c.db.select(
        QStringLiteral("SELECT \"NUMKEY\", \"NAME\", \"LASTCONTVER\", \"LASTCONTDAT\","
                       " \"LASTCONTTIM\" FROM \"DEPA\" ORDER BY \"NUMBER\", \"NUMKEY\""));
    while (rows.next()) {
        const QString date = rows.value(3).toString().trimmed();
        const QString when
            = date.isEmpty()
                  ? QString()
                  : QString(Receipts::dateText(date) + u' ' + rows.value(4).toString().left(5))
                        .trimmed();
        c.answer.addRow(QStringList{
            QString::number(rows.value(0).toLongLong()),
            layout.line(
                {rows.value(1).toString().trimmed(), rows.value(2).toString().trimmed(), when})});
    }
}

const Command Commands[] = {
    {QLatin1StringView("UNDELIV"), kinds({2}), OrderTaker, undeliveredOrders},
    {QLatin1StringView("GETDRIVKEYNAME"), kinds({5}), OrderTaker, driverByNumber},
    {QLatin1StringView("DRIVEOUT"), kinds({5}), OrderTaker, driveOut},
    {QLatin1StringView("DRIVEBACK"), kinds({2}), OrderTaker, driverOrders},
    {QLatin1StringView("DRIVEBACK"), kinds({5}), OrderTaker, driveBack},
    {QLatin1StringView("XDISC"), kinds({5}), OrderTaker, extraDiscount},
    {QLatin1StringView("EMPZ"), kinds({5}), OrderTaker, settleDriver},
    {QLatin1StringView("DEPAZ"), kinds({5}), OrderTaker, settleDepartment},
    {QLatin1StringView("PRINTEMPZ"), kinds({4}), OrderTaker, driverSettlementReceiptCommand},
    {QLatin1StringView("PRINTDEPAZ"), kinds({4}), OrderTaker, departmentSettlementReceiptCommand},
    {QLatin1StringView("DEPSTAT"), kinds({2}), OrderTaker, departmentStatus},
};

} // namespace

std::span<const Command> dispatchCommands()
{
    return Commands;
}

} // namespace brxserver
