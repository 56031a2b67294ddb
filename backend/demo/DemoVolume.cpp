/*
 * Fills a database with a large, repeatable body of demo data: shops, drivers, merchandise,
 * streets and customers are topped up to the counts from volumeCounts, then the 730 days before
 * today get orders, order lines, order events and nightly settlements. A Volume object drives all
 * of it from one random generator with a fixed seed, so the same starting database and order count
 * give the same rows each time. create() must fill the master data in its order, because each step
 * reads lists that earlier steps filled: departments before drivers and streets, streets before
 * customers, merchandise and users before orders. BatchInsert packs many rows into one INSERT, and
 * when linked with follow() it writes its parent's pending rows first. Keys and order and
 * settlement numbers go on from what the database already holds, and the counters are moved past
 * the new rows at the end.
 */
#include "demo/DemoVolume.h"

#include "demo/DemoAmounts.h"
#include "protocol/Numbers.h"
#include "store/Database.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace brxserver {

namespace {

// Orders are spread over this many days ending yesterday, and customer registration dates reach
// back up to twice as far.
constexpr int Days = 730;
using namespace demo;
// Bound parameters per statement: well below what either database takes in one statement.
constexpr int ParametersPerStatement = 8000;

// Booleans are stored as the text "T" or "F", and the loaders below compare read values with u"T"
// in the same way.
QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

// Rows of one table, stored many to a statement ("INSERT ... VALUES (...), (...), ...").
class BatchInsert
{
public:
    // The statement head and one row's placeholder group are built once. The rows per statement
    // follow from the column count: ORDERS with 51 columns gives 8000 / 51 = 156 rows per
    // statement, and ORDELIN with 13 columns gives 615. The max(1, ...) keeps at least one row for
    // very wide tables.
    BatchInsert(Database &db, const char *table, std::initializer_list<const char *> columns)
        : m_db(db)
        , m_columnCount(int(columns.size()))
        , m_rowsPerStatement(std::max(1, ParametersPerStatement / int(columns.size())))
    {
        QStringList names;
        for (const char *c : columns)
            names.append(u'"' + QString::fromLatin1(c) + u'"');
        m_head = u"INSERT INTO \"" + QString::fromLatin1(table) + u"\" (" + names.join(u", ")
                 + u") VALUES ";
        QStringList marks(m_columnCount, QStringLiteral("?"));
        m_rowMarks = u'(' + marks.join(u", ") + u')';
    }
    ~BatchInsert() = default;
    BatchInsert(const BatchInsert &) = delete;
    BatchInsert &operator=(const BatchInsert &) = delete;

    // The row must have one value per column, but Q_ASSERT checks this only in debug builds. A
    // full batch is written at once, so at most one statement's worth of bind values is held in
    // memory.
    void add(const QVariantList &row)
    {
        Q_ASSERT(row.size() == m_columnCount);
        m_binds += row;
        if (++m_rows == m_rowsPerStatement)
            flush();
    }

    // Rows whose rows this refers to, stored before any of this.
    void follow(BatchInsert &parent) { m_parent = &parent; }

