#pragma once

#include "server/ServerExchange.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class frmNoConnect;

// The transport window: it shows one exchange with the server (server/ServerExchange.h) while
// ServerRequest waits for it, and decides nothing. Opened modally for each exchange, it keeps the
// other windows painted but closed to input. It stays out of sight unless the answer is late,
// when it shows "VENT !"; while the exchange pauses after a failed connect it shows frmNoConnect,
// whose "Avbryt" abandons the exchange. It closes when the exchange is done.
class frmSock : public QDialog
{
    Q_OBJECT
public:
    explicit frmSock(QWidget *parent = nullptr);

    // Makes the window show this exchange, as if it were made anew: out of sight, nothing left
    // from the exchange before. One window serves every exchange, since making and mapping a
    // window costs more than a whole exchange with a server nearby.
    void watch(ServerExchange &exchange);
    // The exchange shown; nullptr once it is gone.
    ServerExchange *exchange() const { return m_exchange; }

    // "VENT !" has been brought on screen during this exchange.
    bool waitShown() const { return m_waitShown; }

    // The exchange decides when the window closes; Escape and the close box do nothing.
    void reject() override;

private:
    void load();
    void stateChanged(ServerExchange::State state);
    void showWait();
    void showPause();

    QLabel *m_lblWait;
    QPointer<ServerExchange> m_exchange;
    QMetaObject::Connection m_watching;
    QPointer<frmNoConnect> m_pause;
    bool m_waitShown = false;
};
