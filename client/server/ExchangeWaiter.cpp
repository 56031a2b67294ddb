/*
 * Waits for a ServerExchange to finish, either in the installed waiter or in a default local event
 * loop.
 */
#include "ExchangeWaiter.h"

#include "ServerExchange.h"

#include <QEventLoop>

namespace {

class LoopWaiter final : public ExchangeWaiter
{
public:
    void wait(ServerExchange &exchange) override
    {
        // A finished exchange will not emit Done again, so the loop would never quit.
        if (exchange.isDone())
            return;
        QEventLoop loop;
        QObject::connect(
            &exchange, &ServerExchange::stateChanged, &loop, [&loop](ServerExchange::State state) {
                if (state == ServerExchange::State::Done)
                    loop.quit();
            });
        // Nothing the user does may start a second exchange meanwhile; timers and sockets run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
};

std::unique_ptr<ExchangeWaiter> &current()
{
    static std::unique_ptr<ExchangeWaiter> waiter = std::make_unique<LoopWaiter>();
    return waiter;
}

} // namespace

void setExchangeWaiter(std::unique_ptr<ExchangeWaiter> waiter)
{
    // A null argument puts back the default loop waiter, so exchangeWaiter() always has one to
    // return.
    current() = waiter ? std::move(waiter) : std::make_unique<LoopWaiter>();
}

ExchangeWaiter &exchangeWaiter()
{
    return *current();
}
