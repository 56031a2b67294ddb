#pragma once

#include <memory>

class ServerExchange;

// How ServerRequest waits for its exchange to end. By default it waits in a local event loop that
// holds back what the user types meanwhile; the windows install a waiter that shows the exchange
// in the transport window (client/dialogs/TransportWindows.h).
class ExchangeWaiter
{
public:
    virtual ~ExchangeWaiter() = default;
    // Returns once the exchange is done; it may be done already.
    virtual void wait(ServerExchange &exchange) = 0;
};

// Takes ownership; nullptr restores the local event loop.
void setExchangeWaiter(std::unique_ptr<ExchangeWaiter> waiter);
ExchangeWaiter &exchangeWaiter();
