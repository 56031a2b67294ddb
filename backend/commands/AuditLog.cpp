#include "commands/AuditLog.h"

#include "commands/ServerClock.h"
#include "protocol/Request.h"
#include "protocol/Separators.h"
#include "store/Database.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace brxserver {

namespace {

using L = QLatin1StringView;

// The commands whose every run is kept.
constexpr std::array AuditedCommands = {
    L("C_OVEDITSAVE"), L("DRIVEOUT"),     L("DRIVEBACK"), L("XDISC"),       L("EMPZ"),
    L("DEPAZ"),        L("DELETERECORD"), L("DEL_DRIV"),  L("DEL_CHOICE"),  L("DEL_USER"),
    L("DEL_DEPA"),     L("DEL_MGROUP"),   L("DEL_CUST"),  L("DEL_MERC"),    L("DEL_CANCELED"),
    L("DEL_ALL"),      L("INVOGEN"),      L("CREACRED"),  L("INVOPAYSAVE"), L("PUTSYSSTR"),
    L("PUTSYSDBL"),    L("LOGOUT"),
};

// Long enough for every parameter list the audited commands take. The parameters are shown
// with " ; " between them: a report cell cannot hold the protocol's separator, nor "|".
constexpr qsizetype MaxDetail = 400;

QString detailOf(const QString &text)
{
    QString detail = text.left(MaxDetail);
    detail.replace(FieldSeparator, QStringLiteral(" ; "));
    return detail;
}

} // namespace

void writeAudit(Database &db, const AuditEntry &entry)
{
    const QDateTime now = ServerClock::now();
    db.exec(QStringLiteral("INSERT INTO audit_log (at, user_id, address, action, detail)"
                           " VALUES (?, ?, ?, ?, ?)"),
            {QString(ServerClock::dateText(now) + u' ' + ServerClock::timeText(now)),
             entry.userId,
             entry.address,
             entry.action,
             entry.detail});
}

std::optional<AuditEntry> auditedRequest(const Request &r)
{
    const int kind = r.kind();
    // A record save with a key changes what is there: an order after it was sent (its
    // cancellation among others), or a user's name, password or level.
    if (kind == 7) {
        const QString &table = r.table;
        const QString key = r.keyText.trimmed();
        if ((table != u"ORDERS" && table != u"USERS") || key.isEmpty() || key == u"0")
            return std::nullopt;
        return AuditEntry{r.userId, {}, QStringLiteral("SAVE ") + table, detailOf(key)};
    }
    if (kind != 5)
        return std::nullopt;
    const QString &command = r.command;
    if (std::find(AuditedCommands.begin(), AuditedCommands.end(), command) == AuditedCommands.end())
        return std::nullopt;
    return AuditEntry{r.userId, {}, command, detailOf(r.parameters)};
}

Rows auditRows(Database &db, const QString &from, const QString &to)
{
    QString where = QStringLiteral("WHERE 1 = 1");
    QVariantList binds;
    if (!from.isEmpty()) {
        where += QStringLiteral(" AND SUBSTR(at, 1, 8) >= ?");
        binds.append(from);
    }
    if (!to.isEmpty()) {
        where += QStringLiteral(" AND SUBSTR(at, 1, 8) <= ?");
        binds.append(to);
    }
    return db.select(u"SELECT at, user_id, address, action, detail FROM audit_log " + where
                         + u" ORDER BY id",
                     binds);
}

} // namespace brxserver
