/*
 * Pins the field layout of ten record classes against tables written in this file, and checks the
 * accessors callers use for selected fields. fieldList builds each class through a factory from
 * classes() and compares its table name and field count. It then compares every field's position,
 * name and type as one string per field, so a mismatch shows the exact field. fieldsCallersUse
 * does its work in the data function: it assigns a marker on one fresh record and reads one back
 * from another loaded with a text. The sent text, the expected text and the value read go into a
 * row that the test function compares.
 */
#include "records/C_CHOICE.h"
#include "records/C_CUST.h"
#include "records/C_DEPA.h"
#include "records/C_DRIV.h"
#include "records/C_MERC.h"
#include "records/C_MGROUP.h"
#include "records/C_ORDELIN.h"
#include "records/C_ORDERS.h"
#include "records/C_STREET.h"
#include "records/C_USERS.h"

#include <QMap>
#include <QTest>
#include <QVariant>

#include <functional>
#include <memory>
#include <span>

using namespace Qt::StringLiterals;

// The field lists of the ten record classes, pinned from tables written out here: a field that
// moves, goes missing or changes type shifts every later value of the record text, and the
// server would store it in the wrong column.
class tst_RecordFields : public QObject
{
    Q_OBJECT
private slots:
    void fieldList_data();
    void fieldList();
    void fieldsCallersUse_data();
    void fieldsCallersUse();
};

