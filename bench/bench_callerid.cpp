// Caller ID against the real brx-server with its demo company on this machine: the time from a
// call line leaving the caller-ID server to the caller highlighted in the customer search (the
// line read and parsed, the search exchange, the results listed and the first one selected).
#include "app/ServerLogin.h"
#include "orders/CallerId.h"
#include "orders/frmCustSrch.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/StateReset.h"

#include "ScriptedCallerId.h"
#include "ServerProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

frmCustSrch *g_window = nullptr;
ScriptedCallerId *g_callerId = nullptr;

// Runs the event loop until the link is connected, at most 5 seconds.
bool waitConnected(const CallerId &link)
{
    if (link.isConnected())
        return true;
    QEventLoop loop;
    QObject::connect(&link, &CallerId::connectedChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return link.isConnected();
}

void BM_CallToHighlightedCustomer(benchmark::State &state)
{
    auto *list = g_window->findChild<QListWidget *>(QStringLiteral("lstList"));
    const QByteArray call = ScriptedCallerId::callLine("91234567");
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 elapsedNs = -1;
        QObject::connect(list, &QListWidget::currentRowChanged, &loop, [&](int row) {
            if (row < 0)
                return;
            elapsedNs = clock.nsecsElapsed();
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        clock.start();
        g_callerId->send(call);
        loop.exec();
        if (elapsedNs < 0 || list->count() != 1) {
            state.SkipWithError("the caller was not highlighted");
            break;
        }
        state.SetIterationTime(double(elapsedNs) / 1e9);
    }
}
BENCHMARK(BM_CallToHighlightedCustomer)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ServerProcess server;
    if (!server.start()) {
        fprintf(stderr, "brx-server did not start: %s\n", qPrintable(server.error()));
        return EXIT_FAILURE;
    }
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gServerHost = QStringLiteral("127.0.0.1:") + QString::number(server.port());
    gCompanyID = QStringLiteral("1000");
    gUserID = QStringLiteral("ORD");
    gPassword = QStringLiteral("ORD");
    if (!ServerLogin()) {
        fprintf(stderr, "login failed\n");
        return EXIT_FAILURE;
    }
    ScriptedCallerId callerId;
    g_callerId = &callerId;
    gCallerIdHost = callerId.address();
    SearchPurpose = frmCustSrch::kOrder;
    frmCustSrch window;
    g_window = &window;
    window.show();
    if (!waitConnected(*window.findChild<CallerId *>())) {
        fprintf(stderr, "the caller-ID link did not connect\n");
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
