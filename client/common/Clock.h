#pragma once

#include <QDateTime>

#include <memory>

// The local date and time, and waiting for a while with the window events running. Tests install
// a clock that they set and that moves on by itself when waited on.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Returns after about ms milliseconds; window events run meanwhile.
    virtual void pause(int ms) = 0;
};

// Takes ownership; nullptr restores the system clock.
void setClock(std::unique_ptr<Clock> clock);
Clock &localClock();
