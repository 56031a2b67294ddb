/*
 * Declares the fixed schema the server knows: for each table its fields in order, each with a
 * name, a type of Number or Text and flag bits, plus the table's access levels. The field lists
 * are constexpr arrays built through the helpers N, T and K and gathered into Tables; the lookups
 * walk these arrays by name and hand out pointers into them, which stay valid for the whole run.
 * fieldReadLevel combines a field's flags with its table's levels to give the level needed to read
 * that field.
 */
#include "store/Catalog.h"

namespace brxserver {

namespace {

using L = QLatin1StringView;

// N makes a Number field, T a Text field, and K a Number field with Whole added to the given
// flags, as used for NUMKEY and the other key columns.
constexpr Field N(const char *name, unsigned flags = NoFlags)
{
    return {L(name), FieldType::Number, flags};
}
constexpr Field T(const char *name, unsigned flags = NoFlags)
{
    return {L(name), FieldType::Text, flags};
}
constexpr Field K(const char *name, unsigned flags = NoFlags)
{
    return {L(name), FieldType::Number, flags | Whole};
}

constexpr Field Orders[] = {
    K("NUMKEY"),
    K("INVOKEY", ServerSet),
    K("NUMBER", ServerSet),
    T("PREORDER"),
    T("PREDAT"),
    T("PRETIM"),
    T("ORDDATE", ServerSet),
    T("ORDTIME", ServerSet),
    T("DRIVTIME"),
    T("DELTIME"),
    K("USERKEY"),
    T("USERID"),
    K("DRIVKEY"),
    N("DRIVNO"),
    K("CUSTKEY"),
    T("NEWDELADR"),
    T("CUSTID"),
    T("DEL_CUSTNAME"),
    T("DEL_NAME"),
    T("DEL_STREET"),
    T("DEL_HOUSENO"),
    T("DEL_ENTRANCE"),
    T("DEL_FLOOR"),
    T("DEL_POSTCODE"),
    T("DEL_CITY"),
    T("DEL_MAPREF"),
    T("DEL_REFPER"),
    T("DEL_REFTEL"),
    T("DEL_REMARK1"),
    T("DEL_REMARK2"),
    T("DEL_DATE"),
    T("ACC_DATE"),
    K("DEPAKEY"),
    N("TAXPER_F", ServerSet),
    N("TAXPER_H", ServerSet),
    N("MERCAMT_F"),
    N("MERCAMT_H"),
    T("ADDORDER"),
    T("TAKEOUT"),
    N("DRIVCHG"),
    T("DRIVCHG_HT", ServerSet),
    N("DISCPER"),
    N("DISCAMT"),
    N("ROUNDAMT"),
    N("TOTAMT"),
    N("NETAMT_F", ServerSet),
    N("NETAMT_H", ServerSet),
    T("LINEDISC"),
    N("PAYTYPE"),
    T("CCNO"),
    T("CCEXP"),
    T("CCAUT"),
    N("CCEXPORT"),
    N("XDISCOUNT"),
    N("XCUPON"),
    N("NETAFTXDISC_F"),
    N("NETAFTXDISC_H"),
    T("ORD_REMARK1"),
    T("ORD_REMARK2"),
    N("SRV_STATUS"),
    N("ORD_STATUS", ServerSet),
    T("CANCELED"),
    N("ZDRIV"),
    N("ZDEPA"),
    T("SENDT2PD"),
    T("DEPACANCELED"),
    N("RUNNO"),
};
// The asserted counts stop the build when a field is added to or dropped from a list without the
// number here being changed too.
static_assert(std::size(Orders) == 67);

constexpr Field OrderLines[] = {
    K("NUMKEY"),
    N("LINENO"),
    K("ORDEKEY"),
    K("MERCKEY"),
    T("MERCID"),
    T("SIZE"),
    T("NAME"),
    N("PRICE"),
    N("QTY"),
    N("DISCOUNT"),
    N("LINETOT"),
    T("HALFTAX"),
    K("MGROUPKEY"),
};
static_assert(std::size(OrderLines) == 13);

constexpr Field Customers[] = {
    K("NUMKEY"),      N("CUSTTYPE"),      T("ID"),          T("NAME"),        T("SRCHNAME1"),
    T("SRCHNAME2"),   T("FAX"),           T("DEL_STREET"),  T("DEL_HOUSENO"), T("DEL_ENTRANCE"),
    T("DEL_FLOOR"),   T("DEL_POSTCODE"),  T("DEL_CITY"),    T("DEL_MAPREF"),  T("DEL_REMARK1"),
    T("DEL_REMARK2"), T("DEL_REFPER"),    T("DEL_REFTEL"),  T("INVO_ADR1"),   T("INVO_ADR2"),
    T("INVO_ADR3"),   T("INVO_POSTCODE"), T("INVO_CITY"),   T("ACCOUNT"),     T("ACC_REF"),
    K("DEPAKEY"),     N("DISCOUNT"),      N("ONETIMEDISC"), N("CREDDAYS"),    T("INTREMARK1"),
    T("INTREMARK2"),  T("PASSWORD"),      T("REGDATE"),     K("REGEMPKEY"),   T("REFPERSON"),
    T("REFTEL"),      T("REFEMAIL"),      T("NOCREDIT"),    T("INVOCHG"),     N("CREDITLIMIT"),
    T("COMPNUM"),     N("INVOGROUP"),     N("INVOTYPE"),    T("REMARK1"),     T("REMARK2"),
    T("REMARK3"),     T("REMARK4"),       T("REMARK5"),     T("REFPERSON2"),  T("REFTEL2"),
    K("COMSALEKEY"),  T("ONOSSALEREP"),   T("LASTCCNO"),    T("EXTRA1"),      T("LASTUSED"),
};
static_assert(std::size(Customers) == 55);

constexpr Field Departments[] = {
    K("NUMKEY"),
    N("NUMBER"),
    T("NAME"),
    T("ADR1"),
    T("ADR2"),
    T("ADR3"),
    T("ADR4"),
    T("TEL"),
    T("SENTRAL"),
    T("PRINTER"),
    T("PASSWORD", Private),
    T("CHKCODE"),
    T("USEBR"),
    T("LASTCONTDAT"),
    T("LASTCONTTIM"),
    T("LASTCONTVER"),
    T("CANCELPW", Private),
    T("PROMOACTIVE"),
};
static_assert(std::size(Departments) == 18);

constexpr Field Drivers[] = {
    K("NUMKEY"),
    N("NUMBER"),
    T("NAME"),
    T("ADR1"),
    T("ADR2"),
    T("ADR3"),
    T("HOMETEL"),
    T("MOBTEL"),
    T("ACTIVE"),
};
static_assert(std::size(Drivers) == 9);

constexpr Field Merchandise[] = {
    K("NUMKEY"),
    T("ID"),
    T("NAME"),
    N("PRICE"),
    N("PRICESMALL"),
    T("HALFTAX"),
    T("DISCOUNT"),
    K("MGROUPKEY"),
    T("HASMERCCH1", ServerSet),
    T("HASMERCCH2", ServerSet),
    T("ACTIVE"),
    N("PROMOPRICE"),
    N("PROMOPRICESMALL"),
    N("NIGHTPRICE"),
    N("NIGHTPRICESMALL"),
    N("TOPRICE"),
    N("TOPRICESMALL"),
    N("MORNINGPRICE"),
    N("MORNINGPRICESMALL"),
};
static_assert(std::size(Merchandise) == 19);

constexpr Field MerchandiseGroups[] = {K("NUMKEY"), T("NAME")};
constexpr Field Choices[] = {K("NUMKEY"), T("NAME")};

constexpr Field Streets[] = {
    K("NUMKEY"),
    T("NAME"),
    N("FROMNO"),
    N("TONO"),
    T("POSTCODE"),
    T("CITY"),
    T("MAPREF"),
    N("DEPANUM"),
    N("KM"),
};
static_assert(std::size(Streets) == 9);

constexpr Field Users[] = {
    K("NUMKEY"),
    T("USERID", OpenRead | Capitals),
    T("NAME", OpenRead),
    T("ADR1"),
    T("ADR2"),
    T("ADR3"),
    T("HOMETEL"),
    T("MOBTEL"),
    T("PASSWORD", Secret),
    T("SESSIONID", ServerSet),
    T("INDAT", ServerSet),
    T("INTIM", ServerSet),
    T("OUTDAT", ServerSet),
    T("OUTTIM", ServerSet),
    T("LASTCONTVER", ServerSet),
    T("LASTCONTDAT", ServerSet),
    T("LASTCONTTIM", ServerSet),
    N("ACCESSLEVEL"),
};
static_assert(std::size(Users) == 18);

// Order takers create orders and their lines, cancel orders and keep the customers; the other
// registers are kept by extended users; users and wholesale deletion of orders belong to
// administrators. The registers' own commands (commands/Register*.cpp) use the same levels.
constexpr Table Tables[] = {
    {L("ORDERS"), Orders, OrderTaker, OrderTaker, Administrator},
    {L("ORDELIN"), OrderLines, OrderTaker, OrderTaker, Administrator},
    {L("CUST"), Customers, OrderTaker, OrderTaker, OrderTaker},
    {L("DEPA"), Departments, OrderTaker, Extended, Extended},
    {L("DRIV"), Drivers, OrderTaker, Extended, Extended},
    {L("MERC"), Merchandise, OrderTaker, Extended, Extended},
    {L("MGROUP"), MerchandiseGroups, OrderTaker, Extended, Extended},
    {L("CHOICE"), Choices, OrderTaker, Extended, Extended},
    {L("STREET"), Streets, OrderTaker, Extended, Extended},
    {L("USERS"), Users, Administrator, Administrator, Administrator},
};

} // namespace

// Returns a pointer into the table's constexpr field array, or nullptr when fieldIndex finds no
// such name.
const Field *Table::field(QAnyStringView name) const
{
    const qsizetype i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[i];
}

// A linear scan comparing names exactly, case included, so "numkey" is not found; the first field
// with the name wins, and -1 means none.
qsizetype Table::fieldIndex(QAnyStringView name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (QAnyStringView(fields[i].name) == name)
            return qsizetype(i);
    }
    return -1;
}

// A Private field needs the greater of the table's fetch and save levels. An OpenRead field needs
// only OrderTaker, so USERID and NAME of USERS can be read below the Administrator level that
// table asks for. Private is tested first, so it decides for a field carrying both flags; any
// other field takes the table's fetch level.
int Table::fieldReadLevel(const Field &f) const
{
    if (f.has(Private))
        return qMax(fetchLevel, saveLevel);
    return f.has(OpenRead) ? OrderTaker : fetchLevel;
}

// The span views the static Tables array, so it stays valid for the whole run and lists the ten
// tables in declaration order.
std::span<const Table> allTables()
{
    return Tables;
}

// Exact, case-sensitive match on the table name, such as "USERS"; nullptr when no table has it, so
// callers such as ensureAdministrator, which dereference the result at once, depend on the name
// being listed here.
const Table *findTable(QAnyStringView name)
{
    for (const Table &t : Tables) {
        if (QAnyStringView(t.name) == name)
            return &t;
    }
    return nullptr;
}

} // namespace brxserver