    // An empty batch is a no-op. The parent is flushed before this table's rows are written so
    // that the rows they refer to, such as orders for their lines, already exist in the database.
    void flush()
    {
        if (m_rows == 0)
            return;
        if (m_parent)
            m_parent->flush();
        // The placeholder list is rebuilt for the number of pending rows, so the last, partial
        // batch gets a shorter statement with the same head.
        QStringList rows(m_rows, m_rowMarks);
        m_db.exec(m_head + rows.join(u", "), m_binds);
        m_binds.clear();
        m_rows = 0;
    }

private:
    Database &m_db;
    int m_columnCount;
    int m_rowsPerStatement;
    QString m_head, m_rowMarks;
    QVariantList m_binds;
    int m_rows = 0;
    BatchInsert *m_parent = nullptr;
};

// Gives one past the highest NUMKEY so that rows inserted with explicit keys follow any existing
// ones. On an empty table MAX returns NULL, which toLongLong turns into 0, so the first key is 1.
qint64 nextKey(Database &db, const char *table)
{
    Rows rows = db.select(u"SELECT MAX(\"NUMKEY\") FROM \"" + QString::fromLatin1(table) + u'"');
    return (rows.next() ? rows.value(0).toLongLong() : 0) + 1;
}

// A shop as the order generator needs it: its row key, its shop number, and its active drivers.
struct Department
{
    qint64 key;
    int number;
    QList<std::pair<qint64, int>> drivers; // key, number
};

// Merchandise loaded back from MERC. halfTax decides which tax rate an order line's amount counts
// toward, and group is the MGROUP key used to sort items into pizzas, drinks and extras.
struct Merchandise
{
    qint64 key;
    QString id, name;
    double price, priceSmall;
    bool halfTax;
    qint64 group;
};

// One stretch of a street, covering house numbers from..to. A street name may appear in up to
// three consecutive entries of m_streets.
struct Street
{
    QString name;
    int from, to;
    QString postcode, mapRef;
    int department; // index
};

// street points into m_streets, so m_streets must not change after customers are made. account is
// only ever true for companies.
struct Customer
{
    qint64 key;
    QString id, name;
    const Street *street;
    QString houseNo, entrance, floor;
    bool account;
    double discount;
};

// Given names for drivers, private customers and, in the LastNames table below, search names and
// walk-in delivery names.
const char *const FirstNames[] = {
    "ANNE",    "KARI",   "INGRID",  "LISE",   "MARIT",   "SIRI",    "HILDE",   "NINA",   "TONE",
    "ELLEN",   "RANDI",  "BERIT",   "HEIDI",  "MONA",    "SILJE",   "IDA",     "NORA",   "EMMA",
    "SARA",    "MARIA",  "JULIE",   "THEA",   "INGER",   "LENE",    "KRISTIN", "ASTRID", "ELIN",
    "TURID",   "BJØRG",  "SOLVEIG", "PER",    "OLA",     "JAN",     "LARS",    "KNUT",   "HANS",
    "TOR",     "ARNE",   "JON",     "GEIR",   "TROND",   "ODD",     "EIRIK",   "MARTIN", "ANDERS",
    "JONAS",   "MAGNUS", "EMIL",    "HENRIK", "SINDRE",  "KJETIL",  "ROAR",    "STEIN",  "ØYVIND",
    "TERJE",   "RUNE",   "MORTEN",  "ESPEN",  "BJØRN",   "AHMED",   "ALI",     "OMAR",   "MOHAMMED",
    "FATIMA",  "AISHA",  "PIOTR",   "ANNA",   "TOMAS",   "ERIK",    "SVEIN",   "ÅSE",    "LIV",
    "KIRSTEN", "HEGE",   "VIBEKE",  "TRINE",  "CAMILLA", "KAMILLA", "MARTE",   "HANNE"};

const char *const LastNames[]
    = {"HANSEN",    "JOHANSEN",    "OLSEN",     "LARSEN",    "ANDERSEN",    "PEDERSEN",
       "NILSEN",    "KRISTIANSEN", "JENSEN",    "KARLSEN",   "JOHNSEN",     "PETTERSEN",
       "ERIKSEN",   "BERG",        "HAUGEN",    "HAGEN",     "JOHANNESSEN", "ANDREASSEN",
       "JACOBSEN",  "DAHL",        "JØRGENSEN", "HALVORSEN", "HENRIKSEN",   "LUND",
       "SØRENSEN",  "JAKOBSEN",    "MOEN",      "GUNDERSEN", "IVERSEN",     "STRAND",
       "SOLBERG",   "SVENDSEN",    "EIDE",      "KNUTSEN",   "MARTINSEN",   "PAULSEN",
       "BAKKEN",    "KRISTENSEN",  "MATHISEN",  "LIE",       "AMUNDSEN",    "NGUYEN",
       "RASMUSSEN", "BERGE",       "MOE",       "NYGÅRD",    "FREDRIKSEN",  "SOLHEIM",
       "HOLM",      "ISAKSEN",     "KHAN",      "ALI",       "AHMED",       "HUSSAIN",
       "NORDBY",    "HOLMEN",      "LIEN",      "SANDVIK",   "BERGLUND",    "FOSS",
       "AAS",       "HOVLAND",     "BRATLI",    "ØDEGÅRD",   "STRØM",       "FJELD",
       "TANGEN",    "VIK",         "NESS",      "RUUD",      "MYHRE",       "HAUGE",
       "BRENNA",    "SKOG",        "ENGEN",     "RØNNING",   "WOLD",        "AUNE",
       "BØE",       "VOLD",        "ENGER",     "KVALE",     "SUNDE",       "TVEIT",
       "GRØNLI",    "HELLAND",     "NÆSS",      "STENSRUD",  "LINDSTRØM",   "SOLLI",
       "BRUN",      "BJERKE",      "AUKRUST",   "HOFF",      "TORP",        "MOSTUE",
       "SLETTEN",   "VESTBY",      "ØSTBY",     "GRAN",      "NORHEIM",     "HOLTE",
       "SYVERTSEN", "KOLSTAD",     "MELLEM",    "RØED",      "FURU",        "ELVESTAD",
       "SKAR",      "FLATEN",      "AASEN",     "RUSTAD",    "STORE",       "HEIER",
       "MYKLEBUST", "SKJERVEN",    "ØIEN",      "BERGSTRØM", "LØKEN",       "RISE",
       "GJERDE",    "HAMRE",       "BREKKE",    "SVEEN",     "RYAN",        "AAMODT",
       "NAKKEN",    "EVENSEN",     "SIMONSEN",  "THORSEN",   "GULBRANDSEN", "MIKKELSEN",
       "ØSTERUD",   "RØSTAD",      "LUNDE",     "FJELLSTAD", "HOLT",        "BRATTLI",
       "TRANA",     "BUE",         "SÆTHER",    "HALLE",     "GRINDHEIM",   "BJØRNSTAD"};

// addStreets combines one entry from each of the three street tables, giving 40 × 25 × 12 = 12000
// distinct names before they repeat.
const char *const StreetFirsts[] = {
    "BJØRNE", "EIKE",  "FURU",  "BIRKE", "LINDE", "ROSE",   "SOL",   "MÅNE",   "STJERNE",  "ELG",
    "REV",    "ØRNE",  "SVANE", "ASKE",  "ROGN",  "HASSEL", "LØVE",  "KONGE",  "DRONNING", "PRINSE",
    "BONDE",  "SMEDE", "MØLLE", "KIRKE", "SKOLE", "TORV",   "HAVNE", "BRYGGE", "STASJON",  "FJORD",
    "ELVE",   "BEKKE", "SJØ",   "SKOG",  "ENGE",  "ÅKER",   "HAGE",  "LUND",   "NORD",     "SØR"};

// The empty first entry yields two-part names such as a first part directly followed by a last
// part.
const char *const StreetMiddles[]
    = {"",     "BERG", "DAL",  "HAUG",  "LI",    "MO",   "RUD", "STAD", "VIK",
       "NES",  "HOLT", "ENG",  "ÅS",    "BAKKE", "LUND", "TUN", "MYR",  "STRAND",
       "SKAR", "VOLL", "HEIM", "SETER", "BØ",    "ØY",   "FOSS"};

const char *const StreetLasts[] = {"VEIEN",
                                   "GATA",
                                   "GATE",
                                   "STIEN",
                                   "BAKKEN",
                                   "LIA",
                                   "RINGEN",
                                   "SVINGEN",
                                   "TUNET",
                                   "HAGEN",
                                   "ÅSEN",
                                   "PLASSEN"};

// Generates the whole volume. The lists it holds are filled during create() and are then only read
// while orders are made, so pointers into them stay valid.
class Volume
{
public:
    // The fixed seed makes each run draw the same sequence of random numbers.
    Volume(Database &db, const QDate &today, qint64 orders)
        : m_db(db)
        , m_today(today)
        , m_counts(volumeCounts(orders))
        , m_random(20240518)
    {}