namespace {

// Short aliases so each table row fits on one line.
constexpr auto N = Record::Type::Number;
constexpr auto T = Record::Type::Text;

// One expected field; position counts from 0 and is written out, so a row placed in the wrong slot
// of a table also fails the comparison.
struct FieldRow
{
    int position;
    const char *name;
    Record::Type type;
};

// ORDERS fields in position order, 67 rows numbered 0 to 66, matching the count given for this
// class in classes().
const FieldRow kOrders[] = {
    {0, "NUMKEY", N},        {1, "INVOKEY", N},        {2, "NUMBER", N},
    {3, "PREORDER", T},      {4, "PREDAT", T},         {5, "PRETIM", T},
    {6, "ORDDATE", T},       {7, "ORDTIME", T},        {8, "DRIVTIME", T},
    {9, "DELTIME", T},       {10, "USERKEY", N},       {11, "USERID", T},
    {12, "DRIVKEY", N},      {13, "DRIVNO", N},        {14, "CUSTKEY", N},
    {15, "NEWDELADR", T},    {16, "CUSTID", T},        {17, "DEL_CUSTNAME", T},
    {18, "DEL_NAME", T},     {19, "DEL_STREET", T},    {20, "DEL_HOUSENO", T},
    {21, "DEL_ENTRANCE", T}, {22, "DEL_FLOOR", T},     {23, "DEL_POSTCODE", T},
    {24, "DEL_CITY", T},     {25, "DEL_MAPREF", T},    {26, "DEL_REFPER", T},
    {27, "DEL_REFTEL", T},   {28, "DEL_REMARK1", T},   {29, "DEL_REMARK2", T},
    {30, "DEL_DATE", T},     {31, "ACC_DATE", T},      {32, "DEPAKEY", N},
    {33, "TAXPER_F", N},     {34, "TAXPER_H", N},      {35, "MERCAMT_F", N},
    {36, "MERCAMT_H", N},    {37, "ADDORDER", T},      {38, "TAKEOUT", T},
    {39, "DRIVCHG", N},      {40, "DRIVCHG_HT", T},    {41, "DISCPER", N},
    {42, "DISCAMT", N},      {43, "ROUNDAMT", N},      {44, "TOTAMT", N},
    {45, "NETAMT_F", N},     {46, "NETAMT_H", N},      {47, "LINEDISC", T},
    {48, "PAYTYPE", N},      {49, "CCNO", T},          {50, "CCEXP", T},
    {51, "CCAUT", T},        {52, "CCEXPORT", N},      {53, "XDISCOUNT", N},
    {54, "XCUPON", N},       {55, "NETAFTXDISC_F", N}, {56, "NETAFTXDISC_H", N},
    {57, "ORD_REMARK1", T},  {58, "ORD_REMARK2", T},   {59, "SRV_STATUS", N},
    {60, "ORD_STATUS", N},   {61, "CANCELED", T},      {62, "ZDRIV", N},
    {63, "ZDEPA", N},        {64, "SENDT2PD", T},      {65, "DEPACANCELED", T},
    {66, "RUNNO", N},
};

const FieldRow kOrdelin[] = {
    {0, "NUMKEY", N},
    {1, "LINENO", N},
    {2, "ORDEKEY", N},
    {3, "MERCKEY", N},
    {4, "MERCID", T},
    {5, "SIZE", T},
    {6, "NAME", T},
    {7, "PRICE", N},
    {8, "QTY", N},
    {9, "DISCOUNT", N},
    {10, "LINETOT", N},
    {11, "HALFTAX", T},
    {12, "MGROUPKEY", N},
};

const FieldRow kDriv[] = {
    {0, "NUMKEY", N},
    {1, "NUMBER", N},
    {2, "NAME", T},
    {3, "ADR1", T},
    {4, "ADR2", T},
    {5, "ADR3", T},
    {6, "HOMETEL", T},
    {7, "MOBTEL", T},
    {8, "ACTIVE", T},
};

const FieldRow kDepa[] = {
    {0, "NUMKEY", N},
    {1, "NUMBER", N},
    {2, "NAME", T},
    {3, "ADR1", T},
    {4, "ADR2", T},
    {5, "ADR3", T},
    {6, "ADR4", T},
    {7, "TEL", T},
    {8, "SENTRAL", T},
    {9, "PRINTER", T},
    {10, "PASSWORD", T},
    {11, "CHKCODE", T},
    {12, "USEBR", T},
    {13, "LASTCONTDAT", T},
    {14, "LASTCONTTIM", T},
    {15, "LASTCONTVER", T},
    {16, "CANCELPW", T},
    {17, "PROMOACTIVE", T},
};

const FieldRow kUsers[] = {
    {0, "NUMKEY", N},
    {1, "USERID", T},
    {2, "NAME", T},
    {3, "ADR1", T},
    {4, "ADR2", T},
    {5, "ADR3", T},
    {6, "HOMETEL", T},
    {7, "MOBTEL", T},
    {8, "PASSWORD", T},
    {9, "SESSIONID", T},
    {10, "INDAT", T},
    {11, "INTIM", T},
    {12, "OUTDAT", T},
    {13, "OUTTIM", T},
    {14, "LASTCONTVER", T},
    {15, "LASTCONTDAT", T},
    {16, "LASTCONTTIM", T},
    {17, "ACCESSLEVEL", N},
};

const FieldRow kCust[] = {
    {0, "NUMKEY", N},       {1, "CUSTTYPE", N},
    {2, "ID", T},           {3, "NAME", T},
    {4, "SRCHNAME1", T},    {5, "SRCHNAME2", T},
    {6, "FAX", T},          {7, "DEL_STREET", T},
    {8, "DEL_HOUSENO", T},  {9, "DEL_ENTRANCE", T},
    {10, "DEL_FLOOR", T},   {11, "DEL_POSTCODE", T},
    {12, "DEL_CITY", T},    {13, "DEL_MAPREF", T},
    {14, "DEL_REMARK1", T}, {15, "DEL_REMARK2", T},
    {16, "DEL_REFPER", T},  {17, "DEL_REFTEL", T},
    {18, "INVO_ADR1", T},   {19, "INVO_ADR2", T},
    {20, "INVO_ADR3", T},   {21, "INVO_POSTCODE", T},
    {22, "INVO_CITY", T},   {23, "ACCOUNT", T},
    {24, "ACC_REF", T},     {25, "DEPAKEY", N},
    {26, "DISCOUNT", N},    {27, "ONETIMEDISC", N},
    {28, "CREDDAYS", N},    {29, "INTREMARK1", T},
    {30, "INTREMARK2", T},  {31, "PASSWORD", T},
    {32, "REGDATE", T},     {33, "REGEMPKEY", N},
    {34, "REFPERSON", T},   {35, "REFTEL", T},
    {36, "REFEMAIL", T},    {37, "NOCREDIT", T},
    {38, "INVOCHG", T},     {39, "CREDITLIMIT", N},
    {40, "COMPNUM", T},     {41, "INVOGROUP", N},
    {42, "INVOTYPE", N},    {43, "REMARK1", T},
    {44, "REMARK2", T},     {45, "REMARK3", T},
    {46, "REMARK4", T},     {47, "REMARK5", T},
    {48, "REFPERSON2", T},  {49, "REFTEL2", T},
    {50, "COMSALEKEY", N},  {51, "ONOSSALEREP", T},
    {52, "LASTCCNO", T},    {53, "EXTRA1", T},
    {54, "LASTUSED", T},
};

const FieldRow kMerc[] = {
    {0, "NUMKEY", N},
    {1, "ID", T},
    {2, "NAME", T},
    {3, "PRICE", N},
    {4, "PRICESMALL", N},
    {5, "HALFTAX", T},
    {6, "DISCOUNT", T},
    {7, "MGROUPKEY", N},
    {8, "HASMERCCH1", T},
    {9, "HASMERCCH2", T},
    {10, "ACTIVE", T},
    {11, "PROMOPRICE", N},
    {12, "PROMOPRICESMALL", N},
    {13, "NIGHTPRICE", N},
    {14, "NIGHTPRICESMALL", N},
    {15, "TOPRICE", N},
    {16, "TOPRICESMALL", N},
    {17, "MORNINGPRICE", N},
    {18, "MORNINGPRICESMALL", N},
};

const FieldRow kStreet[] = {
    {0, "NUMKEY", N},
    {1, "NAME", T},
    {2, "FROMNO", N},
    {3, "TONO", N},
    {4, "POSTCODE", T},
    {5, "CITY", T},
    {6, "MAPREF", T},
    {7, "DEPANUM", N},
    {8, "KM", N},
};

const FieldRow kMgroup[] = {
    {0, "NUMKEY", N},
    {1, "NAME", T},
};

const FieldRow kChoice[] = {
    {0, "NUMKEY", N},
    {1, "NAME", T},
};

// Everything fieldList needs for one class: the expected table name, the declared count, the
// expected fields and a factory. The declared count is checked against both the table's length and
// the record.
struct ClassRow
{
    const char *table;
    int fieldCount;
    std::span<const FieldRow> fields;
    // Builds a fresh record behind a Record pointer, so one test loop serves all ten classes.
    std::function<std::unique_ptr<Record>()> make;
};

template<class R>
ClassRow classRow(const char *table, int fieldCount, std::span<const FieldRow> fields)
{
    return {table, fieldCount, fields, [] {
                return std::make_unique<R>();
            }};
}

const QMap<QString, ClassRow> &classes()
{
    // Built once, on the first call; being keyed by class name, fieldList_data produces its rows
    // in the map's sorted key order.
    static const QMap<QString, ClassRow> rows{
        {u"C_ORDERS"_s, classRow<C_ORDERS>("ORDERS", 67, kOrders)},
        {u"C_ORDELIN"_s, classRow<C_ORDELIN>("ORDELIN", 13, kOrdelin)},
        {u"C_CUST"_s, classRow<C_CUST>("CUST", 55, kCust)},
        {u"C_DEPA"_s, classRow<C_DEPA>("DEPA", 18, kDepa)},
        {u"C_DRIV"_s, classRow<C_DRIV>("DRIV", 9, kDriv)},
        {u"C_MERC"_s, classRow<C_MERC>("MERC", 19, kMerc)},
        {u"C_MGROUP"_s, classRow<C_MGROUP>("MGROUP", 2, kMgroup)},
        {u"C_CHOICE"_s, classRow<C_CHOICE>("CHOICE", 2, kChoice)},
        {u"C_STREET"_s, classRow<C_STREET>("STREET", 9, kStreet)},
        {u"C_USERS"_s, classRow<C_USERS>("USERS", 18, kUsers)},
    };
    return rows;
}

QString describe(int position, const char *name, Record::Type type)
{
    // Renders a field as "position name N" or "position name T", for example "32 DEPAKEY N", so
    // comparing the string lists names the field that differs.
    return u"%1 %2 %3"_s.arg(position).arg(QLatin1StringView(name), type == N ? u"N"_s : u"T"_s);
}

// Converts to a number field's value or a text field's, so that one assignment serves both.
struct Marker
{
    // QVariant turns the number 7 into "7" with toString, so reads of number fields and text
    // fields are compared with the same string.
    operator double() const { return 7; }
    operator QString() const { return u"7"_s; }
};

// A fetched record text of count fields, "7" at position and every other field empty.
QString fetchedWith(int count, int position)
{
    // For count 9 and position 8: eight empty pieces then "7", each followed by the separator,
    // giving nine separators in all.
    QStringList pieces(count);
    pieces[position] = u"7"_s;
    return pieces.join(u'¹') + u'¹';
}

// The record text a save sends with only the field at position assigned "7".
QString sentWith(int count, int position)
{
    // One piece fewer than the field count, with the marker one place earlier: the field at
    // position 0 is not in the sent text. For count 9 and position 8, that is eight pieces with
    // "7" last; position must be at least 1.
    QStringList pieces(count - 1);
    pieces[position - 1] = u"7"_s;
    return pieces.join(u'¹') + u'¹';
}

// One field as a caller reaches it, by its accessor: what a save sends after assigning only this
// field, and what it reads from a fetched text.
template<class R>
void addUse(const char *row,
            int position,
            const std::function<void(R &)> &assign,
            const std::function<QVariant(const R &)> &read)
{
    // The row name starts with the class name, as in "C_DRIV ACTIVE"; its first word finds the
    // field count in classes().
    const int count = classes()[QString::fromLatin1(row).section(u' ', 0, 0)].fieldCount;
    R saved;
    // One record is only assigned and the other only loaded, so the sent text reflects the setter
    // alone and the read reflects the loader alone.
    assign(saved);
    R fetched;
    fetched.loadRecordText(fetchedWith(count, position));
    // newRow needs the three columns in place, which fieldsCallersUse_data adds before its first
    // FIELD_USE.
    QTest::newRow(row) << saved.recordTextToSend() << sentWith(count, position)
                       << read(fetched).toString();
}

// Stringizes class and accessor into the row name and builds both lambdas; the accessor's
// parameter type decides which conversion of Marker the setter receives.
#define FIELD_USE(Class, field, position)                                                          \
    addUse<Class>(                                                                                 \
        #Class " " #field,                                                                         \
        position,                                                                                  \
        [](Class &r) { r.field(Marker()); },                                                       \
        [](const Class &r) { return QVariant(r.field()); })

} // namespace

