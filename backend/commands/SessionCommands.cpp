/*
 * Serves the session commands: the server's date and time as text, logging out, and the user
 * status list. Logging out marks the login's row in sessions as ended and stamps the user's logout
 * time in one transaction. The status list lays each user's columns out by fixed widths through
 * cell() and stamp(), and userStatusLine() is public so the same layout can be built elsewhere.
 */
#include "commands/SessionCommands.h"

#include "commands/ServerClock.h"
#include "protocol/Answer.h"
#include "store/Database.h"

namespace brxserver {

namespace {

// Column widths under the heading; the last column runs to the end of the line.
constexpr int IdWidth = 5;
constexpr int NameWidth = 32;
constexpr int StampWidth = 10;

// Cuts the text to one less than the width before padding, so a full column still leaves one blank
// before the next; with width 5, "ADMIN01" becomes "ADMI ".
QString cell(const QString &text, int width)
{
    return text.left(width - 1).leftJustified(width);
}

// Empty dates give an empty cell, and today's date gives the time alone. A date that is not eight
// characters long is shown as stored. Otherwise the characters of yyyymmdd are picked out as
// dd.mm.yy.
QString stamp(const QString &date, const QString &time, const QString &today)
{
    if (date.isEmpty())
        return {};
    if (date == today)
        return time;
    if (date.size() != 8)
        return date;
    return date.mid(6, 2) + u'.' + date.mid(4, 2) + u'.' + date.mid(2, 2);
}

void serverDate(CommandContext &c)
{
    c.answer.setValue(ServerClock::dateText(ServerClock::now()));
}

void serverTime(CommandContext &c)
{
    c.answer.setValue(ServerClock::timeText(ServerClock::now()));
}

void logout(CommandContext &c)
{
    const QDateTime now = ServerClock::now();
    // Both updates commit together, so the login is never ended without the logout time being
    // written, or the other way round.
    WriteTransaction transaction(c.db);
    c.db.exec(QStringLiteral("UPDATE sessions SET ended = 1 WHERE loginref = ?"),
              {c.session.loginRef});
    // SESSIONID is cleared only while it still names this login; a newer login of the same user
    // keeps its reference.
    c.db.exec(QStringLiteral("UPDATE \"USERS\" SET \"OUTDAT\" = ?, \"OUTTIM\" = ?, \"SESSIONID\" ="
                             " CASE WHEN \"SESSIONID\" = ? THEN '' ELSE \"SESSIONID\" END"
                             " WHERE \"NUMKEY\" = ?"),
              {ServerClock::dateText(now),
               ServerClock::timeText(now),
               c.session.loginRef,
               c.session.userKey});
    transaction.commit();
}

// Every user who has logged in at some time, by user ID.
void userStatus(CommandContext &c)
{
    const QString today = ServerClock::dateText(ServerClock::now());
    Rows rows = c.db.select(QStringLiteral(
        "SELECT \"NUMKEY\", \"USERID\", \"NAME\", \"LASTCONTVER\", \"INDAT\", \"INTIM\","
        " \"OUTDAT\", \"OUTTIM\", \"LASTCONTDAT\", \"LASTCONTTIM\" FROM \"USERS\""
        " WHERE \"INDAT\" <> '' ORDER BY \"USERID\""));
    while (rows.next()) {
        QStringList user;
        // Columns 1 to 9, in select order, are exactly the fields userStatusLine() expects. The
        // key in column 0 goes into the row's first cell.
        for (int i = 1; i < 10; ++i)
            user.append(rows.value(i).toString());
        c.answer.addRow(
            QStringList{QString::number(rows.value(0).toLongLong()), userStatusLine(user, today)});
    }
}

const Command Commands[] = {
    {QLatin1StringView("GETDBDATSTR"), kinds({5}), OrderTaker, serverDate},
    {QLatin1StringView("GETDBTIMSTR"), kinds({5}), OrderTaker, serverTime},
    {QLatin1StringView("LOGOUT"), kinds({5}), OrderTaker, logout},
    {QLatin1StringView("USERSTATUS"), kinds({2, 3, 4}), OrderTaker, userStatus},
};

} // namespace

// user: USERID, NAME, LASTCONTVER, INDAT, INTIM, OUTDAT, OUTTIM, LASTCONTDAT, LASTCONTTIM
QString userStatusLine(const QStringList &user, const QString &today)
{
    // The last stamp is not padded, because the last column runs to the end of the line.
    return cell(user[0], IdWidth) + cell(user[1], NameWidth) + cell(user[2], StampWidth)
           + cell(stamp(user[3], user[4], today), StampWidth)
           + cell(stamp(user[5], user[6], today), StampWidth) + stamp(user[7], user[8], today);
}

std::span<const Command> sessionCommands()
{
    return Commands;
}

} // namespace brxserver