    // Master data goes in one transaction. Orders manage their own transactions, one per day, so
    // that no single transaction holds two years of rows.
    void create()
    {
        {
            WriteTransaction transaction(m_db);
            addDepartments();
            addDrivers();
            addMerchandise();
            addStreets();
            addCustomers();
            loadUsers();
            transaction.commit();
        }
        addOrders();
        if (m_db.dialect() == Dialect::PostgreSQL) {
            followKeys();
            // The planner's figures of the tables, which autovacuum would bring up to date in
            // its own time. SQLite keeps none unless told (ANALYZE), and no server of ours
            // tells it, so its plans are left as a database in use has them.
            m_db.execDirect(QStringLiteral("ANALYZE"));
        }
    }

private:
    // Returns a value from 0 to count - 1. count must be positive, because
    // QRandomGenerator::bounded expects a non-zero upper bound.
    int pick(int count) { return int(m_random.bounded(count)); }
    // Example: chance(45) is true when pick(100) returns 0..44, which is 45 of the 100 equally
    // likely values.
    bool chance(int percent) { return pick(100) < percent; }

    // The array size is taken from the type, so any of the name tables can be passed without
    // stating its length.
    template<size_t N>
    QString oneOf(const char *const (&names)[N])
    {
        return QString::fromUtf8(names[pick(int(N))]);
    }

    // Shop numbers go on from the highest number already stored. If that is already at or above
    // the wanted count, nothing is added, but existing shops are still loaded.
    void addDepartments()
    {
        const char *const names[] = {"SENTRUM",
                                     "MAJORSTUEN",
                                     "GRØNLAND",
                                     "TORSHOV",
                                     "BRYN",
                                     "STOVNER",
                                     "LAMBERTSETER",
                                     "SANDVIKA"};
        int number = 0;
        {
            Rows rows = m_db.select(QStringLiteral("SELECT MAX(\"NUMBER\") FROM \"DEPA\""));
            number = rows.next() ? rows.value(0).toInt() : 0;
        }
        for (int n = number + 1; n <= m_counts.departments; ++n) {
            // Example: shop 3 gets password "3333", cancel password "33339", address "STORGATA 3"
            // and phone "22 13 00 00". Names repeat after eight shops.
            const QString password = QString::number(n).repeated(4);
            m_db.exec(QStringLiteral("INSERT INTO \"DEPA\" (\"NUMBER\", \"NAME\", \"ADR1\","
                                     " \"ADR2\", \"TEL\", \"SENTRAL\", \"PASSWORD\", \"USEBR\","
                                     " \"CANCELPW\", \"PROMOACTIVE\") VALUES (?, ?, ?, 'OSLO',"
                                     " ?, 'F', ?, 'F', ?, 'F')"),
                      {n,
                       QString::fromUtf8(names[(n - 1) % 8]),
                       QString(u"STORGATA " + QString::number(n)),
                       QStringLiteral("22 %1 00 00").arg(10 + n),
                       password,
                       QString(password + u'9')});
        }
        // All shops are reloaded in number order, including existing ones, and every later step
        // indexes this list.
        Rows rows = m_db.select(
            QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\" FROM \"DEPA\" ORDER BY \"NUMBER\""));
        while (rows.next())
            m_departments.append({rows.value(0).toLongLong(), rows.value(1).toInt(), {}});
    }

    // Linear search by shop number. Returns -1 when no loaded shop has that number.
    int departmentIndex(int number) const
    {
        for (int i = 0; i < m_departments.size(); ++i) {
            if (m_departments[i].number == number)
                return i;
        }
        return -1;
    }

    // Rebuilds each shop's driver list from scratch, keeping only active drivers whose number maps
    // to a loaded shop. Drivers are added in ascending number order.
    void loadDrivers()
    {
        for (Department &d : m_departments)
            d.drivers.clear();
        Rows rows = m_db.select(QStringLiteral(
            "SELECT \"NUMKEY\", \"NUMBER\", \"ACTIVE\" FROM \"DRIV\" ORDER BY \"NUMBER\""));
        while (rows.next()) {
            // Employee numbers start with their department's number.
            const int number = rows.value(1).toInt();
            // Example: driver 34 belongs to shop 3, and driver 105 belongs to shop 10.
            const int index = departmentIndex(number / 10);
            if (index >= 0 && rows.value(2).toString() == u"T")
                m_departments[index].drivers.append({rows.value(0).toLongLong(), number});
        }
    }

    // The drivers are shared out between the shops, each numbered after its shop.
    void addDrivers()
    {
        // Existing drivers must be known first so that their numbers are skipped.
        loadDrivers();
        // The total counts every DRIV row, inactive ones included, against the wanted number of
        // drivers.
        qint64 total = 0;
        {
            Rows rows = m_db.select(QStringLiteral("SELECT COUNT(*) FROM \"DRIV\""));
            total = rows.next() ? rows.value(0).toLongLong() : 0;
        }
        // Drivers are handed out round the shops slot by slot: first driver 1 of every shop, then
        // driver 2, and so on up to nine. This keeps the shops within one driver of each other.
        // Example: shop 2, slot 3 gives number 23.
        for (int slot = 1; slot <= 9 && total < m_counts.drivers; ++slot) {
            for (const Department &d : std::as_const(m_departments)) {
                if (total >= m_counts.drivers)
                    break;
                const int number = d.number * 10 + slot;
                const bool taken = std::any_of(d.drivers.begin(),
                                               d.drivers.end(),
                                               [&](const auto &v) { return v.second == number; });
                // An inactive driver already holding the number is absent from the loaded list, so
                // the table itself is also checked.
                Rows existing = m_db.select(
                    QStringLiteral("SELECT COUNT(*) FROM \"DRIV\" WHERE \"NUMBER\" = ?"), {number});
                if (taken || (existing.next() && existing.value(0).toLongLong() > 0))
                    continue;
                // Example mobile number for driver 23: 94000000 + 23 × 1013 = 94023299.
                m_db.exec(QStringLiteral("INSERT INTO \"DRIV\" (\"NUMBER\", \"NAME\", \"ADR1\","
                                         " \"MOBTEL\", \"ACTIVE\") VALUES (?, ?, 'OSLO', ?, 'T')"),
                          {number,
                           QString(oneOf(FirstNames) + u' ' + oneOf(LastNames)),
                           QString::number(94000000 + number * 1013)});
                ++total;
            }
        }
        // Reloads the drivers so that the new ones get their keys.
        loadDrivers();
    }

