#include "commands/OverviewCommands.h"

#include "commands/ListLayout.h"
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

#include <QDate>

namespace brxserver {

namespace {

QString alreadyCancelled()
{
    return QStringLiteral("Denne bestillingen er allerede annulert !");
}

QString cancelAfterSettlement()
{
    return QStringLiteral("Bestillingen kan ikke annuleres etter ansattoppgjør");
}

QString notDrivenOut()
{
    return QStringLiteral("Bestillingen er ikke utkjørt og kan derfor ikke endres");
}

QString cancelledNoChange()
{
    return QStringLiteral("Bestillingen er annulert og kan ikke endres");
}

QString noSuchDriver()
{
    return QStringLiteral("Sjåføren finnes ikke.");
}

// From this status on, the order has been through the driver's settlement.
constexpr double SettledStatus = 3;

// The day of a date "yyyymmdd" as "dd.mm"; a date in another form as it is. A list of a day has
// two dates in each of its thousand rows, and parsing them through a format text costs more
// than reading the rows, so the date's digits are read directly.
QString dayText(const QString &date)
{
    if (date.size() != 8)
        return date;
    const auto digitsAt = [&date](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t ch = date[i].unicode();
            if (ch < u'0' || ch > u'9')
                return -1;
            value = value * 10 + (ch - u'0');
        }
        return value;
    };
    // A year of -1 (a non-digit among its four) would be a valid date before Christ.
    const int year = digitsAt(0, 4);
    return year >= 1 && QDate(year, digitsAt(4, 2), digitsAt(6, 2)).isValid()
               ? date.sliced(6, 2) + u'.' + date.sliced(4, 2)
               : date;
}

// A date "yyyymmdd" and a time "hh:mm..." as "dd.mm hh:mm"; a date in another form as it is.
QString whenText(const QString &date, const QString &time)
{
    QStringList parts;
    const QString day = dayText(date);
    if (!day.isEmpty())
        parts << day;
    if (!time.isEmpty())
        parts << time.left(5);
    return parts.join(u' ');
}

// The overview's filter as the parameter text carries it: from date, to date, department key,
// customer ID, order number, driver key, user key, then "P" (pick-up only), "D" (deliveries
// only) or "B" (both; also empty, before the operator has chosen). The dates may be left empty
// when an order number is given, for the number alone finds its order.
struct OverviewFilter
{
    QString from;
    QString to;
    qint64 department = 0;
    QString customerId;
    QString orderNumber;
    qint64 driver = 0;
    qint64 user = 0;
    QString pickUpOrDelivery;
};

std::optional<OverviewFilter> readFilter(const QString &parameters)
{
    const std::optional<QStringList> parts = splitParameters(parameters, 8);
    if (!parts)
        return std::nullopt;
    const QString orderNumber = parts->at(4).trimmed();
    const auto date = [&](int i) -> std::optional<QString> {
        const QString text = parts->at(i).trimmed();
        if (text.isEmpty() && !orderNumber.isEmpty())
            return text;
        if (!QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid())
            return std::nullopt;
        return text;
    };
    const auto key = [&](int i) -> std::optional<qint64> {
        const std::optional<qint64> k = parseWholeNumber(parts->at(i).trimmed());
        return k && *k >= 0 ? k : std::nullopt;
    };
    const std::optional<QString> from = date(0);
    const std::optional<QString> to = date(1);
    const std::optional<qint64> department = key(2);
    const std::optional<qint64> driver = key(5);
    const std::optional<qint64> user = key(6);
    const QString choice = parts->at(7).trimmed().toUpper();
    if (!from || !to || !department || !driver || !user
        || !(choice.isEmpty() || choice == u"B" || choice == u"P" || choice == u"D"))
        return std::nullopt;
    return OverviewFilter{
        *from, *to, *department, parts->at(3).trimmed(), orderNumber, *driver, *user, choice};
}

// The orders of the filter, the newest first, one row each under the overview's heading:
// number, who took it, department number, customer, street (or "HENTES" for pick-up), when it
// was taken, when it is to be delivered (pre-orders), when it was driven out and delivered, the
// total, the driver's number and the status (0 to 4, "A" for cancelled). An order number in the
// filter finds that order whatever the rest of the filter says. Customer and street are cut to
// their columns, so that every column stays in place; the order number tells the rows apart.
void orderList(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("Nr      Selg Avd  Kunde                 Gate                       "
                       "Bestillt    Leveres     Utkj   Lev   Bel\u00F8p   Sj  St"),
        {{QStringLiteral("Nr")},
         {QStringLiteral("Selg")},
         {QStringLiteral("Avd"), ListLayout::Right},
         {QStringLiteral("Kunde")},
         {QStringLiteral("Gate")},
         {QStringLiteral("Bestillt")},
         {QStringLiteral("Leveres")},
         {QStringLiteral("Utkj")},
         {QStringLiteral("Lev")},
         // An amount may use the blanks after its caption, up to one before the driver.
         {QStringLiteral("Bel\u00F8p  "), ListLayout::Right},
         {QStringLiteral("Sj"), ListLayout::Right},
         {QStringLiteral("St")}});
    constexpr int CustomerWidth = 21;
    constexpr int StreetWidth = 26;

