#pragma once

#include <QString>

// Clears the answer buffers, builds the request text and makes one exchange with the server;
// when it returns the answer buffers hold the answer, or are empty after a failed exchange.
// Refuses (false, buffers untouched) while another exchange is still running, which a timer of
// some window could otherwise start from inside the transport's wait.
bool ServerRequest(int kind,
                   const QString &command,
                   const QString &parameters,
                   const QString &table,
                   double key,
                   const QString &record);
