/*
 * Seeds an empty company database with a whole demo business inside one write transaction:
 * settings, users, departments, drivers, merchandise with choice lists, streets and customers,
 * then past orders through createDemoHistory. Every row goes through add, which finds each named
 * field in the table description and converts the value to that field's type before inserting. The
 * insert order matters. Customers look up department keys by department number, so departments
 * must exist first. The history step reads merchandise, departments, drivers, customers, streets
 * and users back from the tables. If the user check finds any users, the function returns before
 * anything is written.
 */
#include "demo/DemoData.h"

#include "demo/DemoHistory.h"
#include "store/Catalog.h"
#include "store/ChoiceLists.h"
#include "store/Database.h"
#include "store/Passwords.h"
#include "store/RecordStore.h"
#include "store/Settings.h"

#include <QList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace brxserver {

namespace {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// Adds one row; values are given by field name and converted to the field's type.
qint64 add(Database &db, const char *tableName, Values values)
{
    // The table name must be one findTable knows, because the result is dereferenced without a
    // check.
    const Table &table = *findTable(QLatin1StringView(tableName));
    QList<Assignment> assignments;
    for (const auto &[name, value] : values) {
        const qsizetype index = table.fieldIndex(QLatin1StringView(name));
        // In debug builds this stops on a name the table lacks, where the index is not positive,
        // and on the field at index 0, which this helper never assigns.
        Q_ASSERT(index > 0);
        const Field &field = table.fields[index];
        // The value takes the column's kind, not the literal's. A number given for a text field is
        // stored as its string, for example department number 1 in a text column becomes "1". A
        // whole-number field gets a qint64, and any other number field gets a double, such as a KM
        // of 3.5.
        const QVariant stored = !field.isNumber()  ? QVariant(value.toString())
                                : field.has(Whole) ? QVariant(value.toLongLong())
                                                   : QVariant(value.toDouble());
        assignments.append({index, stored});
    }
    // Callers use the returned value as the new row's key, for example for MGROUPKEY and the
    // choice lists.
    return insertRow(db, table, assignments);
}

void addSettings(Database &db)
{
    // Every value is written as text. DRIVCHG, TAXPER_F and TAXPER_H hold the same numbers as
    // DriveCharge, FullRate and HalfRate in DemoAmounts.h. The history amounts use those
    // constants, not these settings, so a change to one side alone makes the stored orders
    // disagree with the settings.
    const std::pair<const char *, const char *> settings[] = {
        {"COMP_ADR", "Storgata 12"},
        {"COMP_POSTADR", "0155 OSLO"},
        {"COMP_TEL", "22 11 22 33"},
        {"COMP_FAX", ""},
        {"COMP_BANKACC", "1234.56.78903"},
        {"COMP_REG", "NO 987 654 321 MVA"},
        {"CRED_DAYS", "14"},
        {"INVOCHG", "35"},
        {"INVOINFO1", "Takk for handelen!"},
        {"INVOINFO2", ""},
        {"INVO_GIRO", "0"},
        {"REM_TITLE", "PURRING"},
        {"REM_GIRO", "0"},
        {"PRINTER_COPY", ""},
        {"PRINTER_Z", ""},
        {"NUMLINONRECEIPT", "40"},
        {"DRIVCHG", "49"},
        {"DRIVCHGNIGHT", "69"},
        {"DRIVCHGMORNING", "59"},
        {"HTDRIVCHG", "0"},
        {"MINORDAMT", "150"},
        {"REMEMBERREF", "1"},
        {"NOCARDNUMOK", "0"},
        {"DEFAULTPICKUP", "0"},
        {"NIGHTPRICEFROM", "23"},
        {"MORNINGPRICEFROM", "6"},
        {"DAYPRICEFROM", "10"},
        {"TAXPER_F", "25"},
        {"TAXPER_H", "15"},
    };
    // Names are read as Latin-1 and values as UTF-8, so values may hold letters outside Latin-1.
    for (const auto &[name, value] : settings)
        writeSetting(db, QString::fromLatin1(name), QString::fromUtf8(value));
}

void addUsers(Database &db)
{
    // The level is stored in ACCESSLEVEL as a plain int taken from the access-level constants.
    const struct
    {
        const char *id, *name, *adr, *mobile;
        int level;
    } users[] = {
        {"ADM", "KARI NORDMANN", "STORGATA 12", "91122334", Administrator},
        {"UTV", "OLA HANSEN", "KIRKEVEIEN 40", "92233445", Extended},
        {"ORD", "LISE BERG", "TØYENGATA 8", "93344556", OrderTaker},
    };
    for (const auto &u : users) {
        add(db,
            "USERS",
            {{"USERID", u.id},
             {"NAME", u.name},
             {"ADR1", QString::fromUtf8(u.adr)},
             {"ADR2", "OSLO"},
             {"MOBTEL", u.mobile},
             {"PASSWORD", hashPassword(QString::fromLatin1(u.id))},
             {"ACCESSLEVEL", u.level}});
    }
}

void addDepartments(Database &db)
{
    const struct
    {
        int number;
        const char *name, *adr, *post, *tel, *password, *promo, *central;
    } departments[] = {
        {1, "SENTRUM", "STORGATA 12", "0155 OSLO", "22 11 22 33", "1111", "F", "F"},
        {2, "MAJORSTUEN", "BOGSTADVEIEN 50", "0366 OSLO", "22 33 44 55", "2222", "T", "F"},
        // GRØNLAND gets a printed copy of every order sent to it, on its receipt printer port.
        {3, "GRØNLAND", "GRØNLANDSLEIRET 30", "0190 OSLO", "22 44 55 66", "3333", "F", "T"},
    };
    // Department numbers link the other tables to a department. Drivers are matched by number /
    // 10, streets by DEPANUM, and customers through departmentKey(number). CANCELPW is the
    // department password with '9' appended, so "1111" becomes "11119".
    for (const auto &d : departments) {
        add(db,
            "DEPA",
            {{"NUMBER", d.number},
             {"NAME", QString::fromUtf8(d.name)},
             {"ADR1", QString::fromUtf8(d.adr)},
             {"ADR2", d.post},
             {"TEL", d.tel},
             {"SENTRAL", d.central},
             {"PASSWORD", d.password},
             {"USEBR", "F"},
             {"CANCELPW", QString(QString::fromLatin1(d.password) + u'9')},
             {"PROMOACTIVE", d.promo}});
    }
}

void addDrivers(Database &db)
{
    // The tens digit of each driver number is the department number, so 31 and 32 belong to
    // department 3. The history gives the inactive driver orders only in its first week.
    const struct
    {
        int number;
        const char *name, *mobile, *active;
    } drivers[] = {
        {11, "PER OLSEN", "94455667", "T"},
        {12, "AHMED KHAN", "95566778", "T"},
        {21, "SIRI LARSEN", "96677889", "T"},
        {31, "JONAS BAKKE", "97788990", "T"},
        {32, "TOM EIDE", "98899001", "F"},
    };
    for (const auto &d : drivers) {
        add(db,
            "DRIV",
            {{"NUMBER", d.number},
             {"NAME", d.name},
             {"ADR1", "OSLO"},
             {"MOBTEL", d.mobile},
             {"ACTIVE", d.active}});
    }
}

// The members are in the order day, night, morning, take-out, promo, which the brace initialisers
// in addPizzas rely on.
struct Prices
{
    int day, night, morning, takeOut, promo;
};

// History picks pizzas by the IDs "1" to "6", so those IDs must stay. The large prices go to the
// plain price columns and the medium prices to the *SMALL columns.
void addPizzas(Database &db, qint64 group, const QList<qint64> &extras, const QList<qint64> &bases)
{
    // Large size, then medium size.
    const struct
    {
        const char *id, *name;
        Prices large, medium;
    } pizzas[] = {
        {"1", "Margherita", {159, 179, 149, 139, 129}, {119, 139, 109, 99, 99}},
        {"2", "Pepperoni", {189, 209, 179, 169, 159}, {149, 169, 139, 129, 119}},
        {"3", "Skinke og sopp", {189, 209, 179, 169, 159}, {149, 169, 139, 129, 119}},
        {"4", "Kebabpizza", {209, 229, 199, 189, 179}, {169, 189, 159, 149, 139}},
        {"5", "Hawaii", {189, 209, 179, 169, 159}, {149, 169, 139, 129, 119}},
        {"6", "Vegetar", {179, 199, 169, 159, 149}, {139, 159, 129, 119, 109}},
    };
    for (const auto &p : pizzas) {
        const qint64 key = add(db,
                               "MERC",
                               {{"ID", p.id},
                                {"NAME", p.name},
                                {"PRICE", p.large.day},
                                {"PRICESMALL", p.medium.day},
                                {"HALFTAX", "T"},
                                {"DISCOUNT", "T"},
                                {"MGROUPKEY", group},
                                {"ACTIVE", "T"},
                                {"PROMOPRICE", p.large.promo},
                                {"PROMOPRICESMALL", p.medium.promo},
                                {"NIGHTPRICE", p.large.night},
                                {"NIGHTPRICESMALL", p.medium.night},
                                {"TOPRICE", p.large.takeOut},
                                {"TOPRICESMALL", p.medium.takeOut},
                                {"MORNINGPRICE", p.large.morning},
                                {"MORNINGPRICESMALL", p.medium.morning}});
        // Choice list 1 gets the extras and choice list 2 the bases, both keyed by the pizza just
        // inserted.
        setChoiceList(db, key, 1, extras);
        setChoiceList(db, key, 2, bases);
    }
}

// One size: only the day and night prices; the others are 0, which means none.
void addOneSizeItems(Database &db, qint64 drinks, qint64 extrasGroup)
{
    // History picks drinks by the IDs "20" to "23", the dressing by "30" and the take-out extra by
    // "31". HALFTAX "F" puts that last item at the full rate.
    const struct
    {
        const char *id, *name;
        int day, night;
        const char *halfTax;
        qint64 group;
    } items[] = {
        {"20", "Cola 0,5 l", 39, 45, "T", drinks},
        {"21", "Cola Zero 0,5 l", 39, 45, "T", drinks},
        {"22", "Farris 0,5 l", 35, 40, "T", drinks},
        {"23", "Cola 1,5 l", 59, 65, "T", drinks},
        {"30", "Hvitløksdressing", 25, 25, "T", extrasGroup},
        {"31", "Bærepose", 5, 5, "F", extrasGroup},
    };
    for (const auto &i : items) {
        const qint64 key = add(db,
                               "MERC",
                               {{"ID", i.id},
                                {"NAME", QString::fromUtf8(i.name)},
                                {"PRICE", i.day},
                                {"NIGHTPRICE", i.night},
                                {"HALFTAX", i.halfTax},
                                {"DISCOUNT", "F"},
                                {"MGROUPKEY", i.group},
                                {"ACTIVE", "T"}});
        // These items get no choice lists. refreshChoiceFlags is only run on each new key.
        refreshChoiceFlags(db, key);
    }
}

void addMerchandise(Database &db)
{
    // The groups are inserted first because their keys go into MGROUPKEY of every item.
    const qint64 pizza = add(db, "MGROUP", {{"NAME", "PIZZA"}});
    const qint64 drinks = add(db, "MGROUP", {{"NAME", "DRIKKE"}});
    const qint64 extrasGroup = add(db, "MGROUP", {{"NAME", QString::fromUtf8("TILBEHØR")}});
    QList<qint64> extras, bases;
    // Each choice becomes its own CHOICE row, and its key is kept in insertion order for the pizza
    // choice lists. The same name may also exist as merchandise, since that is a separate row in
    // MERC.
    for (const char *name : {"Ekstra ost", "Ekstra skinke", "Jalapeños", "Ananas"})
        extras.append(add(db, "CHOICE", {{"NAME", QString::fromUtf8(name)}}));
    for (const char *name : {"Glutenfri bunn", "Tynn bunn", "Uten løk", "Hvitløksdressing"})
        bases.append(add(db, "CHOICE", {{"NAME", QString::fromUtf8(name)}}));
    addPizzas(db, pizza, extras, bases);
    addOneSizeItems(db, drinks, extrasGroup);
}

// FROMNO and TONO give an inclusive house-number range that the history draws from. One street may
// be split into ranges with different postcodes, map references, departments or KM. The department
// is given by number, not by key.
void addStreets(Database &db)
{
    const struct
    {
        const char *name;
        int from, to;
        const char *postcode, *mapRef;
        int department;
        double km;
    } streets[] = {
        {"STORGATA", 1, 40, "0155", "C4", 1, 1},
        {"KARL JOHANS GATE", 1, 25, "0154", "C3", 1, 1},
        {"KARL JOHANS GATE", 26, 47, "0162", "B3", 1, 2},
        {"BOGSTADVEIEN", 1, 40, "0355", "B2", 2, 1},
        {"BOGSTADVEIEN", 41, 80, "0366", "A2", 2, 2},
        {"KIRKEVEIEN", 1, 99, "0361", "A3", 2, 3.5},
        {"GRØNLANDSLEIRET", 1, 70, "0190", "D4", 3, 1},
        {"TØYENGATA", 1, 60, "0190", "D3", 3, 2},
        // A further stretch per department, added after the first eight so their keys stay.
        {"SKIPPERGATA", 1, 30, "0152", "C5", 1, 1.5},
        {"SORGENFRIGATA", 1, 40, "0367", "A1", 2, 1.5},
        {"SMALGANGEN", 1, 50, "0188", "D5", 3, 1},
    };
    for (const auto &s : streets) {
        add(db,
            "STREET",
            {{"NAME", QString::fromUtf8(s.name)},
             {"FROMNO", s.from},
             {"TONO", s.to},
             {"POSTCODE", s.postcode},
             {"CITY", "OSLO"},
             {"MAPREF", s.mapRef},
             {"DEPANUM", s.department},
             {"KM", s.km}});
    }
}

// This returns 0 when no department has that number. A customer stored with DEPAKEY 0 is then left
// out of every department by the history.
qint64 departmentKey(Database &db, int number)
{
    Rows rows = db.select(QStringLiteral("SELECT \"NUMKEY\" FROM \"DEPA\" WHERE \"NUMBER\" = ?"),
                          {number});
    return rows.next() ? rows.value(0).toLongLong() : 0;
}

// Customers an order taker meets every day, after the first four so their keys stay: one at the
// department with promotion prices with entrance, floor and a remark for the driver, a regular
// with a discount and a note for the operator, and a company that pays at the door.
void addMoreCustomers(Database &db, const QString &registered)
{
    // This uses departmentKey, so it must run after addDepartments.
    add(db,
        "CUST",
        {{"CUSTTYPE", 2},
         {"ID", "90011223"},
         {"NAME", "INGRID DAHL"},
         {"SRCHNAME1", "DAHL"},
         {"DEL_STREET", "SORGENFRIGATA"},
         {"DEL_HOUSENO", "12"},
         {"DEL_ENTRANCE", "B"},
         {"DEL_FLOOR", "2"},
         {"DEL_POSTCODE", "0367"},
         {"DEL_CITY", "OSLO"},
         {"DEL_MAPREF", "A1"},
         {"DEL_REMARK1", QString::fromUtf8("RING PÅ HOS DAHL")},
         {"ACCOUNT", "F"},
         {"DEPAKEY", departmentKey(db, 2)},
         {"NOCREDIT", "F"},
         {"INVOCHG", "F"},
         {"REGDATE", registered}});
    add(db,
        "CUST",
        {{"CUSTTYPE", 2},
         {"ID", "45566778"},
         {"NAME", "MOHAMMED ALI"},
         {"SRCHNAME1", "ALI"},
         {"DEL_STREET", "SMALGANGEN"},
         {"DEL_HOUSENO", "33"},
         {"DEL_FLOOR", "5"},
         {"DEL_POSTCODE", "0188"},
         {"DEL_CITY", "OSLO"},
         {"DEL_MAPREF", "D5"},
         {"ACCOUNT", "F"},
         {"DEPAKEY", departmentKey(db, 3)},
         {"DISCOUNT", 5},
         {"INTREMARK1", "FAST KUNDE, 5 PROSENT RABATT"},
         {"NOCREDIT", "F"},
         {"INVOCHG", "F"},
         {"REGDATE", registered}});
    add(db,
        "CUST",
        {{"CUSTTYPE", 1},
         {"ID", "67123456"},
         {"NAME", "FJORD REGNSKAP AS"},
         {"SRCHNAME1", "REGNSKAP"},
         {"DEL_STREET", "SKIPPERGATA"},
         {"DEL_HOUSENO", "20"},
         {"DEL_FLOOR", "4"},
         {"DEL_POSTCODE", "0152"},
         {"DEL_CITY", "OSLO"},
         {"DEL_MAPREF", "C5"},
         {"DEL_REMARK1", "LEVERES I RESEPSJONEN"},
         {"ACCOUNT", "F"},
         {"DEPAKEY", departmentKey(db, 1)},
         {"REFPERSON", "MARTE SOLBERG"},
         {"REFTEL", "41122334"},
         {"NOCREDIT", "F"},
         {"INVOCHG", "F"},
         {"COMPNUM", "912345678"},
         {"REGDATE", registered}});
}

void addCustomers(Database &db, const QDate &today)
{
    // All customers share one registration date, three months before today, stored as yyyyMMdd
    // text.
    const QString registered = today.addMonths(-3).toString(QStringLiteral("yyyyMMdd"));
    // Search names: the later words of the name that are longer than two letters.
    const struct
    {
        const char *phone, *name, *search1, *search2, *street, *houseNo, *postcode, *mapRef;
        int department;
    } people[] = {
        {"22446688", "PER HANSEN", "HANSEN", "", "STORGATA", "15", "0155", "C4", 1},
        {"91234567", "KARI OLSEN", "OLSEN", "", "BOGSTADVEIEN", "22", "0355", "B2", 2},
        {"48151623", "ANNE-LISE BERG", "LISE", "BERG", "GRØNLANDSLEIRET", "5", "0190", "D4", 3},
    };
    for (const auto &p : people) {
        add(db,
            "CUST",
            {{"CUSTTYPE", 2},
             {"ID", p.phone},
             {"NAME", p.name},
             {"SRCHNAME1", p.search1},
             {"SRCHNAME2", p.search2},
             {"DEL_STREET", QString::fromUtf8(p.street)},
             {"DEL_HOUSENO", p.houseNo},
             {"DEL_POSTCODE", p.postcode},
             {"DEL_CITY", "OSLO"},
             {"DEL_MAPREF", p.mapRef},
             {"ACCOUNT", "F"},
             {"DEPAKEY", departmentKey(db, p.department)},
             {"NOCREDIT", "F"},
             {"INVOCHG", "F"},
             {"REGDATE", registered}});
    }
    // ACCOUNT "T" makes the history give this customer's orders payment type 3 instead of a random
    // one.
    add(db,
        "CUST",
        {{"CUSTTYPE", 1},
         {"ID", "22998877"},
         {"NAME", "BYGG OG ANLEGG AS"},
         {"SRCHNAME1", "ANLEGG"},
         {"DEL_STREET", "KARL JOHANS GATE"},
         {"DEL_HOUSENO", "10"},
         {"DEL_FLOOR", "3"},
         {"DEL_POSTCODE", "0154"},
         {"DEL_CITY", "OSLO"},
         {"DEL_MAPREF", "C3"},
         {"INVO_ADR1", "POSTBOKS 123 SENTRUM"},
         {"INVO_POSTCODE", "0102"},
         {"INVO_CITY", "OSLO"},
         {"ACCOUNT", "T"},
         {"ACC_REF", "PROSJEKT 17"},
         {"DEPAKEY", departmentKey(db, 1)},
         {"DISCOUNT", 10},
         {"CREDDAYS", 14},
         {"REFPERSON", "TORE LIE"},
         {"REFTEL", "99887766"},
         {"REFEMAIL", "tore.lie@bygganlegg.no"},
         {"NOCREDIT", "F"},
         {"INVOCHG", "T"},
         {"COMPNUM", "987123456"},
         {"REGDATE", registered}});
    // This is called after the first four customers, so their keys stay the same.
    addMoreCustomers(db, registered);
}

bool hasUsers(Database &db)
{
    // This returns false when the query gives no row as well as when the count is 0.
    Rows rows = db.select(QStringLiteral("SELECT COUNT(*) FROM \"USERS\""));
    return rows.next() && rows.value(0).toLongLong() > 0;
}

} // namespace

bool createDemoData(Database &db, const QDate &today, int historyDays)
{
    // The transaction is opened before the check. An early return leaves it uncommitted, so
    // nothing is written.
    WriteTransaction transaction(db);
    if (hasUsers(db))
        return false;
    addSettings(db);
    addUsers(db);
    addDepartments(db);
    addDrivers(db);
    addMerchandise(db);
    addStreets(db);
    addCustomers(db, today);
    // The history runs inside the same transaction and reads the rows inserted above before they
    // are committed. When historyDays is 0 or less, no history is written.
    createDemoHistory(db, today, historyDays);
    transaction.commit();
    return true;
}

} // namespace brxserver