    const std::optional<OverviewFilter> filter = readFilter(c.request.parameters);
    if (!filter) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    QStringList where;
    QVariantList binds;
    if (!filter->orderNumber.isEmpty()) {
        const std::optional<qint64> number = parseWholeNumber(filter->orderNumber);
        // No order has a number that is not a whole number.
        if (!number)
            return;
        where << QStringLiteral("o.\"NUMBER\" = ?");
        binds << *number;
    } else {
        where << QStringLiteral("o.\"ORDDATE\" >= ?") << QStringLiteral("o.\"ORDDATE\" <= ?");
        binds << filter->from << filter->to;
        // "+" keeps SQLite on the index of the dates: a day holds far fewer orders than a
        // shop's or a driver's whole history, which their indexes would have it read.
        if (filter->department > 0) {
            where << QStringLiteral("+o.\"DEPAKEY\" = ?");
            binds << filter->department;
        }
        if (!filter->customerId.isEmpty()) {
            // The parameter carries "'" and "\" as "´" and "/"; only then are the stored IDs
            // compared as the parameter would carry them, which no index can serve.
            where << (mayStandForOther(filter->customerId)
                          ? asParameterTextSql(QStringLiteral("o.\"CUSTID\"")) + u" = ?"
                          : QStringLiteral("o.\"CUSTID\" = ?"));
            binds << filter->customerId;
        }
        if (filter->driver > 0) {
            where << QStringLiteral("+o.\"DRIVKEY\" = ?");
            binds << filter->driver;
        }
        if (filter->user > 0) {
            where << QStringLiteral("o.\"USERKEY\" = ?");
            binds << filter->user;
        }
        if (filter->pickUpOrDelivery == u"P")
            where << QStringLiteral("o.\"TAKEOUT\" = 'T'");
        else if (filter->pickUpOrDelivery == u"D")
            where << QStringLiteral("o.\"TAKEOUT\" <> 'T'");
    }
    // The customer's name is looked up order by order: joined, PostgreSQL reads all customers
    // into a hash for a day's thousand orders (130 of its 131 ms with 100,000 customers).
    Rows rows = c.db.select(
        u"SELECT o.\"NUMKEY\", o.\"NUMBER\", o.\"USERID\", d.\"NUMBER\", o.\"DEL_CUSTNAME\","
        u" (SELECT cu.\"NAME\" FROM \"CUST\" cu WHERE cu.\"NUMKEY\" = o.\"CUSTKEY\"),"
        u" o.\"DEL_STREET\", o.\"DEL_HOUSENO\", o.\"DEL_ENTRANCE\", o.\"TAKEOUT\","
        u" o.\"ORDDATE\", o.\"ORDTIME\", o.\"PREORDER\", o.\"PREDAT\", o.\"PRETIM\","
        u" o.\"DRIVTIME\", o.\"DELTIME\", o.\"TOTAMT\", o.\"DRIVKEY\", o.\"DRIVNO\", v.\"NUMBER\","
        u" o.\"ORD_STATUS\", o.\"CANCELED\""
        u" FROM \"ORDERS\" o"
        u" LEFT JOIN \"DEPA\" d ON d.\"NUMKEY\" = o.\"DEPAKEY\""
        u" LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = o.\"DRIVKEY\""
        u" WHERE "
            + where.join(QStringLiteral(" AND "))
            + u" ORDER BY o.\"ORDDATE\" DESC, o.\"ORDTIME\" DESC, o.\"NUMKEY\" DESC",
        binds);
    while (rows.next()) {
        const auto text = [&](int i) {
            return rows.value(i).toString().trimmed();
        };
        const QString deliveredTo = text(4);
        const QString customer = deliveredTo.isEmpty() ? text(5) : deliveredTo;
        const QString street
            = text(9) == u"T" ? QStringLiteral("HENTES") : joined({text(6), text(7), text(8)});
        const bool driven = rows.value(18).toLongLong() != 0;
        const QString driver = !driven                   ? QString()
                               : rows.value(20).isNull() ? formatNumber(rows.value(19).toDouble())
                                                         : formatNumber(rows.value(20).toDouble());
        const QString status = rows.value(22).toString() == u"T"
                                   ? QStringLiteral("A")
                                   : formatNumber(rows.value(21).toDouble());
        c.answer.addRow(
            QString::number(rows.value(0).toLongLong()) + FieldSeparator
            + layout.line(
                {formatNumber(rows.value(1).toDouble()),
                 text(2),
                 rows.value(3).isNull() ? QString() : formatNumber(rows.value(3).toDouble()),
                 customer.left(CustomerWidth).trimmed(),
                 street.left(StreetWidth).trimmed(),
                 whenText(text(10), text(11)),
                 text(12) == u"T" ? whenText(text(13), text(14)) : QString(),
                 text(15).left(5),
                 text(16).left(5),
                 Receipts::amountText(rows.value(17).toDouble()),
                 driver,
                 status}));
    }
}