    // Loads the merchandise groups in key order, tops up MERC to the wanted count, then sorts
    // every item into pizza, drink, extra or bag lists for the order generator.
    void addMerchandise()
    {
        {
            Rows rows = m_db.select(
                QStringLiteral("SELECT \"NUMKEY\", \"NAME\" FROM \"MGROUP\" ORDER BY \"NUMKEY\""));
            while (rows.next())
                m_groups.append(rows.value(0).toLongLong());
        }
        // Generation goes on from the existing row count, so the new IDs continue the numbering.
        qint64 count = 0;
        {
            Rows rows = m_db.select(QStringLiteral("SELECT COUNT(*) FROM \"MERC\""));
            count = rows.next() ? rows.value(0).toLongLong() : 0;
        }
        // New merchandise keeps to the demo's three groups: pizzas, drinks, extras.
        const char *const kinds[] = {"Pizza", "Drikk", "Tilbehør"};
        BatchInsert merc(m_db,
                         "MERC",
                         {"ID",
                          "NAME",
                          "PRICE",
                          "PRICESMALL",
                          "HALFTAX",
                          "DISCOUNT",
                          "MGROUPKEY",
                          "HASMERCCH1",
                          "HASMERCCH2",
                          "ACTIVE",
                          "NIGHTPRICE",
                          "NIGHTPRICESMALL"});
        // The loop stops at once when no groups exist, because every item needs a group key.
        for (qint64 i = count; i < m_counts.merchandise && !m_groups.isEmpty(); ++i) {
            // The last digit of i decides the kind: 0–5 pizza, 6–7 drink, 8–9 extra. So 60%, 20%
            // and 20% of items.
            const int kind = i % 10 < 6 ? 0 : i % 10 < 8 ? 1 : 2;
            // With fewer than three groups, the higher kinds fall into the last group that exists.
            const int group = std::min<int>(kind, int(m_groups.size()) - 1);
            // Pizzas cost 120–260 in steps of 10, with a small size 40 less. Other items cost
            // 20–55 in steps of 5 and have no small size (0). Night prices are 20 more, and a
            // missing small size stays 0.
            const double price = kind == 0 ? 120 + pick(15) * 10 : 20 + pick(8) * 5;
            const double small = kind == 0 ? price - 40 : 0;
            merc.add(
                {QString::number(100 + i),
                 QString(QString::fromUtf8(kinds[kind]) + u' ' + oneOf(StreetFirsts).toLower()),
                 price,
                 small,
                 flag(true),
                 flag(kind == 0),
                 m_groups[group],
                 flag(false),
                 flag(false),
                 flag(true),
                 price + 20,
                 small == 0 ? 0 : small + 20});
        }
        // Remaining rows must be stored before the table is read back for keys.
        merc.flush();
        // Everything is read back, existing items too. m_merchandise must not change after this,
        // because the lists below hold pointers into it.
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
        // Pizzas are items of the first group that have a small price. Drinks are items of the
        // second group. Everything else except ID "31" is an extra. The else-if order means a
        // first-group item without a small price ends up among the extras.
        for (const Merchandise &m : std::as_const(m_merchandise)) {
            if (!m_groups.isEmpty() && m.group == m_groups.front() && m.priceSmall > 0)
                m_pizzas.append(&m);
            else if (m_groups.size() > 1 && m.group == m_groups[1])
                m_drinks.append(&m);
            else if (m.id != u"31")
                m_extras.append(&m);
            // The item with ID "31" is added to take-out baskets, whichever list it also landed
            // in.
            if (m.id == u"31")
                m_bag = &m;
        }
    }

    // Street names made of three parts, in order, so that no two are alike; one to three
    // stretches each.
    void addStreets()
    {
        // Streets are numbered in order of creation, and each name gets one to three stretches
        // until the wanted count is reached. The last name may be cut short.
        BatchInsert streets(
            m_db,
            "STREET",
            {"NAME", "FROMNO", "TONO", "POSTCODE", "CITY", "MAPREF", "DEPANUM", "KM"});
        constexpr int firsts = int(std::size(StreetFirsts));
        constexpr int middles = int(std::size(StreetMiddles));
        constexpr int lasts = int(std::size(StreetLasts));
        // Past 12000 names, the modulo starts the names over.
        for (int name = 0; m_streets.size() < m_counts.streets; ++name) {
            // Example: name 41 gives first part 41 % 40 = 1 (EIKE), middle part (41 / 40) % 25 = 1
            // (BERG) and last part 41 / 1000 = 0 (VEIEN), so EIKEBERGVEIEN.
            const int n = name % (firsts * middles * lasts);
            const QString streetName = QString::fromUtf8(StreetFirsts[n % firsts])
                                       + QString::fromUtf8(StreetMiddles[(n / firsts) % middles])
                                       + QString::fromUtf8(StreetLasts[n / firsts / middles]);
            // Street names are dealt round the shops, so each shop gets about the same number of
            // streets.
            const int department = name % int(m_departments.size());
            // Postcodes run from 0150 to 1249. Name 0 gives "0150".
            const QString postcode
                = QStringLiteral("%1").arg(150 + name % 1100, 4, 10, QLatin1Char('0'));
            const int stretches = 1 + pick(3);
            for (int s = 0; s < stretches && m_streets.size() < m_counts.streets; ++s) {
                // Stretch s covers house numbers 1+40s to 40+40s: 1–40, 41–80 and 81–120. The map
                // reference is a letter A–H from the name index plus the stretch number, so name
                // 10, stretch 0 gives "C1".
                const Street street{streetName,
                                    1 + s * 40,
                                    40 + s * 40,
                                    postcode,
                                    QString(QChar(u'A' + name % 8)) + QString::number(1 + s),
                                    department};
                // Distance runs from 1 to 4 km in half-kilometre steps, repeating every seven
                // names.
                streets.add({street.name,
                             street.from,
                             street.to,
                             street.postcode,
                             QStringLiteral("OSLO"),
                             street.mapRef,
                             m_departments[department].number,
                             1 + (name % 7) * 0.5});
                m_streets.append(street);
            }
        }
        streets.flush();
    }

