#include "commands/OrderSends.h"

#include "commands/Command.h"
#include "commands/RecordRules.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Request.h"
#include "protocol/Separators.h"
#include "store/Catalog.h"
#include "store/Database.h"

namespace brxserver {

namespace {

constexpr QLatin1StringView SendIdName{"SENDID"};
constexpr qsizetype MaxSendIdLength = 64;

bool isSendIdCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
           || c == u'-';
}

// An order stored under an identity, and whether a send may still fill it again.
struct KnownSend
{
    qint64 order = 0;
    bool open = false;
};

std::optional<KnownSend> findSend(Database &db, const QString &id)
{
    Rows rows = db.select(
        QStringLiteral("SELECT o.\"NUMKEY\", o.\"DEPAKEY\" = 0 AND o.\"ORD_STATUS\" = 0"
                       " AND o.\"CANCELED\" <> 'T' AND o.\"INVOKEY\" = 0"
                       " FROM order_sends s JOIN \"ORDERS\" o ON o.\"NUMKEY\" = s.order_key"
                       " WHERE s.send_id = ?"),
        {id});
    if (!rows.next())
        return std::nullopt;
    return KnownSend{rows.value(0).toLongLong(), rows.value(1).toBool()};
}

// False when another save kept the identity first. The company's write lock makes that
// impossible for the servers of one database; the unique key is what the database itself
// promises whatever writes to it.
bool keepSend(Database &db, const QString &id, qint64 order)
{
    return db.exec(QStringLiteral("INSERT INTO order_sends (send_id, order_key) VALUES (?, ?)"
                                  " ON CONFLICT (send_id) DO NOTHING"),
                   {id, order})
           == 1;
}

void answerSend(CommandContext &c, const QString &id, qint64 order, const char *state)
{
    c.answer.addRow(QString::number(order));
    c.answer.addPair(SendIdName, id);
    c.answer.addPair(QStringLiteral("SENDSTATE"), QLatin1StringView(state));
}

enum class Attempt { Answered, LostRace };

Attempt trySave(CommandContext &c,
                const Table &orders,
                const QList<Assignment> &assigned,
                const QString &id)
{
    WriteTransaction transaction(c.db);
    const std::optional<KnownSend> known = findSend(c.db, id);
    if (known && !known->open) {
        answerSend(c, id, known->order, "DONE");
        return Attempt::Answered;
    }
    qint64 order = 0;
    const QString refusal
        = saveWithRules(c.db, orders, known ? known->order : 0, assigned, c.session, &order);
    if (!refusal.isEmpty()) {
        c.answer.setMessage(refusal);
        return Attempt::Answered;
    }
    if (known) {
        c.db.exec(QStringLiteral("DELETE FROM \"ORDELIN\" WHERE \"ORDEKEY\" = ?"), {order});
    } else if (!keepSend(c.db, id, order)) {
        return Attempt::LostRace; // the new order is undone with the transaction
    }
    transaction.commit();
    answerSend(c, id, order, known ? "OPEN" : "NEW");
    return Attempt::Answered;
}

} // namespace

bool carriesSendId(const Table &table, qint64 key, const QString &parameters)
{
    return key == 0 && !parameters.isEmpty() && table.name == QLatin1StringView("ORDERS");
}

std::optional<QString> sendIdFrom(QStringView parameters)
{
    const qsizetype start = SendIdName.size() + 1;
    if (!parameters.startsWith(SendIdName) || parameters.size() <= start
        || parameters[start - 1] != FieldSeparator || parameters.size() - start > MaxSendIdLength)
        return std::nullopt;
    const QStringView id = parameters.mid(start);
    for (const QChar c : id) {
        if (!isSendIdCharacter(c))
            return std::nullopt;
    }
    return id.toString();
}

void saveOrderSend(CommandContext &c, const Table &orders, const QList<Assignment> &assigned)
{
    const std::optional<QString> id = sendIdFrom(c.request.parameters);
    if (!id) {
        c.answer.setMessage(Texts::badSendId());
        return;
    }
    // A save that lost the identity to another is undone whole and tried once more, which then
    // finds the other's order and answers as for a known identity.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (trySave(c, orders, assigned, *id) == Attempt::Answered)
            return;
    }
    throw DbError(u"the send identity " + *id + u" was kept by another save twice");
}

} // namespace brxserver
