#pragma once

class QCoreApplication;

namespace brxserver {

// Ends the event loop on SIGINT or SIGTERM, so that the server stops its workers and closes
// its databases before it exits.
void quitOnSignals(QCoreApplication &app);

} // namespace brxserver
