// The order overview's list ("ORDLIST") against the real brx-server with 200,000 stored orders,
// on SQLite and, when PostgreSQL is installed, on a private PostgreSQL server: one day of all
// departments (about 1,000 orders), one day of one department, a month of one customer, and one
// order number. The orders are written beside the running server, as an operator would, spread
// over 200 days of 1,000 orders each, with five departments, twelve drivers and 2,000 customers.
// Each exchange is a new connection from one client on loopback, so the time is an upper bound
// of what the server takes.
#include "store/Database.h"
#include "store/StoreConfig.h"

#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace brxserver;

namespace {

constexpr int Days = 200;
constexpr int OrdersPerDay = 1000;
constexpr int Departments = 5;
constexpr int Drivers = 12;
constexpr int Customers = 2000;
const QDate FirstDay(2024, 1, 1);

struct Setup
{
    std::unique_ptr<ServerStore> store;
    QStringList arguments;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Login> login;
};

Setup g_sqlite;
Setup g_postgres;

// The orders, written straight into the company's tables in one transaction.
bool fillOrders(const QStringList &arguments, const ServerProcess &server)
{
    StoreConfig config;
    // Without --db the orders go into the SQLite files in the running server's data directory;
    // with it, the text after --db is parsed as the PostgreSQL connection, so both paths reach the
    // store the server was started on.
    const qsizetype db = arguments.indexOf(QStringLiteral("--db"));
    if (db >= 0) {
        QString error;
        const std::optional<PgConnection> pg = parsePgConnection(arguments.value(db + 1), &error);
        if (!pg)
            return false;
        config.dialect = Dialect::PostgreSQL;
        config.pg = *pg;
    } else {
        config.dataDir = server.dataDir();
    }
    QString error;
    const std::unique_ptr<Database> database
        = Database::open(config, QStringLiteral("2000"), &error);
    if (!database) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // A DbError from any insert ends the whole fill: the transaction is left uncommitted and
    // prepare gives up.
    try {
        WriteTransaction transaction(*database);
        // Departments get numbers 1 to 5, drivers 11 to 22 and customers the ids 90000001 to
        // 90002000; the order rows below use exactly these values for DEPAKEY, DRIVNO and CUSTID.
        for (int d = 1; d <= Departments; ++d)
            database->exec(
                QStringLiteral("INSERT INTO \"DEPA\" (\"NUMBER\", \"NAME\") VALUES (?, ?)"),
                {d, QStringLiteral("AVDELING %1").arg(d)});
        for (int d = 1; d <= Drivers; ++d)
            database->exec(QStringLiteral("INSERT INTO \"DRIV\" (\"NUMBER\", \"NAME\", \"ACTIVE\")"
                                          " VALUES (?, ?, 'T')"),
                           {10 + d, QStringLiteral("SJÅFØR %1").arg(d)});
        for (int c = 1; c <= Customers; ++c)
            database->exec(
                QStringLiteral("INSERT INTO \"CUST\" (\"ID\", \"NAME\") VALUES (?, ?)"),
                {QString::number(90000000 + c), QStringLiteral("KUNDE NUMMER %1").arg(c)});
        const QString insert = QStringLiteral(
            "INSERT INTO \"ORDERS\" (\"NUMBER\", \"ORDDATE\", \"ORDTIME\", \"USERKEY\","
            " \"USERID\", \"CUSTKEY\", \"CUSTID\", \"DEL_CUSTNAME\", \"DEL_STREET\","
            " \"DEL_HOUSENO\", \"DEPAKEY\", \"TAKEOUT\", \"TOTAMT\", \"PAYTYPE\", \"CCNO\","
            " \"DRIVKEY\", \"DRIVNO\", \"DRIVTIME\", \"DELTIME\", \"ORD_STATUS\", \"CANCELED\")"
            " VALUES (?, ?, ?, 1, 'BOSS', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Order numbers run on across days from 1 to 200,000, so day d holds numbers d * 1000 + 1
        // to d * 1000 + 1000.
        qint64 number = 0;
        for (int day = 0; day < Days; ++day) {
            const QString date = FirstDay.addDays(day).toString(QStringLiteral("yyyyMMdd"));
            for (int i = 0; i < OrdersPerDay; ++i) {
                ++number;
                // Customers are taken in turn: number 1 gives customer 2, and number 2000 wraps to
                // customer 1.
                const int customer = int(number % Customers) + 1;
                // Spreads a day's orders over twelve hours from 10:00: i = 500 gives 600 + 360 =
                // 960 minutes, 16:00, and i = 999 gives 600 + 719 = 1319, 21:59.
                const int minute = 10 * 60 + i * 12 * 60 / OrdersPerDay;
                const QString time = QStringLiteral("%1:%2:00")
                                         .arg(minute / 60, 2, 10, QLatin1Char('0'))
                                         .arg(minute % 60, 2, 10, QLatin1Char('0'));
                // Every fifth order is a take-out; it has driver 0 and so no DRIVNO, DRIVTIME or
                // DELTIME.
                const bool takeOut = number % 5 == 0;
                const int driver = takeOut ? 0 : int(number % Drivers) + 1;
                // Every day but the last stores status 4; the last day's orders cycle through 0, 1
                // and 2, and the driver and delivery times are filled only from status 1 and 2
                // upwards.
                const int status = day < Days - 1 ? 4 : int(number % 3);
                database->exec(insert,
                               {number,
                                date,
                                time,
                                customer,
                                QString::number(90000000 + customer),
                                QStringLiteral("KUNDE NUMMER %1").arg(customer),
                                QStringLiteral("STORGATA"),
                                QString::number(number % 90 + 1),
                                int(number % Departments) + 1,
                                takeOut ? QStringLiteral("T") : QStringLiteral("F"),
                                199.0 + double(number % 500),
                                int(number % 3) + 1,
                                number % 3 == 1 ? QStringLiteral("4925000000001234") : QString(),
                                driver,
                                driver ? 10 + driver : 0,
                                driver && status >= 1 ? time : QString(),
                                driver && status >= 2 ? time : QString(),
                                status,
                                number % 97 == 0 ? QStringLiteral("T") : QStringLiteral("F")});
            }
        }
        // Sets the order number counter to the last number written, 200,000, so it agrees with the
        // highest stored order.
        database->exec(QStringLiteral("UPDATE counters SET value = ? WHERE name = 'ORDERNO'"),
                       {number});
        transaction.commit();
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

// Creates the store, starts the server on it, writes the orders and logs in; any failure returns
// false, and main then stops with exit code 1 for SQLite or skips the PostgreSQL runs.
bool prepare(Setup &setup, bool onPostgres)
{
    setup.store = std::make_unique<ServerStore>(onPostgres);
    // The store adds its own arguments to the company, administrator and quiet flags, and
    // fillOrders later reads the --db entry from this same list.
    setup.arguments = setup.store->serverArguments({QStringLiteral("--company"),
                                                    QStringLiteral("2000"),
                                                    QStringLiteral("--admin"),
                                                    QStringLiteral("BOSS:pw"),
                                                    QStringLiteral("--quiet")});
    if (!setup.store->ready()) {
        std::fprintf(stderr, "%s\n", qPrintable(setup.store->error()));
        return false;
    }
    setup.server = std::make_unique<ServerProcess>(setup.arguments);
    if (!setup.server->start()) {
        std::fprintf(stderr, "%s\n", qPrintable(setup.server->error()));
        return false;
    }
    if (!fillOrders(setup.arguments, *setup.server))
        return false;
    // The login is made only after the fill, with the administrator given by --admin above.
    setup.login = std::make_unique<Login>("2000", "BOSS", "pw");
    return logIn(*setup.server, *setup.login);
}

// The parameter text of the overview's filter.
QByteArray filter(int fromDay,
                  int toDay,
                  int department,
                  const QByteArray &customer,
                  const QByteArray &orderNumber)
{
    // The fields are joined by this single byte. filter(199, 199, 0, "", "") gives the last day's
    // date twice, then 0, two empty fields, 0, 0 and B.
    const QByteArray sep = "\xB9";
    const auto date = [](int day) {
        return FirstDay.addDays(day).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    };
    return date(fromDay) + sep + date(toDay) + sep + QByteArray::number(department) + sep + customer
           + sep + orderNumber + sep + "0" + sep + "0" + sep + "B";
}

// Sends the ORDLIST request with the login's tail on each iteration. A setup whose server was
// never made is reported as skipped rather than dereferenced.
void runList(benchmark::State &state, const Setup &setup, const QByteArray &parameters)
{
    if (!setup.server) {
        state.SkipWithError("no server");
        return;
    }
    const QByteArray request
        = "<a><c>2</c><d>ORDLIST</d><e>" + parameters + "</e>" + setup.login->tail();
    qsizetype rows = 0;
    for (auto _ : state) {
        const QByteArray body = setup.server->ask(request);
        // Counts the rows of the last answer only; the counter shows that count, not a sum over
        // iterations.
        rows = body.count("<2>");
        // An answer counts as good when it ends with the list's closing tag and end marker and
        // holds no <4>; the first bad answer stops the run and shows its first 300 bytes.
        if (!body.endsWith("</1>!+!+!+") || body.contains("<4>")) {
            state.SkipWithError(QByteArray("failed: " + body.left(300)).constData());
            break;
        }
    }
    state.counters["rows"] = double(rows);
}

void BM_DayOfAllDepartments(benchmark::State &state, Setup *setup)
{
    // The last day, the only one with orders not yet at status 4, with department 0 for all
    // departments, about 1,000 rows.
    runList(state, *setup, filter(Days - 1, Days - 1, 0, "", ""));
}

void BM_DayOfOneDepartment(benchmark::State &state, Setup *setup)
{
    // Day 100 in department 3, which holds the numbers where number % 5 == 2: 200 orders.
    runList(state, *setup, filter(Days / 2, Days / 2, 3, "", ""));
}

void BM_MonthOfOneCustomer(benchmark::State &state, Setup *setup)
{
    // Customer 777's last 30 days: numbers 170,001 to 200,000 with number % 2000 == 776, which
    // makes 15 orders.
    runList(state, *setup, filter(Days - 30, Days - 1, 0, "90000777", ""));
}

void BM_OneOrderNumber(benchmark::State &state, Setup *setup)
{
    runList(state, *setup, filter(Days - 1, Days - 1, 0, "", "123456"));
}

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists before any store or server process is made.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare(g_sqlite, false))
        return 1;
    BENCHMARK_CAPTURE(BM_DayOfAllDepartments, sqlite, &g_sqlite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BM_DayOfOneDepartment, sqlite, &g_sqlite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BM_MonthOfOneCustomer, sqlite, &g_sqlite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BM_OneOrderNumber, sqlite, &g_sqlite)->Unit(benchmark::kMillisecond);
    // The PostgreSQL runs are registered only when both the install check and prepare succeed, so
    // a missing server only prints a line.
    if (PrivatePostgres::installed() && prepare(g_postgres, true)) {
        BENCHMARK_CAPTURE(BM_DayOfAllDepartments, postgres, &g_postgres)
            ->Unit(benchmark::kMillisecond);
        BENCHMARK_CAPTURE(BM_DayOfOneDepartment, postgres, &g_postgres)
            ->Unit(benchmark::kMillisecond);
        BENCHMARK_CAPTURE(BM_MonthOfOneCustomer, postgres, &g_postgres)
            ->Unit(benchmark::kMillisecond);
        BENCHMARK_CAPTURE(BM_OneOrderNumber, postgres, &g_postgres)->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "PostgreSQL not measured\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each server stops before the store that holds its database.
    for (Setup *setup : {&g_postgres, &g_sqlite}) {
        setup->server.reset();
        setup->store.reset();
    }
    return 0;
}
