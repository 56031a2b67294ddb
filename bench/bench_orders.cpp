// The totals of an order run after every keystroke that changes a line: a 50-line order with
// line and order discounts, both VAT rates, choice lines and a drive charge.
#include "core/OrderPrices.h"

#include <benchmark/benchmark.h>

static OrderTotalsInput fiftyLineOrder()
{
    OrderTotalsInput in;
    in.orderDiscPercent = 15;
    in.drivChgTicked = true;
    in.defaultDrivChg = 49;
    in.isNight = true;
    in.depaText = QStringLiteral("Sentrum (Kampanje)");
    for (int i = 0; i < 50; ++i) {
        OrderTotalsLine line;
        if (i % 5 == 4) {
            line.mercNo = QStringLiteral("$1"); // a choice line, all zeros
        } else {
            line.mercNo = QString::number(100 + i);
            line.quantity = 1 + i % 3;
            line.lineDiscPercent = i % 4 == 0 ? 10 : 0;
            line.halfTax = i % 2 == 0;
            line.discountable = i % 3 != 0;
            line.prices = {89.5 + i, i % 2 ? 79.5 + i : 0, i % 3 ? 99.9 + i : 0, 0, 0};
        }
        in.lines.append(line);
    }
    in.lines.append(OrderTotalsLine{}); // the entry line
    return in;
}

static void BM_ComputeOrderTotals50Lines(benchmark::State &state)
{
    const OrderTotalsInput in = fiftyLineOrder();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeOrderTotals(in));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeOrderTotals50Lines);

static void BM_Round2(benchmark::State &state)
{
    const double values[] = {1.015, 268.5 - 26.85, 36.2475, 0.125};
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(Round2(v));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_Round2);

BENCHMARK_MAIN();
