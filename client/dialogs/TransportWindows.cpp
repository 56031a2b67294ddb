#include "TransportWindows.h"

#include "frmSock.h"

#include "common/Modal.h"
#include "server/ExchangeWaiter.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The one transport window, made on first use and dropped when the program quits normally.
frmSock &transportWindow()
{
    static QPointer<frmSock> window;
    if (!window) {
        window = new frmSock;
        QObject::connect(
            qApp, &QCoreApplication::aboutToQuit, window, [] { delete window.data(); });
    }
    return *window;
}

class WindowWaiter final : public ExchangeWaiter
{
public:
    void wait(ServerExchange &exchange) override
    {
        frmSock &window = transportWindow();
        window.watch(exchange);
        if (!exchange.isDone())
            runModal(window);
    }
};

} // namespace

void installTransportWindows()
{
    setExchangeWaiter(std::make_unique<WindowWaiter>());
}
