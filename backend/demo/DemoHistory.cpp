/*
 * Generates a repeatable, pseudo-random history of settled evenings for the demo business. History
 * loads merchandise, departments with their drivers, customers and streets, and users from the
 * tables. Then, for each day from the oldest to yesterday, it plans every department's evening as
 * Planned orders, sorts them by time and gives out driver and shop settlement numbers. It writes
 * the settlements, then stores each order with its lines and events. Order and settlement numbers
 * run on across days, and the counters are set to the last numbers used. Amounts come from the
 * DemoAmounts rates and drive charge, not from the settings table.
 */
#include "demo/DemoHistory.h"

#include "demo/DemoAmounts.h"
#include "protocol/Numbers.h"
#include "store/Database.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace brxserver {

namespace {

using namespace demo;

// This is one MERC row as loaded. Lines point into the list that holds these, and pick PRICE or
// PRICESMALL by size.
struct Merchandise
{
    qint64 key;
    QString id, name;
    double price, priceSmall;
    bool halfTax;
    qint64 group;
};

// The customer's discount is a percentage applied to the order's merchandise. account decides
// whether the order gets payment type 3.
struct Customer
{
    qint64 key;
    QString id, name, street, houseNo, entrance, floor, postcode, mapRef;
    bool account;
    double discount;
};

// from and to are inclusive house numbers, so 1 to 40 yields 1 to 40.
struct Street
{
    QString name;
    int from, to;
    QString postcode, mapRef;
};

// The tens digit of number is the department number; load groups drivers by number / 10.
struct Driver
{
    qint64 key;
    int number;
    bool active;
};

// load fills the three lists. Planned orders hold pointers to their elements, so the lists must
// not change after load.
struct Department
{
    qint64 key;
    int number;
    QList<Driver> drivers;
    QList<Customer> customers;
    QList<Street> streets;
};

// size is "S" for the large price, "M" for the medium price and empty for one-size items.
struct Line
{
    const Merchandise *merchandise;
    QString size;
    double price;
    int quantity;
};

// One order of the history before it is numbered and stored.
struct Planned
{
    QDate date;
    QTime time;
    // The index also shifts the settlement times by that many minutes.
    int department; // index
    const Customer *customer = nullptr;
    QString name, street, houseNo, entrance, floor, postcode, mapRef;
    QList<Line> lines;
    bool takeOut = false;
    bool cancelled = false;
    int payment = 1;
    QString card, cardExpiry, cardAuthorisation;
    // The extra discount is set only on delivered orders that are not cancelled, so p.back is set
    // whenever it is positive.
    double extraDiscount = 0;
    const Driver *driver = nullptr;
    QTime out, back;
    qint64 user = 0;
    QString userId;
};

class History
{
public:
    // The fixed seed makes the same tables, date and day count give the same history each time.
    History(Database &db, const QDate &today, int days)
        : m_db(db)
        , m_today(today)
        , m_days(days)
        , m_random(20240517)
    {}

