/*
 * Holds one process-wide clock, the system clock until setClock replaces it; a null replacement
 * restores it.
 */
#include "Clock.h"

#include <QEventLoop>
#include <QTimer>

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void pause(int ms) override
    {
        if (ms <= 0)
            return;
        // A local event loop rather than a sleep keeps window events running.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

std::unique_ptr<Clock> &current()
{
    static std::unique_ptr<Clock> c = std::make_unique<SystemClock>();
    return c;
}

} // namespace

void setClock(std::unique_ptr<Clock> c)
{
    current() = c ? std::move(c) : std::make_unique<SystemClock>();
}

Clock &localClock()
{
    return *current();
}
