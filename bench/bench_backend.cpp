// brx-server under load: four clients at once on loopback, each exchange a new connection as
// the client makes it, against the real server on SQLite (record fetches, record saves, new
// orders with and without their send identity) and, in the same run, against a trivial server
// on the same HTTP layer that answers a fixed text without looking at the request. The ratio
// shows what the protocol and the database cost above connection handling. With --postgres
// the real server keeps its data on a private PostgreSQL server instead.
//
//   bench_backend [--postgres] [Google Benchmark's options]
#include "PrivatePostgres.h"
#include "commands/LoginGuard.h"
#include "http/HttpResponse.h"
#include "http/HttpServer.h"
#include "http/ProtocolHandler.h"
#include "startup/Options.h"
#include "startup/Preparation.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <map>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace brxserver;

namespace {

quint16 realPort = 0;
quint16 trivialPort = 0;
std::string loginTail;
const char *databaseName = "SQLite";

// The answer of a record fetch of about the size of a merchandise record.
class FixedAnswer : public RequestHandler
{
public:
    void handle(const QByteArray &, const QHostAddress &, Respond respond, Gone) override
    {
        respond(m_answer);
    }

private:
    QByteArray m_answer = answerBytes(QStringLiteral(
        "<1><5>1¹1¹Margherita¹159¹119¹T¹T¹1¹T¹T¹T¹129¹99¹179¹139¹139¹99¹149¹109¹</5></1>"));
};

// Connect, send, read until the server closes: one exchange of the client.
bool exchange(quint16 port, const std::string &request, std::string *answer)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    for (std::size_t sent = 0; ok && sent < request.size();) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        ok = n > 0;
        sent += std::size_t(std::max<ssize_t>(n, 0));
    }
    answer->clear();
    char buffer[4096];
    for (ssize_t n; ok && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer->append(buffer, std::size_t(n));
    ::close(fd);
    return ok && answer->size() > 6 && answer->compare(answer->size() - 6, 6, "!+!+!+") == 0;
}

std::string get(const std::string &p)
{
    return "GET /brx001.php?p=" + p
           + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Keep -Alive\r\n\r\n";
}

bool logIn()
{
    std::string answer;
    const std::string tail = "<k>1000</k><l>ADM</l><m>ADM</m><o>C</o><p>1.07A</p>";
    if (!exchange(realPort, get("<a><c>1</c>" + tail + "<q></q><r>0</r></a>"), &answer))
        return false;
    // The row: T, name, user number, display text, login reference, level.
    const std::size_t row = answer.find("<2>");
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = row + 3; i < answer.size() && answer.compare(i, 4, "</2>") != 0; ++i) {
        if (answer[i] == '\xB9') {
            fields.push_back(field);
            field.clear();
        } else {
            field += answer[i];
        }
    }
    fields.push_back(field);
    if (fields.size() < 5 || fields[0] != "T")
        return false;
    loginTail = tail + "<q>" + fields[4] + "</q><r>" + fields[2] + "</r></a>";
    return true;
}

