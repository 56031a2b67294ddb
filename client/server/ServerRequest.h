#pragma once

#include <QString>

// How one exchange with the server ended. Only an answered exchange says anything about the
// server's data: callers never save, refuse or conclude anything from the other two.
enum class Exchange {
    Answered, // the whole answer came (end marker) and is in the answer buffers
    Refused,  // another exchange was running, so nothing was sent (logged, nothing shown)
    Failed,   // an error page, no answer in time, or no connection and the user gave up: the
              // transport has told the user, and the answer buffers are empty
};

// Clears the answer buffers, builds the request text and makes one exchange with the server
// (ServerExchange.h), waiting for it through the installed ExchangeWaiter (ExchangeWaiter.h);
// when it returns with Answered the answer buffers hold the answer. Refuses while another
// exchange is still running, which a timer of some window could otherwise start from inside the
// transport's wait: the running exchange's buffers are left alone for its own caller, and read
// empty to everyone until it ends (see AnswerBuffers.h).
Exchange ServerRequest(int kind,
                       const QString &command,
                       const QString &parameters,
                       const QString &table,
                       double key,
                       const QString &record);

// While one lives, an exchange that gives up ("Avbryt" in the connection-problem window, or no
// answer within the time limit) ends as Failed without a message and without ending the
// program: the caller keeps its work on screen and tells the user. Without one, giving up ends
// the program as it always has. The order window holds one while it sends an order.
class KeepProgramOnGiveUp
{
public:
    KeepProgramOnGiveUp();
    ~KeepProgramOnGiveUp();
    KeepProgramOnGiveUp(const KeepProgramOnGiveUp &) = delete;
    KeepProgramOnGiveUp &operator=(const KeepProgramOnGiveUp &) = delete;
};

// True while a KeepProgramOnGiveUp guard lives.
bool programKeptOnGiveUp();

// How the last call of ServerRequest that has returned ended; for calls that return a value
// (GetStrField, GetSysStr, ...) and callers that must decide something from it. A call refused
// inside a running exchange returns before that exchange, which then sets its own outcome.
Exchange lastExchange();
