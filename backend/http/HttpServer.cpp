#include "http/HttpServer.h"

#include "http/Worker.h"

#include <QTcpServer>
#include <QThread>

#include <utility>

namespace brxserver {

class HttpServer::Listener : public QTcpServer
{
public:
    explicit Listener(HttpServer &owner)
        : m_owner(owner)
    {}

protected:
    // The socket is made in the worker's thread, so only the descriptor travels.
    void incomingConnection(qintptr descriptor) override { m_owner.dispatch(descriptor); }

private:
    HttpServer &m_owner;
};

HttpServer::HttpServer(HandlerFactory factory, HttpLimits limits, int workerCount, QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<Listener>(*this))
{
    // The system caps it at net.core.somaxconn.
    m_listener->setListenBacklogSize(limits.listenBacklog);
    for (int i = 0; i < qMax(1, workerCount); ++i) {
        auto *thread = new QThread;
        thread->setObjectName(u"brx-worker-" + QString::number(i + 1));
        auto *worker = new Worker(factory, limits);
        worker->moveToThread(thread);
        // Deleted in its own thread, after its event loop has ended.
        connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        thread->start();
        m_threads.append(thread);
        m_workers.append(worker);
    }
}

HttpServer::~HttpServer()
{
    stop();
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_listener->listen(address, port);
}

QString HttpServer::errorString() const
{
    return m_listener->errorString();
}

QHostAddress HttpServer::address() const
{
    return m_listener->serverAddress();
}

quint16 HttpServer::port() const
{
    return m_listener->serverPort();
}

void HttpServer::finish(std::function<void()> done)
{
    m_listener->close();
    m_done = std::move(done);
    m_busyWorkers = m_workers.size();
    if (m_busyWorkers == 0) {
        QMetaObject::invokeMethod(
            this, [this] { std::exchange(m_done, {})(); }, Qt::QueuedConnection);
        return;
    }
    // Queued behind any connection the listener has already handed to a worker, so that the
    // worker counts it before it looks whether it is idle.
    for (Worker *worker : std::as_const(m_workers)) {
        QMetaObject::invokeMethod(
            worker,
            [this, worker] {
                worker->finish([this] {
                    QMetaObject::invokeMethod(
                        this, [this] { workerFinished(); }, Qt::QueuedConnection);
                });
            },
            Qt::QueuedConnection);
    }
}

void HttpServer::workerFinished()
{
    if (--m_busyWorkers == 0 && m_done)
        std::exchange(m_done, {})();
}

void HttpServer::stop()
{
    m_listener->close();
    for (QThread *thread : std::as_const(m_threads)) {
        thread->quit();
        thread->wait();
        delete thread;
    }
    m_threads.clear();
    m_workers.clear();
}

void HttpServer::dispatch(qintptr descriptor)
{
    Worker *worker = m_workers[m_next++ % m_workers.size()];
    QMetaObject::invokeMethod(
        worker,
        [worker, descriptor, tls = m_tls] { worker->accept(descriptor, tls); },
        Qt::QueuedConnection);
}

} // namespace brxserver
