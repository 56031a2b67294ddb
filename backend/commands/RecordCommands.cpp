#include "commands/RecordCommands.h"

#include "commands/DeleteRules.h"
#include "commands/OrderSends.h"
#include "commands/Parameters.h"
#include "commands/RecordRules.h"
#include "commands/RecordValues.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/RecordText.h"
#include "protocol/Request.h"
#include "store/Catalog.h"
#include "store/Database.h"
#include "store/RecordStore.h"

namespace brxserver {

namespace {

// The table a request names, if the caller's level reaches the level the operation needs.
const Table *tableFor(CommandContext &c, const QString &name, int Table::*level)
{
    const Table *table = findTable(name);
    if (!table)
        c.answer.setMessage(Texts::unknownTable(name));
    else if (c.session.level < table->*level)
        c.answer.setMessage(Texts::noAccess());
    return c.answer.refused() ? nullptr : table;
}

std::optional<qint64> keyFrom(CommandContext &c, const QString &text)
{
    const std::optional<qint64> key = parseWholeNumber(text);
    if (!key || *key < 0) {
        c.answer.setMessage(Texts::badKey(text));
        return std::nullopt;
    }
    return key;
}

// All fields, NUMKEY first; a key with no row gives a record of zeros and empty texts. A field
// the caller may not read (a department's passwords below the department window's level) is
// sent empty in its place, so that every other field keeps its position.
void fetchRecord(CommandContext &c)
{
    const Table *table = tableFor(c, c.request.table, &Table::fetchLevel);
    const std::optional<qint64> key = table ? keyFrom(c, c.request.keyText) : std::nullopt;
    if (!key)
        return;
    const std::optional<QVariantList> row = *key > 0 ? fetchRow(c.db, *table, *key) : std::nullopt;
    QStringList values;
    for (std::size_t i = 0; i < table->fields.size(); ++i) {
        const Field &field = table->fields[i];
        const bool readable = c.session.level >= table->fieldReadLevel(field);
        values.append(row && readable ? wireText(field, row->at(qsizetype(i)))
                                      : emptyWireText(field));
    }
    c.answer.setRecord(joinRecordText(values));
}

// Key 0 creates the row and answers its key as the one row; any other key changes the fields
// the record text fills and leaves the others as they are. A new order that carries its send
// identity is stored at most once, however often it is sent (OrderSends.h).
void saveRecord(CommandContext &c)
{
    const Table *table = tableFor(c, c.request.table, &Table::saveLevel);
    const std::optional<qint64> key = table ? keyFrom(c, c.request.keyText) : std::nullopt;
    if (!key)
        return;
    const auto values = splitRecordText(c.request.record, qsizetype(table->fields.size()) - 1);
    if (!values) {
        c.answer.setMessage(Texts::badRecord(table->name));
        return;
    }
    QString refusal;
    const std::optional<QList<Assignment>> assigned = assignmentsFor(*table, *values, &refusal);
    if (assigned)
        refusal = checkAssignments(*table, *assigned);
    if (!refusal.isEmpty()) {
        c.answer.setMessage(refusal);
        return;
    }
    if (carriesSendId(*table, *key, c.request.parameters)) {
        saveOrderSend(c, *table, *assigned);
        return;
    }
    WriteTransaction transaction(c.db);
    qint64 savedKey = 0;
    refusal = saveWithRules(c.db, *table, *key, *assigned, c.session, &savedKey);
    if (!refusal.isEmpty()) {
        c.answer.setMessage(refusal);
        return;
    }
    transaction.commit();
    if (*key == 0)
        c.answer.addRow(QString::number(savedKey));
}

// "GETSTRFLD" and "GETDBLFLD": table ¹ field ¹ key. Only fields of the ten tables are read.
void readField(CommandContext &c, bool asNumber)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 3);
    if (!parts) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    const Table *table = findTable(parts->at(0));
    const Field *field = table ? table->field(parts->at(1)) : nullptr;
    if (!table)
        c.answer.setMessage(Texts::unknownTable(parts->at(0)));
    else if (!field)
        c.answer.setMessage(Texts::unknownField(parts->at(1)));
    else if (c.session.level < table->fieldReadLevel(*field))
        c.answer.setMessage(Texts::noAccess());
    const std::optional<qint64> key = c.answer.refused() ? std::nullopt : keyFrom(c, parts->at(2));
    if (!key)
        return;
    const std::optional<QVariant> stored = fetchField(c.db, *table, *field, *key);
    const QString text = stored ? wireText(*field, *stored) : emptyWireText(*field);
    c.answer.setValue(asNumber && !field->isNumber()
                          ? formatNumber(field->has(Secret) ? 0 : leadingNumber(text))
                          : text);
}

void readTextField(CommandContext &c)
{
    readField(c, false);
}

void readNumberField(CommandContext &c)
{
    readField(c, true);
}

// "DELETERECORD": table ¹ key. A key with no row deletes nothing and says nothing; a row that
// others refer to is kept with a message, as by the registers' own delete commands.
void deleteRecord(CommandContext &c)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 2);
    if (!parts) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    const Table *table = tableFor(c, parts->at(0), &Table::deleteLevel);
    const std::optional<qint64> key = table ? keyFrom(c, parts->at(1)) : std::nullopt;
    if (!key)
        return;
    c.answer.setMessage(deleteWithRules(c.db, *table, *key, c.session));
}

const Command Commands[] = {
    {QLatin1StringView(""), kinds({6}), OrderTaker, fetchRecord},
    {QLatin1StringView(""), kinds({7}), OrderTaker, saveRecord},
    {QLatin1StringView("GETSTRFLD"), kinds({5}), OrderTaker, readTextField},
    {QLatin1StringView("GETDBLFLD"), kinds({5}), OrderTaker, readNumberField},
    // Each table says who may delete its rows.
    {QLatin1StringView("DELETERECORD"), kinds({5}), OrderTaker, deleteRecord},
};

} // namespace

std::span<const Command> recordCommands()
{
    return Commands;
}

} // namespace brxserver
