// The order window writes the recovery file of the order after every change, so writing it must
// stay far below what an operator notices: a 50-line order, serialised, written to a temporary
// file and renamed over the last one, as keep() does it; and the serialising alone.
#include "core/OrderRecovery.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static OrderValue fiftyLineOrder()
{
    OrderValue v;
    v.SendID = NewSendID();
    v.CompanyID = QStringLiteral("3018");
    v.UserID = QStringLiteral("KARI");
    v.CustID = QStringLiteral("22334455");
    v.CustName = QStringLiteral("Kåre Ødegård");
    v.CustDelStreet = QStringLiteral("Storgata");
    v.DelRef = QStringLiteral("Åse");
    v.PayType = 1;
    for (int i = 0; i < 50; ++i) {
        OrderValueLine l;
        l.MercNo = QString::number(100 + i);
        l.Size = QStringLiteral("M");
        l.Name = QStringLiteral("Pizza nr. %1 med skinke og løk").arg(i);
        l.Price = l.DayPrice = 99.9 + i;
        l.NightPrice = 119.9 + i;
        l.Qty = 1 + i % 3;
        l.Sum = l.Price * l.Qty;
        l.HalfTax = i % 2;
        l.Discountable = true;
        l.MGroupKey = 7;
        l.MercKey = 300 + i;
        v.Lines.append(l);
    }
    v.Lines.append(OrderValueLine{});
    return v;
}

static void BM_KeepOrder50Lines(benchmark::State &state)
{
    QTemporaryDir dir;
    OrderRecoveryKeeper keeper(dir.path());
    OrderValue value = fiftyLineOrder();
    const QDateTime savedAt = QDateTime::currentDateTime();
    for (auto _ : state) {
        value.TotAmt += 1; // every write is of a changed order
        if (!keeper.keep(value, savedAt))
            state.SkipWithError("the recovery file could not be written");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeepOrder50Lines)->Unit(benchmark::kMicrosecond);

static void BM_OrderRecoveryBytes50Lines(benchmark::State &state)
{
    const OrderValue value = fiftyLineOrder();
    const QDateTime savedAt = QDateTime::currentDateTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(OrderRecoveryBytes(value, savedAt));
}
BENCHMARK(BM_OrderRecoveryBytes50Lines)->Unit(benchmark::kMicrosecond);

static void BM_ParseOrderRecovery50Lines(benchmark::State &state)
{
    const QByteArray bytes = OrderRecoveryBytes(fiftyLineOrder(), QDateTime::currentDateTime());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ParseOrderRecovery(bytes, QStringLiteral("3018"), QStringLiteral("KARI")));
}
BENCHMARK(BM_ParseOrderRecovery50Lines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