    // Customers are inserted with explicit keys so that orders can refer to them without reading
    // them back. They are also kept in m_customers.
    void addCustomers()
    {
        BatchInsert customers(m_db,
                              "CUST",
                              {"NUMKEY",
                               "CUSTTYPE",
                               "ID",
                               "NAME",
                               "SRCHNAME1",
                               "DEL_STREET",
                               "DEL_HOUSENO",
                               "DEL_ENTRANCE",
                               "DEL_FLOOR",
                               "DEL_POSTCODE",
                               "DEL_CITY",
                               "DEL_MAPREF",
                               "ACCOUNT",
                               "DEPAKEY",
                               "DISCOUNT",
                               "NOCREDIT",
                               "INVOCHG",
                               "REGDATE"});
        // Keys go on after the highest existing customer key.
        qint64 key = nextKey(m_db, "CUST");
        m_customers.reserve(m_counts.customers);
        for (qint64 i = 0; i < m_counts.customers; ++i, ++key) {
            // Distinct eight-digit numbers: the digits after the first run through a
            // permutation of the numbers below ten million.
            const char first = "492"[i % 3];
            // The first digit cycles 4, 9, 2. Example: i = 1 gives "9" followed by 7919 padded to
            // seven digits, which is "90007919".
            const QString id
                = QChar(QLatin1Char(first))
                  + QStringLiteral("%1").arg((i * 7919) % 10000000, 7, 10, QLatin1Char('0'));
            // About 3% of customers are companies, named after two last names. Only companies can
            // have an account, which about 30% of them get.
            const bool company = chance(3);
            const QString last = oneOf(LastNames);
            const QString name = company ? QString(last + u" OG " + oneOf(LastNames) + u" AS")
                                         : QString(oneOf(FirstNames) + u' ' + last);
            // A stretch is picked uniformly, so names with more stretches get more customers.
            const Street &street = m_streets[pick(int(m_streets.size()))];
            // The house number lies within the stretch's range. About 10% get an entrance A–C and
            // about 30% a floor 1–6. About 5% get a 5% discount.
            Customer c{key,
                       id,
                       name,
                       &street,
                       QString::number(street.from + pick(street.to - street.from + 1)),
                       chance(10) ? QString(QChar(u'A' + pick(3))) : QString(),
                       chance(30) ? QString::number(1 + pick(6)) : QString(),
                       company && chance(30),
                       chance(5) ? 5.0 : 0.0};
            // CUSTTYPE is 1 for a company and 2 for a person. The account flag also sets INVOCHG.
            // The registration date lies up to 1459 days before today.
            customers.add({key,
                           company ? 1 : 2,
                           c.id,
                           c.name,
                           last,
                           street.name,
                           c.houseNo,
                           c.entrance,
                           c.floor,
                           street.postcode,
                           QStringLiteral("OSLO"),
                           street.mapRef,
                           flag(c.account),
                           m_departments[street.department].key,
                           c.discount,
                           flag(false),
                           flag(c.account),
                           m_today.addDays(-pick(Days * 2)).toString(QStringLiteral("yyyyMMdd"))});
            m_customers.append(c);
        }
        customers.flush();
    }

    // Users are read in key order. Orders take the last one 80% of the time.
    void loadUsers()
    {
        Rows rows = m_db.select(
            QStringLiteral("SELECT \"NUMKEY\", \"USERID\" FROM \"USERS\" ORDER BY \"NUMKEY\""));
        while (rows.next())
            m_users.append({rows.value(0).toLongLong(), rows.value(1).toString()});
    }

    // One basket line: size is "S" or "M" for pizzas and empty otherwise, and price is the unit
    // price chosen for that size.
    struct Line
    {
        const Merchandise *merchandise;
        QString size;
        double price;
        int quantity;
    };

    // One to three pizza lines, a drink with 70% chance (one to three of it) and an extra with 30%
    // chance (one or two). Each pizza line has quantity 2 with 15% chance, otherwise 1.
    QList<Line> basket(bool takeOut)
    {
        QList<Line> lines;
        const int pizzas = 1 + pick(3);
        for (int i = 0; i < pizzas && !m_pizzas.isEmpty(); ++i) {
            // Most sold are the first few pizzas on the menu.
            const int index = chance(60) ? pick(std::min<int>(6, int(m_pizzas.size())))
                                         : pick(int(m_pizzas.size()));
            const Merchandise *m = m_pizzas[index];
            // A large pizza is sized "S" and gets the full price. Otherwise it is sized "M" and
            // gets the small price.
            const bool large = chance(60);
            lines.append({m,
                          large ? QStringLiteral("S") : QStringLiteral("M"),
                          large ? m->price : m->priceSmall,
                          1 + (chance(15) ? 1 : 0)});
        }
        if (chance(70) && !m_drinks.isEmpty()) {
            const Merchandise *m = m_drinks[pick(int(m_drinks.size()))];
            lines.append({m, QString(), m->price, 1 + pick(3)});
        }
        if (chance(30) && !m_extras.isEmpty()) {
            const Merchandise *m = m_extras[pick(int(m_extras.size()))];
            lines.append({m, QString(), m->price, 1 + pick(2)});
        }
        // A bag is added only to take-out baskets with more than one line, and only if an item
        // "31" exists.
        if (takeOut && lines.size() > 1 && m_bag)
            lines.append({m_bag, QString(), m_bag->price, 1});
        return lines;
    }

