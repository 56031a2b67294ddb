#pragma once

#include <QDateTime>
#include <QString>

namespace brxserver {

// The server's local date and time. A fixed time can be set once at start-up (before the
// workers start), which makes every date the server writes predictable for tests and demos.
namespace ServerClock {

void setFixed(const QDateTime &time);
QDateTime now();

QString dateText(const QDateTime &time); // "yyyymmdd"
QString timeText(const QDateTime &time); // "hh:mm:ss"

} // namespace ServerClock

} // namespace brxserver
