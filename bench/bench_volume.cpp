// The requests of a busy day against a chain's worth of data (brx-server --demo-volume), on
// SQLite and on PostgreSQL: the customer search by the start of a telephone number, a name and
// a street, the street searches, the order window's opening exchanges, the order list of a day
// ("ORDLIST") and a month's sales reports ("R_SALMERC", "R_SALDEP"). Each request is asked over
// a socket of its own as the client asks it, many times; the median and the 99th percentile are
// printed in milliseconds.
//
//   bench_volume [--orders N] [--data DIR] [--db CONNECTION] [--today yyyyMMdd]
//                [--sqlite-only] [--postgres-only]
//
// N orders (default 100,000; the figures in bench/README.md are of 1,000,000) are made when the
// data is new. --data keeps the SQLite data in DIR, so that a second run finds it made; --db
// uses that PostgreSQL database instead of a private server made for the run. The server's clock
// stands at 19:00 of --today (default 17 May 2024), which must be the day the data was made
// for; the order list is of the day a week before, the reports of the month before.
#include "BenchServer.h"
#include "PrivatePostgres.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QDate g_today(2024, 5, 17);

QByteArray day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

struct Timing
{
    double median = 0, p99 = 0;
};

Timing timeIt(int times, const std::function<bool()> &request)
{
    QList<double> ms;
    // A first round fills the server's caches of statements, as a day's first request does.
    request();
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!request())
            return {-1, -1};
        ms.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min<qsizetype>(ms.size() - 1, (ms.size() * 99) / 100)]};
}

class Run
{
public:
    Run(quint16 port, BenchLogin login)
        : m_port(port)
        , m_login(std::move(login))
    {}

    // Whether the server answered, and with something other than a refusal.
    bool ask(const QByteArray &request, qsizetype *rows = nullptr)
    {
        const QByteArray body = askServer(m_port, request + m_login.tail());
        if (rows)
            *rows = answerRows(body).size();
        if (body.isEmpty() || body.contains("<4>")) {
            std::fprintf(
                stderr, "no answer to %s: %s\n", request.constData(), body.left(200).constData());
            return false;
        }
        return true;
    }

    void row(const char *what, int times, const std::function<bool()> &request)
    {
        const Timing t = timeIt(times, request);
        std::printf("  %-44s %9.2f %9.2f\n", what, t.median, t.p99);
        std::fflush(stdout);
    }

    void search(const char *what, const QByteArray &command, const QByteArray &text, int times)
    {
        qsizetype found = 0;
        ask("<a><c>2</c><d>" + command + "</d><e>" + text + "</e>", &found);
        const QByteArray label = QByteArray(what) + " (" + QByteArray::number(found) + " rows)";
        row(label.constData(), times, [&] {
            return ask("<a><c>2</c><d>" + command + "</d><e>" + text + "</e>");
        });
    }