    // Settlement numbers follow the days, and in a day the shops and their drivers' places.
    qint64 departmentSettlement(int day, int department) const
    {
        // Each day uses one number per shop. Example with eight shops and a first number of 101:
        // day 2, shop index 3 gives 101 + 2 × 8 + 3 = 120.
        return m_firstDepartmentZ + qint64(day) * m_departments.size() + department;
    }
    qint64 driverSettlement(int day, int department, int driver) const
    {
        // Each shop reserves DriverPlaces numbers per day, whether or not it has that many
        // drivers. Example with eight shops and a first number of 501: day 2, shop 3, driver place
        // 4 gives 501 + (16 + 3) × 9 + 4 = 676.
        return m_firstDriverZ + (qint64(day) * m_departments.size() + department) * DriverPlaces
               + driver;
    }

    // A missing counter reads as 0.
    qint64 counter(const char *name)
    {
        Rows rows = m_db.select(QStringLiteral("SELECT value FROM counters WHERE name = ?"),
                                {QString::fromLatin1(name)});
        return rows.next() ? rows.value(0).toLongLong() : 0;
    }

    // Only updates an existing row. If the counter row is missing, nothing is stored.
    void setCounter(const char *name, qint64 value)
    {
        m_db.exec(QStringLiteral("UPDATE counters SET value = ? WHERE name = ?"),
                  {value, QString::fromLatin1(name)});
    }

    // Every evening ends with every driver's and every shop's settlement.
    void settleDay(int day, const QDate &date)
    {
        // Driver settlements are stamped 23:00, 23:01 and so on, one minute per driver place. The
        // shop's settlement follows at 23:45. All are made by user "UTV".
        BatchInsert settlements(
            m_db, "settlements", {"kind", "number", "depa_key", "driv_key", "at", "user_id"});
        const QString at = date.toString(QStringLiteral("yyyyMMdd"));
        for (int d = 0; d < m_departments.size(); ++d) {
            const Department &department = m_departments[d];
            // Only the first DriverPlaces drivers get settlements, which are the same places
            // storeOrder picks from.
            for (int v = 0; v < department.drivers.size() && v < DriverPlaces; ++v)
                settlements.add(
                    {QStringLiteral("EMPZ"),
                     driverSettlement(day, d, v),
                     department.key,
                     department.drivers[v].first,
                     QString(at + QStringLiteral(" 23:%1:00").arg(v, 2, 10, QLatin1Char('0'))),
                     QStringLiteral("UTV")});
            // A shop settlement has no driver, so driv_key is 0.
            settlements.add({QStringLiteral("DEPAZ"),
                             departmentSettlement(day, d),
                             department.key,
                             0,
                             QString(at + QStringLiteral(" 23:45:00")),
                             QStringLiteral("UTV")});
        }
        settlements.flush();
    }

    // Order, settlement and key numbers go on from the counters and tables as they stand. The
    // counters are only moved on after all days are written.
    void addOrders()
    {
        m_firstDepartmentZ = counter("DEPAZNO") + 1;
        m_firstDriverZ = counter("EMPZNO") + 1;
        qint64 number = counter("ORDERNO");
        qint64 orderKey = nextKey(m_db, "ORDERS");
        qint64 lineKey = nextKey(m_db, "ORDELIN");
        for (int day = 0; day < Days; ++day) {
            // Day 0 is 730 days before today, and day 729 is yesterday. Example for the count
            // below: 100000 orders give 136 per day, with remainder 720, so days 10–729 get 137
            // orders.
            const QDate date = m_today.addDays(day - Days);
            // The orders are shared evenly between the days, the odd ones to the last days.
            const qint64 count
                = m_counts.orders / Days + (day >= Days - m_counts.orders % Days ? 1 : 0);
            // One transaction per day keeps each commit to one evening's rows, settlements
            // included.
            WriteTransaction transaction(m_db);
            BatchInsert orders(m_db, "ORDERS", OrderColumns);
            BatchInsert lines(m_db, "ORDELIN", LineColumns);
            BatchInsert events(m_db,
                               "order_events",
                               {"order_key", "kind", "user_id", "at", "old_value", "new_value"});
            // Lines and events refer to order keys, so a full batch of either first writes the
            // pending orders.
            lines.follow(orders);
            events.follow(orders);
            for (qint64 i = 0; i < count; ++i) {
                // From eleven in the morning to ten at night, in the order they are numbered.
                const QTime time = QTime(11, 0).addSecs(int(i * 39600 / count));
                // Order numbers and keys rise by one per order, and lineKey is moved on inside
                // storeOrder. A day with no orders skips the loop, so count is never a divisor of
                // zero. Example: with 137 orders, the last is at 136 × 39600 / 137 = 39310 seconds
                // past 11:00, which is 21:55:10.
                storeOrder(orders, lines, events, day, date, time, ++number, orderKey++, lineKey);
            }
            // Orders go first so the lines and events never come before their order.
            orders.flush();
            lines.flush();
            events.flush();
            // Settlement numbers come from day and shop index alone, so they match the ZDRIV and
            // ZDEPA values already written on the orders.
            settleDay(day, date);
            transaction.commit();
        }
        // DEPAZNO and EMPZNO are set to the last number reserved for day 729, including driver
        // places that went unused.
        WriteTransaction transaction(m_db);
        setCounter("ORDERNO", number);
        setCounter("DEPAZNO", departmentSettlement(Days, 0) - 1);
        setCounter("EMPZNO", driverSettlement(Days, 0, 0) - 1);
        transaction.commit();
    }

