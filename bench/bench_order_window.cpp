// The order window against the real brx-server with its demo company on this machine: opening it
// (the first activation with its exchanges), a keystroke that changes a line of a 50-line order
// (the cell into the order value, the totals computed on the value, the grid and labels
// repainted; once as a cell written, once as the operator's committed quantity), the totals of a
// 50-line value alone, and sending a 10-line order (customer, order with its send identity,
// lines, department, each one exchange, and the central-copy question).
#include "app/ServerLogin.h"
#include "controls/Grid.h"
#include "core/OrderValue.h"
#include "dialogs/ListFilling.h"
#include "orders/OrderLines.h"
#include "orders/Orders.h"
#include "orders/frmOrders.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/StateReset.h"

#include "OrderLineBuilder.h"
#include "ServerProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

double g_customer = 0; // KARI OLSEN: no password to show, department MAJORSTUEN

void fillLines(frmOrders &w, int count)
{
    Grid &grid = *w.fgMerc;
    grid.setRows(count + 2);
    for (int r = 1; r <= count; ++r) {
        OrderValueLine line = MercLine(QString::number(20 + r % 4), 39);
        line.Name = QStringLiteral("Cola 0,5 l");
        line.MGroupKey = 2;
        line.MercKey = 9;
        line.NightPrice = 45;
        ShowLine(grid, r, line);
    }
    RecalcTotals(w);
}

// A window made and activated as the customer search opens it.
std::unique_ptr<frmOrders> openWindow()
{
    SelectedCustKey = g_customer;
    auto w = std::make_unique<frmOrders>();
    w->show();
    OrderAction(*w, OrderCode::Activate);
    return w;
}

void BM_OpenOrderWindow(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<frmOrders> w = openWindow();
        benchmark::DoNotOptimize(w->cmbDepa->count());
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOrderWindow)->Unit(benchmark::kMillisecond);

void BM_KeystrokeToTotals50Lines(benchmark::State &state)
{
    std::unique_ptr<frmOrders> w = openWindow();
    fillLines(*w, 50);
    int quantity = 1;
    for (auto _ : state) {
        quantity = quantity % 9 + 1;
        w->fgMerc->setTextMatrix(25, OrderCol::Qty, QString::number(quantity));
        RecalcTotals(*w);
        w->fgMerc->viewport()->repaint();
        w->repaint();
    }
}
BENCHMARK(BM_KeystrokeToTotals50Lines)->Unit(benchmark::kMicrosecond);

// The operator's path: a quantity typed and committed in line 25 of 50, through the window's
// cell handler (the cell tidied, the value updated, the totals computed and shown).
void BM_CommittedQuantityToTotals50Lines(benchmark::State &state)
{
    std::unique_ptr<frmOrders> w = openWindow();
    fillLines(*w, 50);
    int quantity = 1;
    for (auto _ : state) {
        quantity = quantity % 9 + 1;
        w->fgMerc->setCurrentCell(25, OrderCol::Qty);
        w->fgMerc->setTextMatrix(25, OrderCol::Qty, QString::number(quantity));
        OrderAction(*w, OrderCode::CellEdited);
        w->fgMerc->viewport()->repaint();
        w->repaint();
    }
    if (w->order.Lines.value(24).Qty != quantity)
        state.SkipWithError("the value did not follow the grid");
}
BENCHMARK(BM_CommittedQuantityToTotals50Lines)->Unit(benchmark::kMicrosecond);

// The rules alone: a 50-line order value priced and totalled, no widget.
void BM_ComputeTotalsOnValue50Lines(benchmark::State &state)
{
    std::unique_ptr<frmOrders> w = openWindow();
    fillLines(*w, 50);
    OrderValue order = w->order;
    for (auto _ : state) {
        order.Lines[24].Qty = order.Lines[24].Qty == 1 ? 2 : 1;
        benchmark::DoNotOptimize(ComputeTotals(order).totAmt);
    }
}
BENCHMARK(BM_ComputeTotalsOnValue50Lines)->Unit(benchmark::kMicrosecond);

void BM_SendTenLineOrder(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<frmOrders> w = openWindow();
        w->cmbDepa->setCurrentIndex(0);
        fillLines(*w, 10);
        state.ResumeTiming();
        if (SendOrder(w->order) != SendResult::Sent)
            state.SkipWithError("the order was not sent");
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SendTenLineOrder)->Unit(benchmark::kMillisecond);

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
    QListWidget list;
    FillListBox(QStringLiteral("CUST"), list, QStringLiteral("91234567"));
    g_customer = list.count() == 1 ? list.item(0)->data(Qt::UserRole).toDouble() : 0;
    if (g_customer == 0) {
        fprintf(stderr, "demo customer not found\n");
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