void tst_RecordFields::fieldList_data()
{
    QTest::addColumn<QString>("recordClass");
    // One row per class, named after the class.
    for (auto it = classes().cbegin(); it != classes().cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void tst_RecordFields::fieldList()
{
    QFETCH(QString, recordClass);
    const ClassRow &expected = classes()[recordClass];
    const std::unique_ptr<Record> record = expected.make();

    QCOMPARE(record->tableName(), QLatin1StringView(expected.table));
    // Guards this file's own tables: a missing or doubled row would otherwise shift every later
    // expected position.
    QCOMPARE(qsizetype(expected.fields.size()), qsizetype(expected.fieldCount));
    QCOMPARE(qsizetype(record->fields().size()), qsizetype(expected.fieldCount));
    QStringList actualRows;
    // Actual positions are the indices in the record's field list, set against the positions
    // written in the table.
    for (qsizetype i = 0; i < qsizetype(record->fields().size()); ++i)
        actualRows << describe(int(i), record->fields()[i].name, record->fields()[i].type);
    QStringList expectedRows;
    for (const FieldRow &row : expected.fields)
        expectedRows << describe(row.position, row.name, row.type);
    QCOMPARE(actualRows, expectedRows);
}

void tst_RecordFields::fieldsCallersUse_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("expectedSent");
    QTest::addColumn<QString>("read");

    // Order entry: the order's department in the second save, the customer's last contact and
    // card; the overview's cancellation.
    FIELD_USE(C_ORDERS, DEPAKEY, 32);
    FIELD_USE(C_ORDERS, ORD_STATUS, 60);
    FIELD_USE(C_ORDERS, CANCELED, 61);
    FIELD_USE(C_ORDELIN, MGROUPKEY, 12);
    FIELD_USE(C_CUST, DEL_REFPER, 16);
    FIELD_USE(C_CUST, DEL_REFTEL, 17);
    FIELD_USE(C_CUST, REGDATE, 32);
    FIELD_USE(C_CUST, LASTCCNO, 52);
    // The registers: access level, merchandise group, a department's printer and passwords, a
    // street's department.
    FIELD_USE(C_USERS, ACCESSLEVEL, 17);
    FIELD_USE(C_MERC, MGROUPKEY, 7);
    FIELD_USE(C_DEPA, PRINTER, 9);
    FIELD_USE(C_DEPA, PASSWORD, 10);
    FIELD_USE(C_DEPA, CANCELPW, 16);
    FIELD_USE(C_STREET, DEPANUM, 7);
    FIELD_USE(C_DRIV, ACTIVE, 8);
    // Two-field classes: count 2 and position 1 give a sent text of a single piece, "7" followed
    // by the separator.
    FIELD_USE(C_MGROUP, NAME, 1);
    FIELD_USE(C_CHOICE, NAME, 1);
}

void tst_RecordFields::fieldsCallersUse()
{
    QFETCH(QString, sent);
    QFETCH(QString, expectedSent);
    QFETCH(QString, read);
    // A different sent text means the setter wrote another position or the record sent a different
    // number of fields.
    QCOMPARE(sent, expectedSent);
    // The read must find the "7" at the given position of the fetched text; every other position
    // of that text is empty.
    QCOMPARE(read, u"7"_s);
}

// No application object is created, so record construction, loading and sending run here without
// one.
QTEST_APPLESS_MAIN(tst_RecordFields)
#include "tst_RecordFields.moc"