    // Picks the order's customer, kind, shop, driver and payment, builds a basket, works out
    // amounts and times, and adds the order row, its lines and any events. The column order must
    // match OrderColumns exactly.
    void storeOrder(BatchInsert &orders,
                    BatchInsert &lines,
                    BatchInsert &events,
                    int day,
                    const QDate &date,
                    const QTime &time,
                    qint64 number,
                    qint64 key,
                    qint64 &lineKey)
    {
        // About 45% of orders come from known customers. The rest are walk-ins, 40% of whom take
        // out, which is about 22% of all orders.
        const Customer *c = chance(45) ? &m_customers[pick(int(m_customers.size()))] : nullptr;
        const bool takeOut = !c && chance(40);
        const Street *street = c         ? c->street
                               : takeOut ? nullptr
                                         : &m_streets[pick(int(m_streets.size()))];
        // A delivery belongs to its street's shop. A take-out order goes to a random shop.
        const int d = street ? street->department : pick(int(m_departments.size()));
        const Department &department = m_departments[d];
        // The driver place is -1 for take-out or for a shop without active drivers. Otherwise it
        // is one of the first min(9, drivers) places, matching settleDay.
        const int driverPlace
            = takeOut || department.drivers.isEmpty()
                  ? -1
                  : pick(int(std::min<qsizetype>(DriverPlaces, department.drivers.size())));
        const bool cancelled = chance(4);
        // A cancelled order may still have a driver and a departure time, but no delivery time and
        // no driver settlement.
        const bool driven = driverPlace >= 0 && !cancelled;
        const QList<Line> basketLines = basket(takeOut);
        // 80% of orders are taken by the last user in key order, and the rest by a random user.
        const auto &user = m_users[chance(80) ? m_users.size() - 1 : pick(int(m_users.size()))];
        // Account customers always pay with payment type 3. Otherwise about 50% get type 1, about
        // 45% type 2 (card) and about 5% type 4.
        const int payment = c && c->account ? 3 : chance(50) ? 1 : chance(90) ? 2 : 4;
        // About 6% of delivered orders get an extra discount of 20, 30 or 50.
        const double extraDiscount
            = driven && chance(6) ? std::array<double, 3>{20, 30, 50}[pick(3)] : 0;

        // Amounts are kept apart by tax rate. The customer's discount percent is taken off each
        // part and rounded to cents, and discount is what that took off. Example: 300 at full rate
        // with 5% gives mercFull 285 and discount 15.
        const double discountPercent = c ? c->discount : 0;
        double grossFull = 0, grossHalf = 0;
        for (const Line &l : basketLines)
            (l.merchandise->halfTax ? grossHalf : grossFull) += l.price * l.quantity;
        const double mercFull = roundToCents(grossFull * (100 - discountPercent) / 100);
        const double mercHalf = roundToCents(grossHalf * (100 - discountPercent) / 100);
        const double discount = roundToCents(grossFull + grossHalf - mercFull - mercHalf);
        const double drive = takeOut ? 0 : DriveCharge;
        const double exact = mercFull + mercHalf + drive;
        // The total is rounded to whole units, and ROUNDAMT records total - exact.
        const double total = std::round(exact);
        const double full = mercFull + drive;
        // The extra discount is split in proportion to the full-rate part (merchandise plus drive
        // charge) and the half-rate part. Example: full 300, half 100 and extra 20 give 15 off
        // full and 5 off half. With both parts at zero, all of it goes to full.
        const double shareFull = full + mercHalf == 0
                                     ? extraDiscount
                                     : roundToCents(extraDiscount * full / (full + mercHalf));
        // Departure is the order time plus 34 minutes, cut down to a quarter hour, so 20–34
        // minutes after the order. Example: 17:05 is 1025 minutes, plus 34 is 1059, and 1059 / 15
        // × 15 = 1050, which gives 17:30.
        const QTime out
            = QTime(0, 0).addSecs(((time.msecsSinceStartOfDay() / 60000 + 34) / 15) * 15 * 60);
        // Delivery comes back 25–44 minutes after departure.
        const QTime back = out.addSecs((25 + pick(20)) * 60);
        const QString dateText = date.toString(QStringLiteral("yyyyMMdd"));
        const QString clock = QStringLiteral("hh:mm:ss");
        const auto driver
            = driverPlace >= 0 ? department.drivers[driverPlace] : std::pair<qint64, int>{0, 0};
        QString card, expiry, authorisation;
        // Card payments get a 16-digit number starting with 4, an expiry MMYY one to three years
        // after the order year, and a six-digit authorisation.
        if (payment == 2) {
            card = QStringLiteral("4%1%2")
                       .arg(pick(1000000), 7, 10, QLatin1Char('0'))
                       .arg(pick(100000000), 8, 10, QLatin1Char('0'));
            expiry = QStringLiteral("%1%2")
                         .arg(1 + pick(12), 2, 10, QLatin1Char('0'))
                         .arg((date.year() + 1 + pick(3)) % 100, 2, 10, QLatin1Char('0'));
            authorisation = QString::number(100000 + pick(900000));
        }
        // DEL_NAME is the customer's name, a random last name for walk-in deliveries, or empty for
        // take-out. ORD_STATUS is 4 for completed orders, and for cancelled ones 1 with a driver
        // or 0 without. Cancelled orders get no shop settlement (ZDEPA 0).
        orders.add({key,
                    number,
                    dateText,
                    time.toString(clock),
                    driverPlace >= 0 ? out.toString(clock) : QString(),
                    driven ? back.toString(clock) : QString(),
                    user.first,
                    user.second,
                    driver.first,
                    driver.second,
                    c ? c->key : 0,
                    flag(false),
                    c ? c->id : QString(),
                    c ? c->name : QString(),
                    c        ? c->name
                    : street ? oneOf(LastNames)
                             : QString(),
                    street ? street->name : QString(),
                    c        ? c->houseNo
                    : street ? QString::number(street->from + pick(street->to - street->from + 1))
                             : QString(),
                    c ? c->entrance : QString(),
                    c ? c->floor : QString(),
                    street ? street->postcode : QString(),
                    street ? QStringLiteral("OSLO") : QString(),
                    street ? street->mapRef : QString(),
                    driven ? dateText : QString(),
                    department.key,
                    FullRate,
                    HalfRate,
                    mercFull,
                    mercHalf,
                    flag(false),
                    flag(takeOut),
                    drive,
                    flag(false),
                    discountPercent,
                    discount,
                    roundToCents(total - exact),
                    total,
                    net(full, FullRate),
                    net(mercHalf, HalfRate),
                    flag(false),
                    payment,
                    card,
                    expiry,
                    authorisation,
                    extraDiscount,
                    net(roundToCents(full - shareFull), FullRate),
                    net(roundToCents(mercHalf - (extraDiscount - shareFull)), HalfRate),
                    cancelled ? (driverPlace >= 0 ? 1 : 0) : 4,
                    flag(cancelled),
                    driven ? driverSettlement(day, d, driverPlace) : 0,
                    cancelled ? 0 : departmentSettlement(day, d),
                    flag(false)});
        // Lines take consecutive keys shared across orders and numbers from 1 within each order.
        // No line discount is given.
        int lineNo = 0;
        for (const Line &l : basketLines) {
            lines.add({lineKey++,
                       ++lineNo,
                       key,
                       l.merchandise->key,
                       l.merchandise->id,
                       l.size,
                       l.merchandise->name,
                       l.price,
                       l.quantity,
                       0,
                       roundToCents(l.price * l.quantity),
                       flag(l.merchandise->halfTax),
                       l.merchandise->group});
        }
        // Event times use the same "yyyyMMdd hh:mm:ss" form as the settlements.
        const auto stamp = [&](const QTime &t) {
            return QString(dateText + u' ' + t.toString(clock));
        };
        // A cancellation is logged five minutes after the order by the user who took it, changing
        // the flag from F to T.
        if (cancelled)
            events.add({key,
                        QStringLiteral("CANCEL"),
                        user.second,
                        stamp(time.addSecs(300)),
                        flag(false),
                        flag(true)});
        // The extra discount is logged by user "UTV" at the delivery time, from "0" to its amount.
        if (extraDiscount > 0)
            events.add({key,
                        QStringLiteral("XDISC"),
                        QStringLiteral("UTV"),
                        stamp(back),
                        QStringLiteral("0"),
                        QString::number(extraDiscount)});
    }