    void create()
    {
        // If there is no merchandise, department or user, nothing is written, not even the
        // counters.
        if (!load())
            return;
        qint64 number = 0, driverSettlement = 0, departmentSettlement = 0;
        // back runs from m_days down to 1, so the oldest day comes first and today is never
        // included. With 28 days, the dates run from today-28 to yesterday.
        for (int back = m_days; back >= 1; --back) {
            const QDate date = m_today.addDays(-back);
            QList<Planned> day;
            for (int d = 0; d < m_departments.size(); ++d)
                planEvening(day, date, d, back);
            // A stable sort keeps the department order for orders at the same second, which fixes
            // their order numbers.
            std::stable_sort(day.begin(), day.end(), [](const Planned &a, const Planned &b) {
                return a.time < b.time;
            });
            // std::map iterates in key order, so driver settlements are numbered by department
            // index and then by driver key.
            std::map<std::pair<int, qint64>, qint64> driverNumbers; // (department, driver)
            std::map<int, qint64> departmentNumbers;
            // Only orders that are not cancelled open settlements. A department whose orders that
            // evening were all cancelled gets no shop settlement.
            for (const Planned &p : std::as_const(day)) {
                if (p.driver && !p.cancelled && !driverNumbers.count({p.department, p.driver->key}))
                    driverNumbers[{p.department, p.driver->key}] = 0;
                if (!p.cancelled)
                    departmentNumbers[p.department] = 0;
            }
            // The evening closes with the drivers' settlements, then the shops'.
            for (auto &[who, z] : driverNumbers) {
                // The settlement counter runs on from the day before. If the previous evening
                // ended at 5, two drivers in department 0 today get 6 and 7, and department 1's
                // drivers follow on.
                z = ++driverSettlement;
                // The time is valid only for fewer than 30 departments here, and fewer than 15 for
                // the shop settlements below.
                settlement(QStringLiteral("EMPZ"),
                           z,
                           m_departments[who.first].key,
                           who.second,
                           date,
                           QTime(22, 30 + who.first));
            }
            for (auto &[department, z] : departmentNumbers) {
                z = ++departmentSettlement;
                settlement(QStringLiteral("DEPAZ"),
                           z,
                           m_departments[department].key,
                           0,
                           date,
                           QTime(22, 45 + department));
            }
            // Orders are stored after the settlements, with their numbers. Cancelled orders get 0
            // for both.
            for (const Planned &p : std::as_const(day)) {
                const qint64 zDriver
                    = p.driver && !p.cancelled ? driverNumbers[{p.department, p.driver->key}] : 0;
                const qint64 zDepartment = p.cancelled ? 0 : departmentNumbers[p.department];
                // The order number increases across departments in time order and runs on across
                // days.
                store(p, ++number, zDriver, zDepartment);
            }
        }
        setCounter(QStringLiteral("ORDERNO"), number);
        setCounter(QStringLiteral("EMPZNO"), driverSettlement);
        setCounter(QStringLiteral("DEPAZNO"), departmentSettlement);
    }

private:
    // pick returns 0 to count-1 and needs count above 0. planEvening calls it on the driver list
    // only when the list is not empty.
    int pick(int count) { return int(m_random.bounded(count)); }
    bool chance(int percent) { return pick(100) < percent; }

    // Each query's Rows lives only inside its own block. Customers, streets and drivers may come
    // back empty; only the last check decides whether any history is made.
    bool load()
    {
        {
            Rows rows = m_db.select(QStringLiteral(
                "SELECT \"NUMKEY\", \"ID\", \"NAME\", \"PRICE\", \"PRICESMALL\", \"HALFTAX\","
                " \"MGROUPKEY\" FROM \"MERC\" ORDER BY \"NUMKEY\""));
            while (rows.next())
                m_merchandise.append({rows.value(0).toLongLong(),
                                      rows.value(1).toString(),
                                      rows.value(2).toString(),
                                      rows.value(3).toDouble(),
                                      rows.value(4).toDouble(),
                                      rows.value(5).toString() == u"T",
                                      rows.value(6).toLongLong()});
        }
        {
            Rows rows = m_db.select(
                QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\" FROM \"DEPA\" ORDER BY \"NUMBER\""));
            while (rows.next())
                m_departments.append(
                    {rows.value(0).toLongLong(), rows.value(1).toInt(), {}, {}, {}});
        }
        {
            Rows rows = m_db.select(QStringLiteral(
                "SELECT \"NUMKEY\", \"NUMBER\", \"ACTIVE\" FROM \"DRIV\" ORDER BY \"NUMBER\""));
            while (rows.next()) {
                const int number = rows.value(1).toInt();
                // Employee numbers start with their department's number.
                for (Department &d : m_departments) {
                    // This maps driver 11 to department 1 and 32 to department 3. A driver whose
                    // tens digit matches no department is not loaded.
                    if (number / 10 == d.number)
                        d.drivers.append(
                            {rows.value(0).toLongLong(), number, rows.value(2).toString() == u"T"});
                }
            }
        }
        {
            Rows rows = m_db.select(QStringLiteral(
                "SELECT \"NUMKEY\", \"ID\", \"NAME\", \"DEL_STREET\", \"DEL_HOUSENO\","
                " \"DEL_ENTRANCE\", \"DEL_FLOOR\", \"DEL_POSTCODE\", \"DEL_MAPREF\", \"ACCOUNT\","
                " \"DISCOUNT\", \"DEPAKEY\" FROM \"CUST\" ORDER BY \"NUMKEY\""));
            while (rows.next()) {
                for (Department &d : m_departments) {
                    // Column 11 is DEPAKEY. A customer whose key matches no loaded department,
                    // including 0, never gets history orders.
                    if (d.key == rows.value(11).toLongLong())
                        d.customers.append({rows.value(0).toLongLong(),
                                            rows.value(1).toString(),
                                            rows.value(2).toString(),
                                            rows.value(3).toString(),
                                            rows.value(4).toString(),
                                            rows.value(5).toString(),
                                            rows.value(6).toString(),
                                            rows.value(7).toString(),
                                            rows.value(8).toString(),
                                            rows.value(9).toString() == u"T",
                                            rows.value(10).toDouble()});
                }
            }
        }
        {
            Rows rows = m_db.select(QStringLiteral(
                "SELECT \"NAME\", \"FROMNO\", \"TONO\", \"POSTCODE\", \"MAPREF\", \"DEPANUM\""
                " FROM \"STREET\" ORDER BY \"NUMKEY\""));
            while (rows.next()) {
                for (Department &d : m_departments) {
                    if (d.number == rows.value(5).toInt())
                        d.streets.append({rows.value(0).toString(),
                                          rows.value(1).toInt(),
                                          rows.value(2).toInt(),
                                          rows.value(3).toString(),
                                          rows.value(4).toString()});
                }
            }
        }
        {
            Rows rows = m_db.select(
                QStringLiteral("SELECT \"NUMKEY\", \"USERID\" FROM \"USERS\" ORDER BY \"NUMKEY\""));
            while (rows.next())
                m_users.append({rows.value(0).toLongLong(), rows.value(1).toString()});
        }
        return !m_merchandise.isEmpty() && !m_departments.isEmpty() && !m_users.isEmpty();
    }

