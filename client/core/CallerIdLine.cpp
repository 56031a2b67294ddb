/*
 * Turns the caller-ID connection into calls: ParseCallerIdAddress reads the setting,
 * CallerIdLineBuffer cuts the arriving bytes into lines, and ParseCallerIdLine reads each line,
 * passing its number through NormaliseCallerNumber. The buffer holds one unfinished line across
 * calls of append, so clear is needed before the bytes of a new connection arrive.
 */
#include "CallerIdLine.h"

#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

// "1830" as "18:30"; empty for anything but a valid time of day in four digits.
QString timeOfDay(const QString &text)
{
    if (text.size() != 4 || !allDigits(text))
        return {};
    const int hours = text.left(2).toInt();
    const int minutes = text.right(2).toInt();
    if (hours > 23 || minutes > 59)
        return {};
    return text.left(2) + u':' + text.right(2);
}

} // namespace

ServerAddress ParseCallerIdAddress(const QString &setting)
{
    ServerAddress address = ParseServerAddress(setting);
    // The server setting's reader leaves its own default port where none is named ("host" or
    // "host:"); a named port has at least one digit after the colon.
    const QString trimmed = setting.trimmed();
    // Worked: "box" (3 against 3) and "box:" (4 against 4) take 3333, while "box:3334" (4 against
    // 8) keeps the port the setting names.
    if (address.host.size() + 1 >= trimmed.size())
        address.port = kCallerIdPort;
    return address;
}

QString NormaliseCallerNumber(const QString &raw)
{
    QString number;
    for (const QChar c : raw) {
        if (!c.isSpace())
            number += c;
    }
    for (const QString &prefix : {u"+47"_s, u"0047"_s}) {
        // The slice is clamped so that a number shorter than the prefix is not sliced out of
        // range; "+4740506070" returns "40506070", while "+4712345" has only 5 digits after the
        // prefix and is checked whole below.
        const QStringView rest = QStringView(number).sliced(qMin(prefix.size(), number.size()));
        if (number.startsWith(prefix) && rest.size() == 8 && allDigits(rest))
            return rest.toString();
    }
    const QStringView digits = QStringView(number).sliced(number.startsWith(u'+') ? 1 : 0);
    if (digits.size() < 3 || digits.size() > 20 || !allDigits(digits))
        return {};
    return number;
}

std::optional<CallerIdCall> ParseCallerIdLine(const QString &line)
{
    if (!line.startsWith(u"CID:"))
        return std::nullopt;
    const QString fields = line.sliced(4).trimmed();
    // The size check also keeps a lone "*" out, which passes both star tests but would give the
    // slice below a negative length.
    if (fields.size() < 2 || !fields.startsWith(u'*') || !fields.endsWith(u'*'))
        return std::nullopt;
    // Label and value alternate between the stars; the first of a label counts.
    const QStringList parts = fields.sliced(1, fields.size() - 2).split(u'*');
    std::optional<QString> number;
    QString time;
    QString lineName;
    bool timeSeen = false;
    bool lineSeen = false;
    // A trailing label without a value is skipped. std::exchange hands back the old flag, so only
    // the first TIME or LINE is read, even when its value proves invalid.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &label = parts[i];
        const QString &value = parts[i + 1];
        if (label == u"NMBR" && !number)
            number = value;
        else if (label == u"TIME" && !std::exchange(timeSeen, true))
            time = timeOfDay(value.trimmed());
        else if (label == u"LINE" && !std::exchange(lineSeen, true))
            lineName = value.trimmed();
    }
    if (!number)
        return std::nullopt;
    const QString normalised = NormaliseCallerNumber(*number);
    if (normalised.isEmpty())
        return std::nullopt;
    return CallerIdCall{normalised, time, lineName};
}

QList<QByteArray> CallerIdLineBuffer::append(QByteArrayView piece)
{
    QList<QByteArray> lines;
    while (!piece.isEmpty()) {
        const qsizetype end = piece.indexOf('\n');
        const QByteArrayView part = end < 0 ? piece : piece.first(end);
        // The CR still counts here, so 512 bytes before the LF are kept and 513 are dropped; once
        // dropping, nothing is kept until the next LF ends that line.
        if (!m_dropping && m_pending.size() + part.size() > kMaxLine) {
            m_pending.clear();
            m_dropping = true;
        }
        if (!m_dropping)
            m_pending += part;
        if (end < 0)
            break;
        if (m_pending.endsWith('\r'))
            m_pending.chop(1);
        if (!m_dropping && !m_pending.isEmpty())
            lines << m_pending;
        m_pending.clear();
        m_dropping = false;
        piece = piece.sliced(end + 1);
    }
    return lines;
}

void CallerIdLineBuffer::clear()
{
    m_pending.clear();
    m_dropping = false;
}
