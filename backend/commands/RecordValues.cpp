/*
 * Converts between stored field values and the texts of the wire protocol. wireText and
 * emptyWireText make what record fetches and field reads send, and assignmentsFor turns a saved
 * record text into Assignments, indexed by field position, that saveWithRules stores.
 */
#include "commands/RecordValues.h"

#include "commands/Texts.h"
#include "protocol/Numbers.h"
#include "store/Catalog.h"
#include "store/Passwords.h"

namespace brxserver {

namespace {

QVariant cleared(const Field &field)
{
    if (!field.isNumber())
        return QString();
    // A cleared number is stored as a whole 0 or 0.0 according to Whole; a cleared text is empty.
    return field.has(Whole) ? QVariant(qint64(0)) : QVariant(0.0);
}

std::optional<QVariant> numberValue(const Field &field, const QString &text)
{
    if (field.has(Whole)) {
        const std::optional<qint64> whole = parseWholeNumber(text);
        return whole ? std::optional<QVariant>(*whole) : std::nullopt;
    }
    const std::optional<double> number = parseNumber(text);
    return number ? std::optional<QVariant>(*number) : std::nullopt;
}

} // namespace

QString wireText(const Field &field, const QVariant &stored)
{
    if (field.isNumber())
        return field.has(Whole) ? QString::number(stored.toLongLong())
                                : formatNumber(stored.toDouble());
    // The stored password itself never leaves the server; only whether one is set shows.
    if (field.has(Secret))
        return stored.toString().isEmpty() ? QString() : QString(PasswordShown);
    return stored.toString();
}

QString emptyWireText(const Field &field)
{
    return field.isNumber() ? QStringLiteral("0") : QString();
}

std::optional<QList<Assignment>>
assignmentsFor(const Table &table, const QList<RecordValue> &values, QString *refusal)
{
    QList<Assignment> assignments;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const qsizetype index = i + 1; // NUMKEY travels beside the record text
        const Field &field = table.fields[index];
        const RecordValue &v = values[i];
        // Leave and server-filled fields get no assignment, so an update keeps their stored
        // values.
        if (v.kind == RecordValue::Leave || field.has(ServerSet))
            continue;
        if (v.kind == RecordValue::Clear) {
            assignments.append({index, cleared(field)});
        } else if (field.has(Secret)) {
            // PasswordShown sent back keeps the stored password; any other text is hashed before
            // it is stored.
            if (v.text != PasswordShown)
                assignments.append({index, hashPassword(v.text)});
        } else if (field.isNumber()) {
            const std::optional<QVariant> number = numberValue(field, v.text);
            // The first value that does not parse refuses the whole record, and nothing is
            // assigned.
            if (!number) {
                *refusal = Texts::badNumber(field.name, v.text);
                return std::nullopt;
            }
            assignments.append({index, *number});
        } else {
            assignments.append({index, field.has(Capitals) ? v.text.toUpper() : v.text});
        }
    }
    return assignments;
}

} // namespace brxserver