    // This is a linear search that returns a pointer into m_merchandise, or nullptr when the ID is
    // absent. Callers then skip that line.
    const Merchandise *byId(const QString &id) const
    {
        for (const Merchandise &m : m_merchandise) {
            if (m.id == id)
                return &m;
        }
        return nullptr;
    }

    // A basket has 1 to 3 pizza lines from IDs "1" to "6". Each is large at PRICE 60% of the time,
    // otherwise medium at PRICESMALL, with quantity 2 in 15% of cases. A drink from "20" to "23"
    // with quantity 1 to 3 is added 70% of the time, and "30" with quantity 1 or 2 is added 30% of
    // the time. The basket is empty only if none of these IDs exist.
    QList<Line> basket()
    {
        QList<Line> lines;
        const int pizzas = 1 + pick(3);
        for (int i = 0; i < pizzas; ++i) {
            const Merchandise *m = byId(QString::number(1 + pick(6)));
            if (!m)
                continue;
            const bool large = chance(60);
            lines.append({m,
                          large ? QStringLiteral("S") : QStringLiteral("M"),
                          large ? m->price : m->priceSmall,
                          1 + (chance(15) ? 1 : 0)});
        }
        if (chance(70)) {
            const Merchandise *m = byId(QString::number(20 + pick(4)));
            if (m)
                lines.append({m, QString(), m->price, 1 + pick(3)});
        }
        if (chance(30)) {
            if (const Merchandise *m = byId(QStringLiteral("30")))
                lines.append({m, QString(), m->price, 1 + pick(2)});
        }
        return lines;
    }