    void all(const QByteArray &customerKey)
    {
        std::printf("  %-44s %9s %9s\n", "request", "median ms", "p99 ms");
        search("CUST telephone start \"4123\"", "CUST", "4123", 200);
        search("CUST telephone \"90007919\"", "CUST", "90007919", 200);
        search("CUST name \"HAUGEN\"", "CUST", "HAUGEN", 200);
        search("CUST name start \"KARI+HAU\"", "CUST", "KARI+HAU", 200);
        search("CUST street \"EIKEBERGGATA+12\"", "CUST", "EIKEBERGGATA+12", 200);
        search("STREET \"EIKEBERG\"", "STREET", "EIKEBERG", 200);
        search("SRCHSTREET \"EIKEBERGGATA+52\"", "SRCHSTREET", "EIKEBERGGATA+52", 200);
        // The first activation of the order window, as the client sends it.
        const QList<QByteArray> opening
            = {"<a><c>5</c><d>C_INITORDER</d>",
               "<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>",
               "<a><c>5</c><d>GETSYSDBL</d><e>REMEMBERREF</e>",
               "<a><c>5</c><d>GETSYSDBL</d><e>NOCARDNUMOK</e>",
               "<a><c>5</c><d>GETSYSDBL</d><e>DEFAULTPICKUP</e>",
               "<a><c>5</c><d>GETSYSDBL</d><e>MINORDAMT</e>",
               "<a><c>3</c><d>DEPA</d>",
               "<a><c>6</c><g>CUST</g><h>" + customerKey + "</h><i></i>"};
        row("order window: C_INITORDER", 200, [&] { return ask(opening[0]); });
        row("order window: GETSYSDBL", 200, [&] { return ask(opening[1]); });
        row("order window: DEPA choices", 200, [&] { return ask(opening[6]); });
        row("order window: CUST record", 200, [&] { return ask(opening[7]); });
        row("order window: all 8 opening exchanges", 100, [&] {
            for (const QByteArray &r : opening) {
                if (!ask(r))
                    return false;
            }
            return true;
        });
        qsizetype listed = 0;
        const QByteArray weekAgo = day(g_today.addDays(-7));
        const QByteArray list = "<a><c>2</c><d>ORDLIST</d><e>" + weekAgo + '\xB9' + weekAgo
                                + "\xB9"
                                  "0\xB9\xB9\xB9"
                                  "0\xB9"
                                  "0\xB9</e>";
        ask(list, &listed);
        const QByteArray label
            = "ORDLIST " + weekAgo + " (" + QByteArray::number(listed) + " orders)";
        row(label.constData(), 50, [&] { return ask(list); });
        const QDate first = QDate(g_today.year(), g_today.month(), 1).addMonths(-1);
        const QByteArray from = day(first), to = day(first.addMonths(1).addDays(-1));
        row(QByteArray("R_SALMERC " + from + "-" + to).constData(), 20, [&] {
            return ask("<a><c>8</c><d>R_SALMERC</d><e>0\xB9"
                       "0\xB9"
                       "0\xB9"
                       + from + '\xB9' + to + "</e>");
        });
        row(QByteArray("R_SALDEP " + from + "-" + to).constData(), 20, [&] {
            return ask("<a><c>8</c><d>R_SALDEP</d><e>" + from + '\xB9' + to
                       + "\xB9"
                         "0</e>");
        });
    }

private:
    quint16 m_port;
    BenchLogin m_login;
};

bool runOn(const char *store, const QStringList &arguments)
{
    std::printf("%s\n", store);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    BenchServer server(arguments);
    // Making a million orders takes minutes on a busy machine.
    if (!server.start(3 * 3600 * 1000)) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return false;
    }
    std::printf("  started (with any data made) in %.1f s\n", timer.elapsed() / 1000.0);
    // The administrator, who may ask for the reports as well.
    BenchLogin login{"1000", "ADM", "ADM"};
    if (!benchLogIn(server.port(), login)) {
        std::fprintf(stderr, "login failed\n");
        return false;
    }
    // KARI OLSEN of the demo, whose window the order takers open most.
    const QList<QByteArray> found = answerRows(
        askServer(server.port(), "<a><c>2</c><d>CUST</d><e>91234567</e>" + login.tail()));
    const QByteArray customer = found.value(0).split('\xB9').value(0);
    if (customer.isEmpty()) {
        std::fprintf(stderr, "the demo customer is missing\n");
        return false;
    }
    Run(server.port(), login).all(customer);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const auto option = [&](const QString &name, const QString &otherwise) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : otherwise;
    };
    const QString orders = option(QStringLiteral("--orders"), QStringLiteral("100000"));
    QTemporaryDir temporary;
    const QString data = option(QStringLiteral("--data"), temporary.path());
    const QString db = option(QStringLiteral("--db"), QString());
    g_today = QDate::fromString(option(QStringLiteral("--today"), QStringLiteral("20240517")),
                                QStringLiteral("yyyyMMdd"));
    if (!g_today.isValid()) {
        std::fprintf(stderr, "--today wants yyyyMMdd\n");
        return 1;
    }
    const QStringList common = {QStringLiteral("--demo-volume"),
                                orders,
                                QStringLiteral("--fixed-time"),
                                g_today.toString(QStringLiteral("yyyyMMdd190000")),
                                QStringLiteral("--quiet")};
    bool ok = true;
    if (!args.contains(QStringLiteral("--postgres-only")))
        ok = runOn("SQLite", common + QStringList{QStringLiteral("--data"), data}) && ok;
    if (args.contains(QStringLiteral("--sqlite-only")))
        return ok ? 0 : 1;
    PrivatePostgres postgres;
    QStringList pg;
    if (!db.isEmpty()) {
        pg = {QStringLiteral("--db"), db};
    } else if (!PrivatePostgres::installed() || !postgres.start()) {
        std::fprintf(stderr, "no PostgreSQL: %s\n", qPrintable(postgres.error()));
        return 1;
    } else {
        pg = postgres.newDatabase();
    }
    ok = runOn("PostgreSQL", common + QStringList{QStringLiteral("--data"), data} + pg) && ok;
    return ok ? 0 : 1;
}
