#pragma once

#include <functional>

class QCoreApplication;

namespace brxserver {

// Ends the event loop on SIGINT or SIGTERM, so that the server stops its workers and closes
// its databases before it exits.
void quitOnSignals(QCoreApplication &app);

// From now on the first SIGINT or SIGTERM calls stop instead, which lets the requests in flight
// finish and ends the event loop itself; a further signal ends the event loop at once.
void stopGracefullyOnSignal(std::function<void()> stop);

} // namespace brxserver