    // A shop's evening: orders from four o'clock to half past nine, more at the weekend; the
    // shop's drivers take them out and bring back the money.
    void planEvening(QList<Planned> &day, const QDate &date, int index, int daysBack)
    {
        const Department &d = m_departments[index];
        QList<const Driver *> drivers;
        for (const Driver &driver : d.drivers) {
            // A driver who has left drove only in the first week of the history.
            if (driver.active || daysBack > m_days - 7)
                drivers.append(&driver);
        }
        // Days 5 to 7 (Friday to Sunday) count as the weekend, giving 10 to 14 orders instead of 5
        // to 9.
        const bool weekend = date.dayOfWeek() >= 5;
        const int count = (weekend ? 10 : 5) + pick(5);
        for (int i = 0; i < count; ++i) {
            Planned p;
            p.date = date;
            // The offset is 0 to 329 minutes plus 0 to 59 seconds, so orders fall between 16:00:00
            // and 21:29:59.
            p.time = QTime(16, 0).addSecs(pick(330) * 60 + pick(60));
            p.department = index;
            p.lines = basket();
            // 80% of orders go to the user with the highest key. The rest pick any user, including
            // that one.
            const auto &user = m_users[chance(80) ? m_users.size() - 1 : pick(m_users.size())];
            p.user = user.first;
            p.userId = user.second;
            // A department without drivers takes every order away. This is also why drivers is
            // never empty when a driver is picked below.
            p.takeOut = drivers.isEmpty() || chance(20);
            // A take-out order may still belong to a known customer. A take-out order without one
            // keeps an empty name and address.
            if (!d.customers.isEmpty() && chance(45)) {
                p.customer = &d.customers[pick(d.customers.size())];
                p.name = p.customer->name;
                p.street = p.customer->street;
                p.houseNo = p.customer->houseNo;
                p.entrance = p.customer->entrance;
                p.floor = p.customer->floor;
                p.postcode = p.customer->postcode;
                p.mapRef = p.customer->mapRef;
            } else if (!p.takeOut && !d.streets.isEmpty()) {
                static const char *const names[] = {
                    "NILSEN", "JOHANSEN", "HAUGEN", "BERGE", "STRAND", "MOEN", "LUND", "SOLBERG"};
                const Street &s = d.streets[pick(d.streets.size())];
                p.name = QString::fromLatin1(names[pick(8)]);
                p.street = s.name;
                // The house number is drawn from the inclusive range. For 1 to 40, pick(40) gives
                // 0 to 39, which becomes 1 to 40.
                p.houseNo = QString::number(s.from + pick(s.to - s.from + 1));
                p.postcode = s.postcode;
                p.mapRef = s.mapRef;
            }
            // The item with ID "31" is added after the basket is built, to take-out orders with
            // more than one line.
            if (p.takeOut && p.lines.size() > 1) {
                if (const Merchandise *bag = byId(QStringLiteral("31")))
                    p.lines.append({bag, QString(), bag->price, 1});
            }
            if (p.customer && p.customer->account) {
                p.payment = 3;
            } else {
                const int r = pick(100);
                // Non-account orders get type 1 for r from 0 to 49, type 2 for 50 to 94 and type 4
                // for 95 to 99. Only type 2 gets card details.
                p.payment = r < 50 ? 1 : r < 95 ? 2 : 4;
            }
            if (p.payment == 2) {
                // "4" followed by a zero-padded 7-digit and a zero-padded 8-digit number gives 16
                // characters.
                p.card = QStringLiteral("4%1%2")
                             .arg(pick(1000000), 7, 10, QLatin1Char('0'))
                             .arg(pick(100000000), 8, 10, QLatin1Char('0'));
                // This gives MMYY, with a year one to three years after the order date.
                p.cardExpiry = QStringLiteral("%1%2")
                                   .arg(1 + pick(12), 2, 10, QLatin1Char('0'))
                                   .arg((date.year() + 1 + pick(3)) % 100, 2, 10, QLatin1Char('0'));
                p.cardAuthorisation = QString::number(100000 + pick(900000));
            }
            // Cancellation is decided after payment, so cancelled orders keep their payment type
            // and card fields but never get a driver.
            p.cancelled = chance(4);
            if (!p.takeOut && !p.cancelled) {
                p.driver = drivers[pick(drivers.size())];
                // Drivers leave on the quarter hour, so orders close in time share a trip.
                const int ready = p.time.msecsSinceStartOfDay() / 60000 + 20;
                // This rounds up to the next quarter hour. An order at 17:07:30 is ready at minute
                // 1047 (17:27), and (1047 + 14) / 15 * 15 = 1050, which gives 17:30. A ready time
                // already on a quarter stays as it is.
                const int out = ((ready + 14) / 15) * 15;
                p.out = QTime(out / 60, out % 60);
                // The driver comes back 25 to 44 minutes after leaving.
                p.back = p.out.addSecs((25 + pick(20)) * 60);
                if (chance(6))
                    p.extraDiscount = std::array<double, 3>{20, 30, 50}[pick(3)];
            }
            day.append(p);
        }
    }

