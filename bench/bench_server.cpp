// The server link's costs: one small exchange against a raw socket doing the same, cutting and
// listing the largest answer there may be, and the CPU the client burns while it waits.
#include "core/AnswerBuffers.h"
#include "dialogs/ListFilling.h"
#include "server/AnswerCutting.h"
#include "server/ListCalls.h"
#include "server/RequestText.h"
#include "server/ValueCalls.h"

#include "TestServer.h"

#include "state/GlobalState.h"
#include "state/LocalFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

const QByteArray kSmallAnswer = TestServer::page("<3>12.5</3>");

void pointAt(const TestServer &server)
{
    gServerHost = server.address();
    gCompanyID = QStringLiteral("3014");
    gUserID = QStringLiteral("ADM");
    gPassword = QStringLiteral("pw");
}

// The same bytes as GetValue sends, over a plain socket: connect, send, read to the end marker,
// close. The floor the transport is measured against.
void rawExchange(const TestServer &server, const QByteArray &request)
{
    QTcpSocket socket;
    QEventLoop loop;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        if (answer.contains("!+!+!+"))
            loop.quit();
    });
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    loop.exec();
    socket.abort();
}

} // namespace

static void BM_SmallExchange(benchmark::State &state)
{
    QTemporaryDir dir;
    gAppPath = dir.path() + u'/';
    gLogEnabled = state.range(0) != 0;
    TestServer server;
    server.setReply(TestServer::answer(kSmallAnswer));
    pointAt(server);
    for (auto _ : state) {
        GetValue(QStringLiteral("GETSYSDBL"), QStringLiteral("DRIVCHG"));
        benchmark::DoNotOptimize(answerValue1());
    }
    gLogEnabled = false;
    if (answerValue1() != u"12.5")
        state.SkipWithError("wrong answer");
}
BENCHMARK(BM_SmallExchange)
    ->ArgName("log")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

static void BM_RawExchange(benchmark::State &state)
{
    TestServer server;
    server.setReply(TestServer::answer(kSmallAnswer));
    pointAt(server);
    const QByteArray request = HttpRequestBytes(
        BuildRequestText(5, QStringLiteral("GETSYSDBL"), QStringLiteral("DRIVCHG"), {}, 0, {}),
        gServerHost);
    for (auto _ : state)
        rawExchange(server, request);
}
BENCHMARK(BM_RawExchange)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

namespace {

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}

} // namespace

// The two exchanges in turns, each timed on its own, so that a busy machine slows both alike:
// the figure to hold against the target is client_over_raw, the ratio of the medians.
static void BM_ExchangeAgainstRaw(benchmark::State &state)
{
    QTemporaryDir dir;
    gAppPath = dir.path() + u'/';
    gLogEnabled = state.range(0) != 0;
    TestServer server;
    server.setReply(TestServer::answer(kSmallAnswer));
    pointAt(server);
    const QByteArray request = HttpRequestBytes(
        BuildRequestText(5, QStringLiteral("GETSYSDBL"), QStringLiteral("DRIVCHG"), {}, 0, {}),
        gServerHost);
    QList<qint64> raw;
    QList<qint64> client;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        rawExchange(server, request);
        raw << clock.nsecsElapsed();
        clock.start();
        GetValue(QStringLiteral("GETSYSDBL"), QStringLiteral("DRIVCHG"));
        client << clock.nsecsElapsed();
    }
    gLogEnabled = false;
    state.counters["raw_us"] = median(raw) / 1000;
    state.counters["client_us"] = median(client) / 1000;
    state.counters["client_over_raw"] = median(client) / median(raw);
}
BENCHMARK(BM_ExchangeAgainstRaw)
    ->ArgName("log")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// One log entry, of which every exchange writes three ("IntCom start", "After connect", "IN:"):
// the part of an exchange's cost that is the log's.
static void BM_LogEntry(benchmark::State &state)
{
    QTemporaryDir dir;
    gAppPath = dir.path() + u'/';
    gLogEnabled = true;
    const QString entry = QStringLiteral("After connect ");
    for (auto _ : state)
        WriteLog(entry);
    gLogEnabled = false;
}
BENCHMARK(BM_LogEntry)->Unit(benchmark::kMicrosecond);

namespace {

// List rows of about 90 bytes; 32767 of them, some 3 MB, are the most an answer may hold.
QByteArray answerOfRows(int count)
{
    QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<1>";
    for (int i = 1; i <= count; ++i) {
        answer += "<2>" + QByteArray::number(100000 + i) + "\xB9"
                  + QByteArray("OLA NORDMANN        STORGATA 12B         0150 OSLO   ")
                        .leftJustified(80, ' ')
                  + "</2>\r\n";
    }
    return answer + "</1>\r\n!+!+!+";
}

} // namespace

static void BM_CutAnswer(benchmark::State &state)
{
    const QByteArray answer = answerOfRows(int(state.range(0)));
    for (auto _ : state) {
        answerBuffers().clear();
        CutAnswer(answer);
        benchmark::DoNotOptimize(answerRows().size());
    }
    if (answerRows().size() != state.range(0))
        state.SkipWithError("rows lost");
    state.SetBytesProcessed(state.iterations() * answer.size());
    state.SetComplexityN(answer.size());
}
// Linear in the answer's size: the time per byte stays the same from 1024 rows to 32767.
BENCHMARK(BM_CutAnswer)
    ->ArgName("rows")
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(32767)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

static void BM_FillListBox(benchmark::State &state)
{
    answerBuffers().clear();
    CutAnswer(answerOfRows(32767));
    const QStringList rows = answerRows();
    QListWidget list;
    list.resize(600, 400);
    list.show();
    QElapsedTimer clock;
    double adding = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        clock.start();
        AddRowsToList(list, rows);
        adding += double(clock.nsecsElapsed());
        // Let the list lay itself out and paint, as it would on screen.
        QApplication::processEvents();
    }
    if (list.count() != 32767)
        state.SkipWithError("items lost");
    state.counters["adding_ms"]
        = benchmark::Counter(adding / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FillListBox)->Unit(benchmark::kMillisecond);

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

// A server that takes 5 seconds: the client should sleep in its event loop meanwhile.
static void BM_WaitForSlowAnswer(benchmark::State &state)
{
    TestServer server;
    TestServer::Reply reply = TestServer::answer(kSmallAnswer);
    reply.delayMs = 5000;
    server.setReply(reply);
    pointAt(server);
    gLogEnabled = false;
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        GetValue(QStringLiteral("GETSYSDBL"), QStringLiteral("DRIVCHG"));
        cpu += cpuSeconds() - before;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cpu_share_%"]
        = benchmark::Counter(cpu / 5.0 * 100, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WaitForSlowAnswer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
