// Saved orders survive a crash of the server. Eight order takers save orders with their lines
// as the client sends them (the order, three lines, then its department), each on a thread of
// its own, for some seconds; then the server is killed with SIGKILL in the middle of their
// saves and started again on the same data. Every save the server acknowledged must be there,
// each line with its order, and no order number may be given twice, neither before the crash
// nor after it. Run on SQLite with synchronous=FULL and =NORMAL, and on PostgreSQL; prints the
// saves per second before the crash and what was found after it.
//
//   bench_durability [--seconds S] [--sqlite-only] [--postgres-only]
#include "BenchServer.h"
#include "PrivatePostgres.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int Clients = 8;
constexpr int LinesPerOrder = 3;

// A record text of `count` fields, field 1 first, each followed by "¹"; the fields not given
// are empty.
QByteArray recordText(int count, const QList<std::pair<int, QByteArray>> &values)
{
    QList<QByteArray> fields(count - 1);
    for (const auto &[field, value] : values)
        fields[field - 1] = value;
    QByteArray text;
    for (const QByteArray &f : std::as_const(fields))
        text += f + '\xB9';
    return text;
}

struct Saved
{
    QByteArray order;
    QList<QByteArray> lines;
    bool sent = false; // the department was given too
};

// Saves one order as the client sends it and notes what the server acknowledged; false when
// the server did not answer one of the exchanges.
bool saveOrder(quint16 port, const BenchLogin &login, QList<Saved> &saved)
{
    const auto ask = [&](const QByteArray &request) {
        return askServer(port, request + login.tail(), 10000);
    };
    {
        const QByteArray created
            = ask("<a><c>7</c><g>ORDERS</g><h>0</h><i>"
                  + recordText(67, {{11, "ORD"}, {14, "2"}, {35, "159"}, {44, "208"}}) + "</i>");
        const QByteArray key = answerRows(created).value(0);
        if (key.isEmpty())
            return false;
        saved.append({key, {}, false});
        for (int l = 1; l <= LinesPerOrder; ++l) {
            const QByteArray line = answerRows(ask("<a><c>7</c><g>ORDELIN</g><h>0</h><i>"
                                                   + recordText(13,
                                                                {{1, QByteArray::number(l)},
                                                                 {2, key},
                                                                 {3, "1"},
                                                                 {4, "1"},
                                                                 {5, "S"},
                                                                 {6, "Margherita"},
                                                                 {7, "159"},
                                                                 {8, "1"},
                                                                 {9, "0"},
                                                                 {10, "159"},
                                                                 {11, "T"},
                                                                 {12, "1"}})
                                                   + "</i>"))
                                        .value(0);
            if (line.isEmpty())
                return false;
            saved.back().lines.append(line);
        }
        const QByteArray sent = ask("<a><c>7</c><g>ORDERS</g><h>" + key + "</h><i>"
                                    + recordText(67, {{32, "1"}}) + "</i>");
        if (sent != "<1></1>!+!+!+")
            return false;
        saved.back().sent = true;
    }
    return true;
}

// One order taker: saves orders until told to stop or the server stops answering.
void takeOrders(quint16 port,
                const BenchLogin &login,
                const std::atomic<bool> &stop,
                QList<Saved> &saved)
{
    while (!stop && saveOrder(port, login, saved)) {
    }
}

QByteArray field(quint16 port, const BenchLogin &login, const QByteArray &what)
{
    const QByteArray body
        = askServer(port, "<a><c>5</c><d>GETSTRFLD</d><e>" + what + "</e>" + login.tail());
    const qsizetype start = body.indexOf("<3>"), end = body.indexOf("</3>");
    return start < 0 || end < start ? QByteArray() : body.mid(start + 3, end - start - 3);
}

// The numbers of all orders of the day, from the order list.
QList<QByteArray> numbersOfTheDay(quint16 port, const BenchLogin &login)
{
    QList<QByteArray> numbers;
    const QByteArray list = askServer(port,
                                      "<a><c>2</c><d>ORDLIST</d><e>20240517\xB9"
                                      "20240517\xB9"
                                      "0\xB9\xB9\xB9"
                                      "0\xB9"
                                      "0\xB9</e>"
                                          + login.tail());
    for (const QByteArray &row : answerRows(list))
        numbers.append(row.mid(row.indexOf('\xB9') + 1).trimmed().split(' ').value(0));
    return numbers;
}

