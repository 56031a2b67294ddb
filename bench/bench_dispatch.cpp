// The shop's commands as brx-server runs them, without the network: a request text through the
// dispatcher to SQLite and back, in the demo company with a busy history. "UNDELIV" of a shop
// with 300 orders waiting among 100,000 settled ones (target: under 50 ms), and a driver
// settlement of 40 orders ("EMPZ", target: under 100 ms), alone and with its receipt.
#include "commands/Dispatcher.h"
#include "startup/Options.h"
#include "startup/Preparation.h"
#include "store/Companies.h"
#include "store/Database.h"
#include "wiring/StandardCommands.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace brxserver;

namespace {

constexpr int SettledOrders = 100000;
constexpr int OpenOrders = 300;
constexpr int SettlementOrders = 40;

Dispatcher *dispatcher = nullptr;
Database *data = nullptr;
QString loginTail;
int ordersMade = 0;

bool logIn()
{
    const QString head = QStringLiteral("<k>1000</k><l>ADM</l><m>ADM</m><o>C</o><p>1.07A</p>");
    const QString answer = dispatcher->answer(u"<a><c>1</c>" + head + u"<q></q><r>0</r></a>");
    const qsizetype start = answer.indexOf(u"<2>");
    const qsizetype end = answer.indexOf(u"</2>");
    if (start < 0 || end < start)
        return false;
    const QStringList fields = answer.mid(start + 3, end - start - 3).split(QChar(0xB9));
    if (fields.size() < 5 || fields[0] != u"T")
        return false;
    loginTail = head + u"<q>" + fields[4] + u"</q><r>" + fields[2] + u"</r></a>";
    return true;
}

QString ask(const QString &request)
{
    return dispatcher->answer(request + loginTail);
}

// Orders of the demo's first shop (key 1): `count` of them in the given status, with driver
// key `driver` and the settlement numbers given.
void addOrders(int count, int status, qint64 department, qint64 driver, qint64 zdriv, qint64 zdepa)
{
    WriteTransaction transaction(*data);
    for (int i = 0; i < count; ++i) {
        ++ordersMade;
        data->exec(
            QStringLiteral(
                "INSERT INTO \"ORDERS\" (\"NUMBER\", \"ORDDATE\", \"ORDTIME\","
                " \"DEPAKEY\", \"ORD_STATUS\", \"DEL_STREET\", \"DEL_HOUSENO\","
                " \"DEL_MAPREF\", \"MERCAMT_H\", \"DRIVCHG\", \"TOTAMT\", \"PAYTYPE\","
                " \"CCNO\", \"TAKEOUT\", \"CANCELED\", \"DRIVKEY\", \"ZDRIV\", \"ZDEPA\","
                " \"TAXPER_F\", \"TAXPER_H\", \"XDISCOUNT\")"
                " VALUES (?, ?, '18:30:00', ?, ?, 'STORGATA', ?, 'B4', 340, 49, 389, ?,"
                " '4925000000001234', 'F', 'F', ?, ?, ?, 25, 15, ?)"),
            QVariantList{
                ordersMade,
                QString(u"2024" + QString::number(1 + ordersMade % 365 / 31).rightJustified(2, u'0')
                        + u"15"),
                department,
                status,
                QString::number(1 + i % 40),
                1 + i % 3,
                driver,
                zdriv,
                zdepa,
                i % 5 == 0 ? 20 : 0});
    }
    transaction.commit();
}

int rowsIn(const QString &answer)
{
    return int(answer.count(u"<2>"));
}

void BM_UndeliveredList(benchmark::State &state)
{
    const QString request = QStringLiteral("<a><c>2</c><d>UNDELIV</d><e>1</e>");
    for (auto _ : state) {
        const QString answer = ask(request);
        if (rowsIn(answer) != OpenOrders) {
            state.SkipWithError(qPrintable(u"unexpected answer: " + answer.left(300)));
            break;
        }
    }
}

// Each round: 40 orders of driver 1 come back, then the driver is settled (and, with
// `receipt`, his settlement receipt composed).
void settle(benchmark::State &state, bool receipt)
{
    for (auto _ : state) {
        state.PauseTiming();
        addOrders(SettlementOrders, 2, 1, 1, 0, 0);
        state.ResumeTiming();
        const QString answer = ask(QStringLiteral("<a><c>5</c><d>EMPZ</d><e>1\u00B91</e>"));
        const qsizetype start = answer.indexOf(u"<3>");
        const QString number = answer.mid(start + 3, answer.indexOf(u"</3>") - start - 3);
        if (start < 0 || number.toInt() <= 0) {
            state.SkipWithError(qPrintable(u"not settled: " + answer.left(300)));
            break;
        }
        if (receipt) {
            const QString lines
                = ask(u"<a><c>4</c><d>PRINTEMPZ</d><e>" + number + u"\u00B9PRINT</e>");
            if (rowsIn(lines) < 2 * SettlementOrders) {
                state.SkipWithError(qPrintable(u"no receipt: " + lines.left(300)));
                break;
            }
        }
    }
}

void BM_DriverSettlement(benchmark::State &state)
{
    settle(state, false);
}

void BM_DriverSettlementWithReceipt(benchmark::State &state)
{
    settle(state, true);
}

BENCHMARK(BM_UndeliveredList)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DriverSettlement)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DriverSettlementWithReceipt)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("brx.request.info=false"));
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ServerOptions options;
    options.store.dataDir = dir.path();
    options.demo = true;
    QString error;
    const std::optional<QSet<QString>> companies = prepareCompanies(options, &error);
    if (!companies) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ConnectionPool pool(options.store, *companies);
    Dispatcher server(pool, standardCommands());
    dispatcher = &server;
    std::unique_ptr<Database> db = Database::open(options.store, QStringLiteral("1000"), &error);
    if (!db || !logIn()) {
        std::fprintf(stderr, "cannot reach the demo company: %s\n", qPrintable(error));
        return 1;
    }
    data = db.get();
    // The history: settled orders of all three shops, then the first shop's open orders.
    for (int shop = 1; shop <= 3; ++shop)
        addOrders(SettledOrders / 3, 4, shop, 1 + shop, 0, 1);
    addOrders(OpenOrders, 0, 1, 0, 0, 0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
