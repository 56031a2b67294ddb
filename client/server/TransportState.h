#pragma once

#include <QString>

// The exchange in flight; there is never more than one.
inline QString gRequestInFlight;     // the request text, before the wire replacement
inline bool gAnswerComplete = false; // the answer was cut, or an error page came
inline int gConnectAttempts = 0;     // failed connects of this exchange
// Live KeepProgramOnGiveUp guards: while above 0 giving up ends the exchange, not the program.
inline int gKeepProgramOnGiveUp = 0;
