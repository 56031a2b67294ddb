#include "commands/MaintenanceCommands.h"

#include "commands/OrderKeepRule.h"
#include "commands/OverviewCommands.h"
#include "protocol/Answer.h"
#include "protocol/Request.h"
#include "store/Database.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>

namespace brxserver {

namespace {

using OrderKeep::Reason;
using enum OrderKeep::Reason;

namespace Say {

QString badDate()
{
    return QStringLiteral("Ugyldig dato. Ingen bestillinger er slettet.");
}

QString orders(qint64 count)
{
    return count == 1 ? QStringLiteral("1 bestilling") : QString::number(count) + u" bestillinger";
}

QString why(Reason reason, qint64 count)
{
    const QString n = QString::number(count);
    switch (reason) {
    case OpenInvoice:
        return count == 1 ? QStringLiteral("1 står på en ubetalt faktura")
                          : n + u" står på ubetalte fakturaer";
    case OnAccount:
        return n + u" er kjøpt på konto og ikke fakturert ennå";
    case NotSettled:
        return n + u" er ikke gjort opp med avdelingen";
    case SettlementKept:
        return n + u" hører til oppgjør med bestillinger som ikke slettes";
    default:
        return {};
    }
}

// "Slettet 12 bestillinger. 3 bestillinger er beholdt: 1 står på ..., 2 er ...".
QString kept(qint64 deleted, const std::array<qint64, ReasonCount> &counts)
{
    qint64 total = 0;
    QStringList parts;
    for (int r = OpenInvoice; r < ReasonCount; ++r) {
        if (counts[r] == 0)
            continue;
        total += counts[r];
        parts << why(Reason(r), counts[r]);
    }
    return u"Slettet " + orders(deleted) + u". " + orders(total) + u" er beholdt: "
           + parts.join(QStringLiteral(", ")) + u'.';
}

} // namespace Say

// The parameter as a date "yyyymmdd"; nothing for any other text.
std::optional<QString> dateParameter(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    if (!digits.match(text).hasMatch()
        || !QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid())
        return std::nullopt;
    return text;
}

// Deletes the orders within reach that nothing keeps (see OrderKeepRule.h); the log of
// cancellations, discounts and driver changes keeps its lines, which the log reports show
// without the order. One transaction: the counts in the answer are what was deleted and kept.
// The value is the number of orders deleted; when some were kept, the message tells how many
// and why.
void deleteOrders(CommandContext &c, bool cancelledOnly)
{
    const std::optional<QString> date = dateParameter(c.request.parameters);
    if (!date) {
        c.answer.setMessage(Say::badDate());
        return;
    }
    const OrderKeep::Reach reach = OrderKeep::Reach::upTo(*date, cancelledOnly);
    WriteTransaction transaction(c.db);
    std::array<qint64, ReasonCount> kept = OrderKeep::countByReason(c.db, reach);
    const qint64 deleted = OrderKeep::deleteOrders(c.db, reach);
    // The clean-up itself is logged like the changes of an order, under no order: who, when, up
    // to which date and how many orders went.
    logOrderEvent(c.db, 0, c.request.command, c.session, *date, QString::number(deleted));
    transaction.commit();
    c.answer.setValue(QString::number(deleted));
    kept[Deletable] = 0;
    if (std::any_of(kept.begin(), kept.end(), [](qint64 n) { return n != 0; }))
        c.answer.setMessage(Say::kept(deleted, kept));
}

void deleteCancelled(CommandContext &c)
{
    deleteOrders(c, true);
}

void deleteAll(CommandContext &c)
{
    deleteOrders(c, false);
}

const Command Commands[] = {
    {QLatin1StringView("DEL_CANCELED"), kinds({5}), Administrator, deleteCancelled},
    {QLatin1StringView("DEL_ALL"), kinds({5}), Administrator, deleteAll},
};

} // namespace

std::span<const Command> maintenanceCommands()
{
    return Commands;
}

} // namespace brxserver
