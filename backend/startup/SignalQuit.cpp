#include "startup/SignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace brxserver {

namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end.
int signalPipe[2] = {-1, -1};

// Called, once, by the first signal in place of quitting; lives in the main thread only.
std::function<void()> gracefulStop;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void quitOnSignals(QCoreApplication &app)
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    const int readEnd = signalPipe[1];
    auto *notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, readEnd] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(readEnd, &byte, 1);
        if (const std::function<void()> stop = std::exchange(gracefulStop, {}))
            stop();
        else
            app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void stopGracefullyOnSignal(std::function<void()> stop)
{
    gracefulStop = std::move(stop);
}

} // namespace brxserver
