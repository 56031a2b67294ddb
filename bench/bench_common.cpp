// The shared helpers that run on every keystroke and every start: the decimal-comma parser and
// the settings lookup.
#include "core/Numbers.h"
#include "state/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_ParseDecimal(benchmark::State &state)
{
    // Four texts of different shapes: spaces around a comma number, a plain integer, a dot with a
    // comma and a trailing suffix, and an empty text.
    const QString texts[] = {
        QStringLiteral(" 12,345 "), QStringLiteral("199"), QStringLiteral("1.234,50kr"), QString()};
    for (auto _ : state) {
        for (const QString &t : texts)
            benchmark::DoNotOptimize(ParseDecimal(t, 2));
    }
    // Items count texts parsed, four per round: 1,000 iterations report 4,000 items.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_ParseDecimal);

// A full table, the key on line 100: the longest lookup there is.
static void BM_GetSettingWorstCase(benchmark::State &state)
{
    // The directory and its file are removed only when this function returns, after the timed
    // loop.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QNS_C.INI"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write settings file");
        return;
    }
    for (int i = 0; i < 100; ++i)
        file.write("key" + QByteArray::number(i) + "=value\r\n");
    // Two differently written lines for the key come after the 100 fillers, and 400 more lines
    // follow them.
    file.write("SERVER = not this\r\nServer=brx.example:8080\r\n");
    for (int i = 0; i < 400; ++i)
        file.write("tail" + QByteArray::number(i) + "=x\r\n");
    // Closing flushes the buffered writes, so the file is complete before LoadSettingsFile reads
    // it.
    file.close();
    // The file is loaded once, outside the loop, so only GetSetting is timed.
    LoadSettingsFile(path);
    const QString key = QStringLiteral("server");
    for (auto _ : state)
        benchmark::DoNotOptimize(GetSetting(key));
}
BENCHMARK(BM_GetSettingWorstCase);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
