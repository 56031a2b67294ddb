/*
 * Makes one exchange with the server at a time and remembers how the last returned one ended.
 * ServerRequest refuses while running() points at an exchange. Otherwise it clears the answer
 * buffers, stores the built request in gRequestInFlight, registers a stack ServerExchange, starts
 * it and waits for it through exchangeWaiter(). Then it unregisters the exchange and records its
 * outcome. The guard class only counts its live objects in gKeepProgramOnGiveUp.
 */
#include "ServerRequest.h"

#include "ExchangeWaiter.h"
#include "RequestText.h"
#include "ServerExchange.h"
#include "TransportState.h"

#include "core/AnswerBuffers.h"

#include "state/LocalFiles.h"

namespace {

ServerExchange *&running()
{
    static ServerExchange *exchange = nullptr;
    return exchange;
}

Exchange &lastOutcome()
{
    // Nothing has been answered before the first exchange.
    static Exchange outcome = Exchange::Failed;
    return outcome;
}

} // namespace

KeepProgramOnGiveUp::KeepProgramOnGiveUp()
{
    ++gKeepProgramOnGiveUp;
}

KeepProgramOnGiveUp::~KeepProgramOnGiveUp()
{
    --gKeepProgramOnGiveUp;
}

bool programKeptOnGiveUp()
{
    return gKeepProgramOnGiveUp > 0;
}

Exchange lastExchange()
{
    return lastOutcome();
}

ServerExchange *runningExchange()
{
    return running();
}

Exchange ServerRequest(int kind,
                       const QString &command,
                       const QString &parameters,
                       const QString &table,
                       double key,
                       const QString &record)
{
    if (running()) {
        WriteLog(QStringLiteral("Request refused while another runs: ") + command + table);
        lastOutcome() = Exchange::Refused;
        return Exchange::Refused;
    }
    answerBuffers().clear();
    gRequestInFlight = BuildRequestText(kind, command, parameters, table, key, record);

    ServerExchange exchange;
    // running() points at this stack object only until the wait returns, and it is reset before
    // the function leaves, so nothing keeps a dangling pointer.
    running() = &exchange;
    setAnswerPending(true);
    exchange.start(gRequestInFlight);
    exchangeWaiter().wait(exchange);
    running() = nullptr;
    setAnswerPending(false);
    lastOutcome() = exchange.outcome();
    return lastOutcome();
}
