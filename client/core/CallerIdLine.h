#pragma once

#include "ServerAddress.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The caller-ID server's text protocol (NCID): one line per event, a call announced as
//   CID: *DATE*12122026*TIME*1830*LINE*1*NMBR*40506070*MESG*NONE*NAME*NO NAME*
// Only "CID:" lines are calls; the greeting, the call log replayed after a connect ("CIDLOG:")
// and every other kind of line are not.

// The port a caller-ID server listens on unless the setting names another.
inline constexpr quint16 kCallerIdPort = 3333;

// Where the "ncid" setting points: "host" or "host:port", port 3333 when none is named.
ServerAddress ParseCallerIdAddress(const QString &setting);

// One incoming call.
struct CallerIdCall
{
    QString number; // normalised, as the customer search gets it
    QString time;   // "hh:mm" from the line; empty when the line has no valid time
    QString line;   // the telephone line's name as the server gives it, trimmed; may be empty

    bool operator==(const CallerIdCall &) const = default;
};

// The number as the customer search gets it: blanks removed, then a national prefix "+47" or
// "0047" dropped when 8 digits follow it. Empty when what is left is not a telephone number
// (3 to 20 digits, "+" allowed in front): a withheld or unknown number ("PRIVATE",
// "OUT-OF-AREA", "-") has nothing to search for.
QString NormaliseCallerNumber(const QString &raw);

// The call a complete line announces (the line without its line end); nothing for any other
// line, a call without a usable number, or a line cut short (a call line ends with "*").
std::optional<CallerIdCall> ParseCallerIdLine(const QString &line);

// Cuts the bytes as they arrive into lines. A line longer than kMaxLine bytes is dropped whole,
// up to its line end, so that no piece of it is ever read as a line of its own; empty lines are
// skipped; the CR before a line end is removed.
class CallerIdLineBuffer
{
public:
    static constexpr qsizetype kMaxLine = 512; // bytes before the LF, a CR included

    // The lines completed by this piece, in order.
    QList<QByteArray> append(QByteArrayView piece);
    // Forgets the unfinished line (the connection it came on is gone).
    void clear();

private:
    QByteArray m_pending;
    bool m_dropping = false; // inside an overlong line
};
