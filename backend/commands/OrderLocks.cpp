#include "commands/OrderLocks.h"

#include "commands/Texts.h"
#include "store/Catalog.h"
#include "store/Database.h"

#include <iterator>
#include <optional>

namespace brxserver {

namespace {

using L = QLatin1StringView;

// What a field of an order is about.
enum Group {
    Money,      // amounts, rates and discounts
    Customer,   // who bought it
    Payment,    // how it is paid
    Department, // the shop that makes it
    Driver,     // who drove it and when
    Settlement, // its state and the settlements and invoice it is on
    Delivery,   // where it goes, or that it is fetched
    Entry,      // who took it, when, and for when
    Shop,       // the marks of the exchange with the shop's own systems
    Remark,     // free remarks
    GroupCount
};

constexpr int StageCount = 3;

// Whether a record save may change a group's fields, by stage: open, settled, invoiced. Once the
// driver settlement has counted an order, or an invoice has charged it, the order stands as the
// settlement or the invoice showed it; only its remarks may still be written.
constexpr bool GroupOpen[GroupCount][StageCount] = {
    /* Money      */ {true, false, false},
    /* Customer   */ {true, false, false},
    /* Payment    */ {true, false, false},
    /* Department */ {true, false, false},
    /* Driver     */ {true, false, false},
    /* Settlement */ {true, false, false},
    /* Delivery   */ {true, false, false},
    /* Entry      */ {true, false, false},
    /* Shop       */ {true, false, false},
    /* Remark     */ {true, true, true},
};

struct FieldGroup
{
    L field;
    Group group;
};

// Every field of ORDERS but NUMKEY, in the catalog's order. The fields the server fills itself
// are listed too: a save never carries them, but the table says what they are.
constexpr FieldGroup OrderFields[] = {
    {L("INVOKEY"), Settlement},  {L("NUMBER"), Entry},          {L("PREORDER"), Entry},
    {L("PREDAT"), Entry},        {L("PRETIM"), Entry},          {L("ORDDATE"), Entry},
    {L("ORDTIME"), Entry},       {L("DRIVTIME"), Driver},       {L("DELTIME"), Driver},
    {L("USERKEY"), Entry},       {L("USERID"), Entry},          {L("DRIVKEY"), Driver},
    {L("DRIVNO"), Driver},       {L("CUSTKEY"), Customer},      {L("NEWDELADR"), Delivery},
    {L("CUSTID"), Customer},     {L("DEL_CUSTNAME"), Customer}, {L("DEL_NAME"), Delivery},
    {L("DEL_STREET"), Delivery}, {L("DEL_HOUSENO"), Delivery},  {L("DEL_ENTRANCE"), Delivery},
    {L("DEL_FLOOR"), Delivery},  {L("DEL_POSTCODE"), Delivery}, {L("DEL_CITY"), Delivery},
    {L("DEL_MAPREF"), Delivery}, {L("DEL_REFPER"), Delivery},   {L("DEL_REFTEL"), Delivery},
    {L("DEL_REMARK1"), Remark},  {L("DEL_REMARK2"), Remark},    {L("DEL_DATE"), Entry},
    {L("ACC_DATE"), Entry},      {L("DEPAKEY"), Department},    {L("TAXPER_F"), Money},
    {L("TAXPER_H"), Money},      {L("MERCAMT_F"), Money},       {L("MERCAMT_H"), Money},
    {L("ADDORDER"), Entry},      {L("TAKEOUT"), Delivery},      {L("DRIVCHG"), Money},
    {L("DRIVCHG_HT"), Money},    {L("DISCPER"), Money},         {L("DISCAMT"), Money},
    {L("ROUNDAMT"), Money},      {L("TOTAMT"), Money},          {L("NETAMT_F"), Money},
    {L("NETAMT_H"), Money},      {L("LINEDISC"), Money},        {L("PAYTYPE"), Payment},
    {L("CCNO"), Payment},        {L("CCEXP"), Payment},         {L("CCAUT"), Payment},
    {L("CCEXPORT"), Payment},    {L("XDISCOUNT"), Money},       {L("XCUPON"), Money},
    {L("NETAFTXDISC_F"), Money}, {L("NETAFTXDISC_H"), Money},   {L("ORD_REMARK1"), Remark},
    {L("ORD_REMARK2"), Remark},  {L("SRV_STATUS"), Shop},       {L("ORD_STATUS"), Settlement},
    {L("CANCELED"), Settlement}, {L("ZDRIV"), Settlement},      {L("ZDEPA"), Settlement},
    {L("SENDT2PD"), Shop},       {L("DEPACANCELED"), Shop},     {L("RUNNO"), Shop},
};
static_assert(std::size(OrderFields) == 66);

// The stage of the stored order; nothing when there is none.
std::optional<OrderStage> storedStage(Database &db, qint64 order)
{
    Rows rows = db.select(QStringLiteral("SELECT \"ORD_STATUS\", \"INVOKEY\" FROM \"ORDERS\""
                                         " WHERE \"NUMKEY\" = ?"),
                          {order});
    if (!rows.next())
        return std::nullopt;
    if (rows.value(1).toLongLong() > 0)
        return OrderStage::Invoiced;
    return rows.value(0).toDouble() >= 3 ? OrderStage::Settled : OrderStage::Open;
}

bool closed(Database &db, qint64 order)
{
    const std::optional<OrderStage> stage = storedStage(db, order);
    return stage && *stage != OrderStage::Open;
}

} // namespace

bool orderFieldOpen(QLatin1StringView field, OrderStage stage)
{
    for (const FieldGroup &f : OrderFields) {
        if (f.field == field)
            return GroupOpen[f.group][int(stage)];
    }
    return stage == OrderStage::Open;
}

QString
checkOrderSave(Database &db, const Table &orders, qint64 key, const QList<Assignment> &assigned)
{
    if (key == 0 || assigned.isEmpty())
        return {};
    const std::optional<OrderStage> stage = storedStage(db, key);
    if (!stage || *stage == OrderStage::Open)
        return {};
    for (const Assignment &a : assigned) {
        if (!orderFieldOpen(orders.fields[std::size_t(a.field)].name, *stage))
            return Texts::changeAfterSettlement();
    }
    return {};
}

QString
checkOrderLineSave(Database &db, const Table &lines, qint64 key, const QList<Assignment> &assigned)
{
    if (assigned.isEmpty())
        return {};
    if (key != 0 && closed(db, orderOfLine(db, key)))
        return Texts::changeAfterSettlement();
    const qsizetype orderField = lines.fieldIndex(L("ORDEKEY"));
    for (const Assignment &a : assigned) {
        if (a.field == orderField && closed(db, a.value.toLongLong()))
            return Texts::changeAfterSettlement();
    }
    return {};
}

QString checkOrderLineDelete(Database &db, qint64 line)
{
    return closed(db, orderOfLine(db, line)) ? Texts::changeAfterSettlement() : QString();
}

qint64 orderOfLine(Database &db, qint64 line)
{
    Rows rows = db.select(
        QStringLiteral("SELECT \"ORDEKEY\" FROM \"ORDELIN\" WHERE \"NUMKEY\" = ?"), {line});
    return rows.next() ? rows.value(0).toLongLong() : 0;
}

} // namespace brxserver
