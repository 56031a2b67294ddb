/*
 * Keeps one process-wide fixed time in a function-local static. now() returns it while it is valid
 * and the current local time otherwise; the two text functions format any time.
 */
#include "commands/ServerClock.h"

namespace brxserver::ServerClock {

namespace {

QDateTime &fixedTime()
{
    static QDateTime time;
    return time;
}

} // namespace

void setFixed(const QDateTime &time)
{
    fixedTime() = time;
}

QDateTime now()
{
    const QDateTime &fixed = fixedTime();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QString dateText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyyMMdd"));
}

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace brxserver::ServerClock