bool runOn(const char *store, const QStringList &arguments, int seconds)
{
    BenchServer server(arguments);
    if (!server.start(60000)) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return false;
    }
    BenchLogin login{"1000", "ORD", "ORD"};
    if (!benchLogIn(server.port(), login)) {
        std::fprintf(stderr, "login failed\n");
        return false;
    }
    std::atomic<bool> stop{false};
    std::vector<QList<Saved>> saved(Clients);
    std::vector<std::thread> clients;
    QElapsedTimer timer;
    timer.start();
    for (int c = 0; c < Clients; ++c)
        clients.emplace_back(
            takeOrders, server.port(), std::cref(login), std::cref(stop), std::ref(saved[c]));
    QThread::sleep(seconds);
    server.kill();
    const double elapsed = timer.elapsed() / 1000.0;
    stop = true;
    for (std::thread &t : clients)
        t.join();

    qsizetype orders = 0, lines = 0, sent = 0;
    for (const QList<Saved> &client : saved) {
        for (const Saved &s : client) {
            ++orders;
            lines += s.lines.size();
            sent += s.sent ? 1 : 0;
        }
    }

    if (!server.start(60000)) {
        std::fprintf(stderr, "no restart: %s\n", qPrintable(server.error()));
        return false;
    }
    BenchLogin checker{"1000", "ADM", "ADM"};
    if (!benchLogIn(server.port(), checker)) {
        std::fprintf(stderr, "login after the restart failed\n");
        return false;
    }
    qsizetype missingOrders = 0, missingLines = 0, wrongDepartment = 0;
    QSet<QByteArray> numbers;
    qsizetype repeated = 0;
    for (const QList<Saved> &client : saved) {
        for (const Saved &s : client) {
            const QByteArray number
                = field(server.port(), checker, "ORDERS\xB9NUMBER\xB9" + s.order);
            if (number.isEmpty()) {
                ++missingOrders;
                continue;
            }
            if (numbers.contains(number))
                ++repeated;
            numbers.insert(number);
            for (const QByteArray &line : s.lines) {
                if (field(server.port(), checker, "ORDELIN\xB9ORDEKEY\xB9" + line) != s.order)
                    ++missingLines;
            }
            if (s.sent
                && field(server.port(),
                         checker,
                         "ORDERS\xB9"
                         "DEPAKEY\xB9"
                             + s.order)
                       != "1")
                ++wrongDepartment;
        }
    }
    // Orders saved after the restart get numbers of their own, after those of every order the
    // crash left, acknowledged or not.
    QList<Saved> after;
    for (int i = 0; i < Clients; ++i) {
        if (!saveOrder(server.port(), checker, after)) {
            std::fprintf(stderr, "no save after the restart\n");
            return false;
        }
    }
    const QList<QByteArray> all = numbersOfTheDay(server.port(), checker);
    const QSet<QByteArray> distinct(all.begin(), all.end());
    std::printf("%-22s %8.1f %8lld %8lld %8lld %8lld %8lld %8lld %8lld %8lld\n",
                store,
                sent / elapsed,
                qlonglong(orders),
                qlonglong(sent),
                qlonglong(lines),
                qlonglong(missingOrders),
                qlonglong(missingLines),
                qlonglong(wrongDepartment),
                qlonglong(repeated + (all.size() - distinct.size())),
                qlonglong(all.size()));
    std::fflush(stdout);
    server.stop();
    return missingOrders == 0 && missingLines == 0 && wrongDepartment == 0 && repeated == 0
           && all.size() == distinct.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
    const int seconds = at >= 0 ? args.value(at + 1).toInt() : 5;
    const QStringList common = {QStringLiteral("--demo"),
                                QStringLiteral("--demo-history-days"),
                                QStringLiteral("0"),
                                QStringLiteral("--fixed-time"),
                                QStringLiteral("20240517190000"),
                                QStringLiteral("--quiet")};
    std::printf("%d order takers, each saving an order, %d lines and its department; SIGKILL "
                "after %d s, then a restart\n",
                Clients,
                LinesPerOrder,
                seconds);
    std::printf("%-22s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n",
                "store",
                "sent/s",
                "orders",
                "sent",
                "lines",
                "lost-o",
                "lost-l",
                "lost-dep",
                "repeats",
                "in-db");
    bool ok = true;
    if (!args.contains(QStringLiteral("--postgres-only"))) {
        for (const char *level : {"full", "normal"}) {
            QTemporaryDir data;
            ok = runOn(level == QByteArray("full") ? "SQLite synchronous=FULL"
                                                   : "SQLite synchronous=NORMAL",
                       common
                           + QStringList{QStringLiteral("--data"),
                                         data.path(),
                                         QStringLiteral("--sqlite-synchronous"),
                                         QString::fromLatin1(level)},
                       seconds)
                 && ok;
        }
    }
    if (!args.contains(QStringLiteral("--sqlite-only"))) {
        PrivatePostgres postgres;
        if (!PrivatePostgres::installed() || !postgres.start()) {
            std::fprintf(stderr, "no PostgreSQL: %s\n", qPrintable(postgres.error()));
            return 1;
        }
        QTemporaryDir data;
        ok = runOn("PostgreSQL",
                   common + QStringList{QStringLiteral("--data"), data.path()}
                       + postgres.newDatabase(),
                   seconds)
             && ok;
    }
    std::printf(ok ? "every acknowledged save was there, no number repeated\n"
                   : "SAVES LOST OR NUMBERS REPEATED\n");
    return ok ? 0 : 1;
}
