// The sales reports as brx-server composes them, without the network: a month of 200,000 orders
// with three lines each in the demo company, and the month's report per department
// ("R_SALDEP"), per merchandise ("R_SALMERC") and the VAT summary of one shop ("R_TAXREPSUM").
// Target: a month's sales report under 500 ms.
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

constexpr int MonthOrders = 200000;

// This points to the Dispatcher made in main and is set before logIn or any report is run;
// loginTail is filled by logIn and appended to every request.
Dispatcher *dispatcher = nullptr;
QString loginTail;

bool logIn()
{
    const QString head = QStringLiteral("<k>1000</k><l>ADM</l><m>ADM</m><o>C</o><p>1.07A</p>");
    const QString answer = dispatcher->answer(u"<a><c>1</c>" + head + u"<q></q><r>0</r></a>");
    const qsizetype start = answer.indexOf(u"<2>");
    const qsizetype end = answer.indexOf(u"</2>");
    if (start < 0 || end < start)
        return false;
    // The answer's first <2> row is split at the separator byte. It needs at least five fields and
    // "T" first; fields 4 and 2 become the <q> and <r> parts of every later request's tail.
    const QStringList fields = answer.mid(start + 3, end - start - 3).split(QChar(0xB9));
    if (fields.size() < 5 || fields[0] != u"T")
        return false;
    loginTail = head + u"<q>" + fields[4] + u"</q><r>" + fields[2] + u"</r></a>";
    return true;
}

// May 2024 in every shop: pizzas (merchandise 1 to 6, group 1), a drink (20, group 2) and
// dressing (30, group 3) on each order; one in 25 cancelled, one in 10 with an extra discount.
void addMonth(Database &db)
{
    // All 800,000 rows of the month go in one transaction.
    WriteTransaction transaction(db);
    for (int i = 1; i <= MonthOrders; ++i) {
        // Cycles the pizza through merchandise 1 to 6; user, department and pay type each cycle
        // through 1 to 3, and the driver through 1 to 4.
        const int pizza = 1 + i % 6;
        // RETURNING gives the order's generated key, which each of its lines needs as ORDEKEY;
        // key.next() moves to that single row before it is read.
        Rows key = db.select(
            QStringLiteral(
                "INSERT INTO \"ORDERS\" (\"NUMBER\", \"ORDDATE\", \"ORDTIME\", \"USERKEY\","
                " \"DEPAKEY\", \"DRIVKEY\", \"ORD_STATUS\", \"MERCAMT_F\", \"MERCAMT_H\","
                " \"DRIVCHG\", \"ROUNDAMT\", \"TOTAMT\", \"PAYTYPE\", \"TAKEOUT\", \"CANCELED\","
                " \"TAXPER_F\", \"TAXPER_H\", \"XDISCOUNT\") VALUES (?, ?, '18:30:00', ?, ?, ?,"
                " 4, 0, 253, 49, 0, 302, ?, 'F', ?, 25, 15, ?) RETURNING \"NUMKEY\""),
            {i,
             QStringLiteral("202405%1").arg(1 + i % 31, 2, 10, QLatin1Char('0')),
             1 + i % 3,
             1 + i % 3,
             1 + i % 4,
             1 + i % 3,
             i % 25 == 0 ? QStringLiteral("T") : QStringLiteral("F"),
             i % 10 == 0 ? 30 : 0});
        key.next();
        const qint64 order = key.value(0).toLongLong();
        const struct
        {
            int merc;
            const char *id, *size;
            double price;
            int group;
        } lines[] = {{pizza, "", "S", 189, 1}, {7, "20", "", 39, 2}, {11, "30", "", 25, 3}};
        int lineNo = 0;
        for (const auto &l : lines) {
            db.exec(QStringLiteral("INSERT INTO \"ORDELIN\" (\"LINENO\", \"ORDEKEY\", \"MERCKEY\","
                                   " \"MERCID\", \"SIZE\", \"NAME\", \"PRICE\", \"QTY\","
                                   " \"LINETOT\", \"HALFTAX\", \"MGROUPKEY\")"
                                   " VALUES (?, ?, ?, ?, ?, 'x', ?, 1, ?, 'T', ?)"),
                    {++lineNo,
                     order,
                     l.merc,
                     *l.id ? QString::fromLatin1(l.id) : QString::number(pizza),
                     QString::fromLatin1(l.size),
                     l.price,
                     l.price,
                     l.group});
        }
    }
    transaction.commit();
}

void report(benchmark::State &state, const QString &command, const QString &arguments)
{
    const QString request = u"<a><c>8</c><d>" + command + u"</d><e>" + arguments + u"</e>";
    for (auto _ : state) {
        const QString answer = dispatcher->answer(request + loginTail);
        // Any <4> in the answer, or no "<7>D " in it, counts as no report; the run is skipped and
        // stops there.
        if (answer.contains(u"<4>") || !answer.contains(u"<7>D ")) {
            state.SkipWithError(qPrintable(u"no report: " + answer.left(300)));
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
}

void BM_SalesPerDepartmentMonth(benchmark::State &state)
{
    report(state, QStringLiteral("R_SALDEP"), QStringLiteral("20240501\u00B920240531\u00B90"));
}

void BM_SalesPerMerchandiseMonth(benchmark::State &state)
{
    report(state,
           QStringLiteral("R_SALMERC"),
           QStringLiteral("0\u00B90\u00B90\u00B920240501\u00B920240531"));
}

void BM_TaxSummaryMonth(benchmark::State &state)
{
    report(state, QStringLiteral("R_TAXREPSUM"), QStringLiteral("1\u00B920240501\u00B920240531"));
}

// Each report runs for at least 2 seconds.
BENCHMARK(BM_SalesPerDepartmentMonth)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesPerMerchandiseMonth)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_TaxSummaryMonth)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Turns off the info messages of the request category, so no request in the timed loops writes
    // them.
    QLoggingCategory::setFilterRules(QStringLiteral("brx.request.info=false"));
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ServerOptions options;
    options.store.dataDir = dir.path();
    options.demo = true;
    options.demoHistoryDays = 0;
    QString error;
    const std::optional<QSet<QString>> companies = prepareCompanies(options, &error);
    if (!companies) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ConnectionPool pool(options.store, *companies);
    Dispatcher server(pool, standardCommands());
    dispatcher = &server;
    // A second, direct connection to the demo company is opened next to the dispatcher's pool;
    // addMonth writes the month through it.
    std::unique_ptr<Database> db = Database::open(options.store, QStringLiteral("1000"), &error);
    if (!db || !logIn()) {
        std::fprintf(stderr, "cannot reach the demo company: %s\n", qPrintable(error));
        return 1;
    }
    addMonth(*db);
    // A database in use has long since moved its log into the file; a month just written has not.
    db->execDirect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