void runExchanges(benchmark::State &state, quint16 port, const auto &makeRequest)
{
    std::string answer;
    std::int64_t n = 0;
    for (auto _ : state) {
        if (!exchange(port, makeRequest(n++), &answer) || answer.find("<4>") != std::string::npos) {
            state.SkipWithError(("failed: " + answer.substr(0, 300)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

std::string fetchRequest(const benchmark::State &state, std::int64_t n)
{
    const int key = int((state.thread_index() * 5 + n) % 12) + 1;
    return get("<a><c>6</c><g>MERC</g><h>" + std::to_string(key) + "</h><i></i>" + loginTail);
}

void BM_TrivialServer(benchmark::State &state)
{
    runExchanges(state, trivialPort, [&](std::int64_t n) { return fetchRequest(state, n); });
}

void BM_RecordFetch(benchmark::State &state)
{
    runExchanges(state, realPort, [&](std::int64_t n) { return fetchRequest(state, n); });
}

// Each client changes a remark and the contact telephone of its own customer.
void BM_RecordSave(benchmark::State &state)
{
    const std::string key = std::to_string(state.thread_index() % 4 + 1);
    runExchanges(state, realPort, [&](std::int64_t n) {
        std::string text;
        for (int i = 1; i < 55; ++i) {
            if (i == 14)
                text += "RING+P\xC5+" + std::to_string(n);
            else if (i == 17)
                text += std::to_string(90000000 + n);
            text += '\xB9';
        }
        return get("<a><c>7</c><g>CUST</g><h>" + key + "</h><i>" + text + "</i>" + loginTail);
    });
}

std::string newOrderText()
{
    std::string text;
    for (int i = 1; i < 67; ++i) {
        text += i == 3    ? "F"
                : i == 11 ? "ADM"
                : i == 14 ? "1"
                : i == 36 ? "318"
                : i == 39 ? "49"
                : i == 44 ? "367"
                          : "";
        text += '\xB9';
    }
    return text;
}

// A new order as order entry sends it; the server numbers it and fills its VAT fields.
void BM_NewOrder(benchmark::State &state)
{
    runExchanges(state, realPort, [&](std::int64_t) {
        return get("<a><c>7</c><g>ORDERS</g><h>0</h><i>" + newOrderText() + "</i>" + loginTail);
    });
}

// The same with a send identity of its own each time, as the client sends a new order: the
// server looks the identity up and keeps it beside the order.
void BM_NewOrderWithSendId(benchmark::State &state)
{
    runExchanges(state, realPort, [&](std::int64_t n) {
        char id[64];
        std::snprintf(id,
                      sizeof id,
                      "5f0c2d4e-8a1b-4c3d-%04d-%012lld",
                      state.thread_index(),
                      static_cast<long long>(n));
        return get("<a><c>7</c><e>SENDID\xB9" + std::string(id) + "</e><g>ORDERS</g><h>0</h><i>"
                   + newOrderText() + "</i>" + loginTail);
    });
}

BENCHMARK(BM_TrivialServer)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RecordFetch)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RecordSave)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_NewOrder)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_NewOrderWithSendId)->Threads(4)->UseRealTime()->MinTime(2);

// Prints the usual table, then each load's rate against the targets and the trivial server.
class Summary : public benchmark::ConsoleReporter
{
public:
    // Colours only for a terminal, so that saved output stays readable.
    Summary()
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None)
    {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (!run.error_occurred && it != run.counters.end())
                m_rates[run.run_name.function_name] = it->second;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double trivial = m_rates["BM_TrivialServer"];
        std::printf("\nWith 4 concurrent loopback clients, %s:\n", databaseName);
        std::printf("  trivial fixed-answer server %8.0f exchanges/s\n", trivial);
        line("record fetches", m_rates["BM_RecordFetch"], 3000, trivial);
        line("record saves", m_rates["BM_RecordSave"], 1000, trivial);
        line("new orders", m_rates["BM_NewOrder"], 1000, trivial);
        line("new orders with send identity", m_rates["BM_NewOrderWithSendId"], 1000, trivial);
    }

private:
    static void line(const char *what, double rate, double target, double trivial)
    {
        std::printf("  %-27s %8.0f /s  (target %.0f: %s), %.0f %% of the trivial server\n",
                    what,
                    rate,
                    target,
                    rate >= target ? "met" : "NOT MET",
                    trivial > 0 ? 100 * rate / trivial : 0.0);
    }

    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("brx.request.info=false"));
    QTemporaryDir dir;
    ServerOptions options;
    options.store.dataDir = dir.path();
    options.demo = true;
    QString error;
    // Taken out before Google Benchmark reads the rest.
    const auto postgresFlag = std::find(argv + 1, argv + argc, std::string_view("--postgres"));
    PrivatePostgres postgres;
    if (postgresFlag != argv + argc) {
        std::copy(postgresFlag + 1, argv + argc, postgresFlag);
        --argc;
        const QStringList db = PrivatePostgres::installed() && postgres.start()
                                   ? postgres.newDatabase()
                                   : QStringList();
        const std::optional<PgConnection> pg
            = db.isEmpty() ? std::nullopt : parsePgConnection(db.value(1), &error);
        if (!pg) {
            std::fprintf(stderr, "no PostgreSQL: %s\n", qPrintable(postgres.error() + error));
            return 1;
        }
        options.store.dialect = Dialect::PostgreSQL;
        options.store.pg = *pg;
        databaseName = "PostgreSQL";
    }
    const std::optional<QSet<QString>> companies = prepareCompanies(options, &error);
    if (!companies) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const StoreConfig store = options.store;
    // Shared by the workers, as in the server.
    LoginGuard logins;
    HttpServer real(
        [store, served = *companies, &logins] {
            return std::make_unique<ProtocolHandler>(store, served, logins);
        },
        HttpLimits{},
        options.workers);
    HttpServer trivial(
        [] { return std::make_unique<FixedAnswer>(); }, HttpLimits{}, options.workers);
    if (!real.listen(QHostAddress::LocalHost, 0) || !trivial.listen(QHostAddress::LocalHost, 0))
        return 1;
    realPort = real.port();
    trivialPort = trivial.port();

    // The listeners need this thread's event loop; the clients run beside it.
    int status = 0;
    std::thread clients([&] {
        benchmark::Initialize(&argc, argv);
        if (!logIn()) {
            std::fprintf(stderr, "cannot log in to the server\n");
            status = 1;
        } else {
            Summary summary;
            benchmark::RunSpecifiedBenchmarks(&summary);
        }
        benchmark::Shutdown();
        QMetaObject::invokeMethod(
            &app, [&app] { app.quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    clients.join();
    return status;
}