// "C_OVEDITSAVE": order key ¹ driver key. Gives a driven-out order another driver, unless it is
// cancelled or settled with its driver; logs the change with both drivers' numbers. Answers "T"
// when the order has that driver afterwards.
void changeDriver(CommandContext &c)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 2);
    const std::optional<qint64> order
        = parts ? parseWholeNumber(parts->at(0).trimmed()) : std::nullopt;
    const std::optional<qint64> driver
        = parts ? parseWholeNumber(parts->at(1).trimmed()) : std::nullopt;
    if (!order || !driver || *order < 0 || *driver < 0) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    WriteTransaction transaction(c.db);
    qint64 oldDriver = 0;
    double oldNumber = 0;
    {
        Rows stored = c.db.select(
            QStringLiteral("SELECT o.\"DRIVKEY\", o.\"DRIVNO\", o.\"ORD_STATUS\", o.\"CANCELED\","
                           " v.\"NUMBER\" FROM \"ORDERS\" o"
                           " LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = o.\"DRIVKEY\""
                           " WHERE o.\"NUMKEY\" = ?"),
            {*order});
        if (!stored.next()) {
            c.answer.setMessage(Texts::noSuchRecord());
            return;
        }
        oldDriver = stored.value(0).toLongLong();
        oldNumber
            = stored.value(4).isNull() ? stored.value(1).toDouble() : stored.value(4).toDouble();
        if (stored.value(3).toString() == u"T")
            c.answer.setMessage(cancelledNoChange());
        else if (stored.value(2).toDouble() >= SettledStatus)
            c.answer.setMessage(Texts::changeAfterSettlement());
        else if (oldDriver == 0)
            c.answer.setMessage(notDrivenOut());
    }
    if (c.answer.refused())
        return;
    double newNumber = 0;
    {
        Rows newDriver = c.db.select(
            QStringLiteral("SELECT \"NUMBER\" FROM \"DRIV\" WHERE \"NUMKEY\" = ?"), {*driver});
        if (*driver == 0 || !newDriver.next()) {
            c.answer.setMessage(noSuchDriver());
            return;
        }
        newNumber = newDriver.value(0).toDouble();
    }
    if (*driver != oldDriver) {
        c.db.exec(QStringLiteral("UPDATE \"ORDERS\" SET \"DRIVKEY\" = ?, \"DRIVNO\" = ?"
                                 " WHERE \"NUMKEY\" = ?"),
                  {*driver, newNumber, *order});
        logOrderEvent(c.db,
                      *order,
                      QStringLiteral("DRIVER"),
                      c.session,
                      formatNumber(oldNumber),
                      formatNumber(newNumber));
    }
    transaction.commit();
    c.answer.setValue(QStringLiteral("T"));
}

const Command Commands[] = {
    {QLatin1StringView("ORDLIST"), kinds({2}), OrderTaker, orderList},
    {QLatin1StringView("C_OVEDITSAVE"), kinds({5}), OrderTaker, changeDriver},
};

} // namespace

std::span<const Command> overviewCommands()
{
    return Commands;
}

QString checkCancellation(Database &db, qint64 order, const QString &canceled)
{
    Rows stored = db.select(QStringLiteral("SELECT \"CANCELED\", \"ORD_STATUS\" FROM \"ORDERS\""
                                           " WHERE \"NUMKEY\" = ?"),
                            {order});
    if (!stored.next())
        return {};
    if (stored.value(0).toString() == u"T")
        return alreadyCancelled();
    if (canceled == u"T" && stored.value(1).toDouble() >= SettledStatus)
        return cancelAfterSettlement();
    return {};
}

void logOrderEvent(Database &db,
                   qint64 order,
                   const QString &kind,
                   const Session &session,
                   const QString &oldValue,
                   const QString &newValue)
{
    const QDateTime now = ServerClock::now();
    db.exec(QStringLiteral("INSERT INTO order_events (order_key, kind, user_id, at, old_value,"
                           " new_value) VALUES (?, ?, ?, ?, ?, ?)"),
            {order,
             kind,
             session.userId,
             QString(ServerClock::dateText(now) + u' ' + ServerClock::timeText(now)),
             oldValue,
             newValue});
}

} // namespace brxserver