    // A shop settlement passes 0 as the driver. Every settlement is stored with the same user ID
    // and left_out 0.
    void settlement(const QString &kind,
                    qint64 number,
                    qint64 department,
                    qint64 driver,
                    const QDate &date,
                    const QTime &time)
    {
        m_db.exec(QStringLiteral("INSERT INTO settlements (kind, number, depa_key, driv_key, at,"
                                 " user_id, left_out) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                  {kind, number, department, driver, stamp(date, time), QStringLiteral("UTV")});
    }

    static QString stamp(const QDate &date, const QTime &time)
    {
        return date.toString(QStringLiteral("yyyyMMdd")) + u' '
               + time.toString(QStringLiteral("hh:mm:ss"));
    }

    // old_value and new_value record the change as text, for example "F" to "T" for a
    // cancellation.
    void event(qint64 order,
               const char *kind,
               const QString &user,
               const QDate &date,
               const QTime &time,
               const QString &oldValue,
               const QString &newValue)
    {
        m_db.exec(QStringLiteral("INSERT INTO order_events (order_key, kind, user_id, at,"
                                 " old_value, new_value) VALUES (?, ?, ?, ?, ?, ?)"),
                  {order, QString::fromLatin1(kind), user, stamp(date, time), oldValue, newValue});
    }

    void store(const Planned &p, qint64 number, qint64 zDriver, qint64 zDepartment)
    {
        const double discountPercent = p.customer ? p.customer->discount : 0;
        double grossFull = 0, grossHalf = 0;
        // Each line's price times quantity goes to the half-rate or the full-rate gross according
        // to the item's HALFTAX flag.
        for (const Line &l : p.lines)
            (l.merchandise->halfTax ? grossHalf : grossFull) += l.price * l.quantity;
        // The customer's percentage is taken off each rate separately, and the discount is what
        // was taken off. With a 5% discount and 237 at the half rate, that is 225.15 and a
        // discount of 11.85.
        const double mercFull = roundToCents(grossFull * (100 - discountPercent) / 100);
        const double mercHalf = roundToCents(grossHalf * (100 - discountPercent) / 100);
        const double discount = roundToCents(grossFull + grossHalf - mercFull - mercHalf);
        // Only delivered orders pay the drive charge, and it counts at the full rate.
        const double drive = p.takeOut ? 0 : DriveCharge;
        const double exact = mercFull + mercHalf + drive;
        // The total is rounded to whole units. Continuing the example, 225.15 + 49 = 274.15
        // becomes 274, with a rounding of -0.15.
        const double total = std::round(exact);
        const double rounding = roundToCents(total - exact);
        // The extra discount is shared between the rates as the settlements share it.
        const double full = mercFull + drive;
        // The extra discount is split in proportion to the full-rate and half-rate amounts. With
        // 49 at the full rate, 196 at the half rate and 20 off, the full rate takes 20·49/245 = 4
        // and the half rate 16. If both amounts are 0, all of it goes to the full rate, which
        // avoids dividing by zero.
        const double shareFull = full + mercHalf == 0
                                     ? p.extraDiscount
                                     : roundToCents(p.extraDiscount * full / (full + mercHalf));
        const double afterFull = roundToCents(full - shareFull);
        const double afterHalf = roundToCents(mercHalf - (p.extraDiscount - shareFull));
        // Every order that is not cancelled is stored with status 4.
        const int status = p.cancelled ? (p.driver ? 1 : 0) : 4;
        const QString date = p.date.toString(QStringLiteral("yyyyMMdd"));
        const Customer *c = p.customer;

        // The net columns without the prefix are before the extra discount, and NETAFTXDISC_* are
        // after it. Drive and delivery times and DEL_DATE are filled only for delivered orders
        // that are not cancelled.
        Rows inserted = m_db.select(
            QStringLiteral(
                "INSERT INTO \"ORDERS\" (\"NUMBER\", \"ORDDATE\", \"ORDTIME\", \"DRIVTIME\","
                " \"DELTIME\", \"USERKEY\", \"USERID\", \"DRIVKEY\", \"DRIVNO\", \"CUSTKEY\","
                " \"NEWDELADR\", \"CUSTID\", \"DEL_CUSTNAME\", \"DEL_NAME\", \"DEL_STREET\","
                " \"DEL_HOUSENO\", \"DEL_ENTRANCE\", \"DEL_FLOOR\", \"DEL_POSTCODE\","
                " \"DEL_CITY\", \"DEL_MAPREF\", \"DEL_DATE\", \"DEPAKEY\", \"TAXPER_F\","
                " \"TAXPER_H\", \"MERCAMT_F\", \"MERCAMT_H\", \"ADDORDER\", \"TAKEOUT\","
                " \"DRIVCHG\", \"DRIVCHG_HT\", \"DISCPER\", \"DISCAMT\", \"ROUNDAMT\","
                " \"TOTAMT\", \"NETAMT_F\", \"NETAMT_H\", \"LINEDISC\", \"PAYTYPE\", \"CCNO\","
                " \"CCEXP\", \"CCAUT\", \"XDISCOUNT\", \"NETAFTXDISC_F\", \"NETAFTXDISC_H\","
                " \"ORD_STATUS\", \"CANCELED\", \"ZDRIV\", \"ZDEPA\", \"DEPACANCELED\")"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'F', ?, ?, ?, ?, ?, ?, ?, ?, 'OSLO', ?,"
                " ?, ?, ?, ?, ?, ?, 'F', ?, ?, 'F', ?, ?, ?, ?, ?, ?, 'F', ?, ?, ?, ?, ?, ?, ?,"
                " ?, ?, ?, ?, 'F') RETURNING \"NUMKEY\""),
            {number,
             date,
             p.time.toString(QStringLiteral("hh:mm:ss")),
             p.driver ? p.out.toString(QStringLiteral("hh:mm:ss")) : QString(),
             p.driver && !p.cancelled ? p.back.toString(QStringLiteral("hh:mm:ss")) : QString(),
             p.user,
             p.userId,
             p.driver ? p.driver->key : 0,
             p.driver ? p.driver->number : 0,
             c ? c->key : 0,
             c ? c->id : QString(),
             c ? c->name : QString(),
             p.name,
             p.street,
             p.houseNo,
             p.entrance,
             p.floor,
             p.postcode,
             p.mapRef,
             p.driver && !p.cancelled ? date : QString(),
             m_departments[p.department].key,
             FullRate,
             HalfRate,
             mercFull,
             mercHalf,
             p.takeOut ? QStringLiteral("T") : QStringLiteral("F"),
             drive,
             discountPercent,
             discount,
             rounding,
             total,
             net(full, FullRate),
             net(mercHalf, HalfRate),
             p.payment,
             p.card,
             p.cardExpiry,
             p.cardAuthorisation,
             p.extraDiscount,
             net(afterFull, FullRate),
             net(afterHalf, HalfRate),
             status,
             p.cancelled ? QStringLiteral("T") : QStringLiteral("F"),
             zDriver,
             zDepartment});
        // The exception leaves the order lines and events of this order unwritten.
        if (!inserted.next())
            throw DbError(QStringLiteral("a demo order was not stored"));
        const qint64 key = inserted.value(0).toLongLong();
        int lineNo = 0;
        for (const Line &l : p.lines) {
            // Line numbers start at 1. LINETOT is price times quantity, and the line DISCOUNT is
            // always 0, because the customer discount is applied only on the order amounts.
            m_db.exec(QStringLiteral("INSERT INTO \"ORDELIN\" (\"LINENO\", \"ORDEKEY\","
                                     " \"MERCKEY\", \"MERCID\", \"SIZE\", \"NAME\", \"PRICE\","
                                     " \"QTY\", \"DISCOUNT\", \"LINETOT\", \"HALFTAX\","
                                     " \"MGROUPKEY\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                      {++lineNo,
                       key,
                       l.merchandise->key,
                       l.merchandise->id,
                       l.size,
                       l.merchandise->name,
                       l.price,
                       l.quantity,
                       roundToCents(l.price * l.quantity),
                       l.merchandise->halfTax ? QStringLiteral("T") : QStringLiteral("F"),
                       l.merchandise->group});
        }
        // The cancellation is logged five minutes after the order time.
        if (p.cancelled)
            event(key,
                  "CANCEL",
                  p.userId,
                  p.date,
                  p.time.addSecs(300),
                  QStringLiteral("F"),
                  QStringLiteral("T"));
        // This is stamped at the driver's return time, which is set because only delivered orders
        // get an extra discount.
        if (p.extraDiscount > 0)
            event(key,
                  "XDISC",
                  QStringLiteral("UTV"),
                  p.date,
                  p.back,
                  QStringLiteral("0"),
                  QString::number(p.extraDiscount));
    }

    void setCounter(const QString &name, qint64 value)
    {
        // This only updates, so a counter name without a row is left unset.
        m_db.exec(QStringLiteral("UPDATE counters SET value = ? WHERE name = ?"), {value, name});
    }

    // History keeps a reference, so it must not outlive the database.
    Database &m_db;
    QDate m_today;
    int m_days;
    QRandomGenerator m_random;
    // Lines hold pointers into this list, and Planned orders into m_departments, so neither may
    // change after load.
    QList<Merchandise> m_merchandise;
    QList<Department> m_departments;
    // Each pair holds a user's NUMKEY and USERID, in key order.
    QList<std::pair<qint64, QString>> m_users;
};

} // namespace

void createDemoHistory(Database &db, const QDate &today, int days)
{
    // Zero or negative days write nothing.
    if (days > 0)
        History(db, today, days).create();
}

} // namespace brxserver
