#include "Files.h"

#include "Clock.h"

#include <QFileInfo>

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

void WaitSeconds(float seconds)
{
    if (seconds <= 0)
        return;
    // The wait ends at the target time or at midnight, whichever comes first.
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    const qint64 start = localClock().now().time().msecsSinceStartOfDay();
    const qint64 target = std::min(kDayMs, start + qint64(double(seconds) * 1000.0 + 0.5));
    localClock().pause(int(target - start));
}
