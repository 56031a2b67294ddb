#pragma once

#include "http/RequestHandler.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace brxserver {

class Worker;

// Accepts connections on one address and hands each to one of a fixed set of worker threads,
// in turn. A worker serves many connections through its own event loop and answers each
// request with its own handler, so database connections never cross threads and a slow client
// costs a worker nothing while it waits.
class HttpServer : public QObject
{
public:
    HttpServer(HandlerFactory factory,
               HttpLimits limits,
               int workerCount,
               QObject *parent = nullptr);
    ~HttpServer() override;

    // Serves every connection accepted from now on over TLS with this configuration (its
    // certificate and key); a null one, as at the start, serves plain text.
    void setTls(const QSslConfiguration &tls) { m_tls = tls; }
    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const;
    QHostAddress address() const;
    quint16 port() const;

    // Stops accepting and lets the connections it has finish their requests; then calls done
    // in this object's thread. Each connection ends within its own time limits, so this takes
    // at most about twice the request time.
    void finish(std::function<void()> done);
    // Stops accepting, closes every connection and ends the workers.
    void stop();

private:
    class Listener;
    void dispatch(qintptr descriptor);
    void workerFinished();

    std::unique_ptr<Listener> m_listener;
    QList<QThread *> m_threads;
    QList<Worker *> m_workers;
    qsizetype m_next = 0;
    qsizetype m_busyWorkers = 0; // while finishing
    std::function<void()> m_done;
    QSslConfiguration m_tls;
};

} // namespace brxserver