    // PostgreSQL hands out keys from a sequence of its own, which rows stored with their keys
    // given leave behind: it must go on after them.
    void followKeys()
    {
        // These are the tables this code inserts rows into. setval sets each sequence to the
        // highest key, so the next default key is one past it.
        for (const char *table : {"DEPA", "DRIV", "MERC", "STREET", "CUST", "ORDERS", "ORDELIN"}) {
            const QString name = QString::fromLatin1(table);
            m_db.execDirect(u"SELECT setval(pg_get_serial_sequence('\"" + name
                            + u"\"', 'NUMKEY'), (SELECT MAX(\"NUMKEY\") FROM \"" + name + u"\"))");
        }
    }

    // The most drivers per shop that get orders and settlements, and the size of each shop's block
    // of driver settlement numbers per day. It matches the nine slots in addDrivers.
    static constexpr int DriverPlaces = 9;
    // Column order must match the value order in storeOrder's orders.add call.
    static constexpr std::initializer_list<const char *> OrderColumns
        = {"NUMKEY",        "NUMBER",      "ORDDATE",      "ORDTIME",      "DRIVTIME",
           "DELTIME",       "USERKEY",     "USERID",       "DRIVKEY",      "DRIVNO",
           "CUSTKEY",       "NEWDELADR",   "CUSTID",       "DEL_CUSTNAME", "DEL_NAME",
           "DEL_STREET",    "DEL_HOUSENO", "DEL_ENTRANCE", "DEL_FLOOR",    "DEL_POSTCODE",
           "DEL_CITY",      "DEL_MAPREF",  "DEL_DATE",     "DEPAKEY",      "TAXPER_F",
           "TAXPER_H",      "MERCAMT_F",   "MERCAMT_H",    "ADDORDER",     "TAKEOUT",
           "DRIVCHG",       "DRIVCHG_HT",  "DISCPER",      "DISCAMT",      "ROUNDAMT",
           "TOTAMT",        "NETAMT_F",    "NETAMT_H",     "LINEDISC",     "PAYTYPE",
           "CCNO",          "CCEXP",       "CCAUT",        "XDISCOUNT",    "NETAFTXDISC_F",
           "NETAFTXDISC_H", "ORD_STATUS",  "CANCELED",     "ZDRIV",        "ZDEPA",
           "DEPACANCELED"};
    // Column order must match the value order in storeOrder's lines.add call.
    static constexpr std::initializer_list<const char *> LineColumns = {"NUMKEY",
                                                                        "LINENO",
                                                                        "ORDEKEY",
                                                                        "MERCKEY",
                                                                        "MERCID",
                                                                        "SIZE",
                                                                        "NAME",
                                                                        "PRICE",
                                                                        "QTY",
                                                                        "DISCOUNT",
                                                                        "LINETOT",
                                                                        "HALFTAX",
                                                                        "MGROUPKEY"};

    Database &m_db;
    QDate m_today;
    VolumeCounts m_counts;
    // The single source of every random choice, so the order of calls fixes the whole output.
    QRandomGenerator m_random;
    QList<Department> m_departments;
    QList<qint64> m_groups;
    QList<Merchandise> m_merchandise;
    // These point into m_merchandise, and m_bag is null when no item "31" exists.
    QList<const Merchandise *> m_pizzas, m_drinks, m_extras;
    const Merchandise *m_bag = nullptr;
    QList<Street> m_streets;
    QList<Customer> m_customers;
    QList<std::pair<qint64, QString>> m_users;
    // Both are set from the counters at the start of addOrders, before any settlement number is
    // computed.
    qint64 m_firstDepartmentZ = 1, m_firstDriverZ = 1;
};

} // namespace

// At least 100 customers and 20 streets, otherwise one customer per 10 orders and one street per
// 50. Example: 100000 orders give 10000 customers and 2000 streets, and 500 orders give 100 and
// 20. Other counts keep VolumeCounts' own values.
VolumeCounts volumeCounts(qint64 orders)
{
    VolumeCounts counts;
    counts.orders = orders;
    counts.customers = std::max<qint64>(100, orders / 10);
    counts.streets = std::max<qint64>(20, orders / 50);
    return counts;
}

// Zero or negative order counts leave the database untouched.
void createDemoVolume(Database &db, const QDate &today, qint64 orders)
{
    if (orders > 0)
        Volume(db, today, orders).create();
}

} // namespace brxserver
