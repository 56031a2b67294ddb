#pragma once

#include "server/ServerRequest.h"

#include <QString>

// Asks the server for a report (command "R_...", the arguments joined by "¹") and shows it in the
// preview window, where the user pages through it, prints it or saves it. Returns when the
// preview is closed; the exchange's outcome (nothing is shown without an answer).
Exchange RequestReport(const QString &command, const QString &parameters);
