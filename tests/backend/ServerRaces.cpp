/*
 * Sends racing requests to one or two running servers and checks after each round what the
 * database kept. askTogether() gives each client a thread; every thread connects its first socket
 * and waits on a latch until all have connected, so the first requests leave together, while later
 * ones follow one by one on new connections. ServerRaces keeps the servers and an administrator
 * login; each race makes a second user with createUser(), logs it in to the server of its index,
 * runs its rounds and reads levels and fields back through ask(). User IDs come from one counter
 * for the whole test process.
 */
#include "ServerRaces.h"

#include <QTcpSocket>
#include <QTest>

#include <latch>
#include <map>
#include <thread>

namespace {

const QByteArray Sep = "\xB9";
const QByteArray Done = "<1></1>!+!+!+";
const QByteArray NotLoggedIn
    = "<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+";
const QByteArray NoAccess = messageAnswer("Du har ikke tilgang til dette !");
const QByteArray LastAdministrator
    = messageAnswer("Den siste administratoren kan ikke f\xE5 lavere tilgang.");
constexpr int Timeout = 30000;

QByteArray value(const QByteArray &v)
{
    return "<1><3>" + v + "</3></1>!+!+!+";
}

// `count` fields with NUMKEY first: the values after NUMKEY, each followed by the separator.
QByteArray recordText(int count, const std::map<int, QByteArray> &values)
{
    QByteArray text;
    // Starts at 1 and stops before count, so count - 1 values are written and field 0 is not among
    // them: count 3 with {{2, "x"}} gives "¹x¹".
    for (int i = 1; i < count; ++i) {
        const auto it = values.find(i);
        text += (it == values.end() ? QByteArray() : it->second) + Sep;
    }
    return text;
}

QByteArray saveUserLevel(const QByteArray &key, int level)
{
    // ACCESSLEVEL is the 17th value of a USERS record text.
    return "<a><c>7</c><g>USERS</g><h>" + key + "</h><i>"
           + recordText(18, {{17, QByteArray::number(level)}}) + "</i>";
}

// Gives a marked text rather than failing the test, so the comparisons in the races show it among
// the other answers.
QByteArray bodyOf(const QByteArray &response)
{
    const qsizetype headEnd = response.indexOf("\r\n\r\n");
    if (!response.startsWith("HTTP/1.1 200 OK\r\n") || headEnd < 0)
        return "no answer: " + response.left(200);
    return response.mid(headEnd + 4);
}

QByteArray exchange(QTcpSocket &socket, const QByteArray &p)
{
    socket.write(ServerProcess::get(p));
    QByteArray received;
    while (socket.waitForReadyRead(Timeout))
        received += socket.readAll();
    return bodyOf(received + socket.readAll());
}

bool connectTo(QTcpSocket &socket, quint16 port)
{
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(Timeout);
}

// Users made by the races get IDs no other round or race has used in this test run.
QByteArray newUserId()
{
    // Static, so R1, R2, ... run on across every race and round of the process and no ID is made
    // twice.
    static int made = 0;
    return "R" + QByteArray::number(++made);
}

} // namespace

QList<QList<QByteArray>> askTogether(const ServerProcess &server,
                                     const QList<QList<QByteArray>> &clients)
{
    return askTogether(QList<const ServerProcess *>{&server}, clients);
}

QList<QList<QByteArray>> askTogether(const QList<const ServerProcess *> &servers,
                                     const QList<QList<QByteArray>> &clients)
{
    QList<QList<QByteArray>> answers(clients.size());
    // Every thread arrives once, after its first connect whether it worked or not, so no thread
    // waits for one that failed.
    std::latch connected(clients.size());
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        threads.emplace_back([&, i] {
            // With two servers, clients 0, 2, ... ask the first and clients 1, 3, ... the second.
            const ServerProcess &server = *servers[i % servers.size()];
            const QList<QByteArray> &requests = clients[i];
            QList<QByteArray> &out = answers[i];
            {
                QTcpSocket first;
                const bool ok = connectTo(first, server.port());
                // The connection is made before the wait, so after the latch only the write is
                // left and the first requests reach the server together.
                connected.arrive_and_wait();
                out.append(ok ? exchange(first, requests.first())
                              : QByteArray("no answer: not connected"));
            }
            // Each later request waits for the answer before it, goes on a new connection, and is
            // not lined up with the other clients.
            for (qsizetype r = 1; r < requests.size(); ++r) {
                QTcpSocket socket;
                out.append(connectTo(socket, server.port())
                               ? exchange(socket, requests[r])
                               : QByteArray("no answer: not connected"));
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return answers;
}

ServerRaces::ServerRaces(const ServerProcess &server,
                         const Login &admin,
                         const ServerProcess *other)
    : m_server(server)
    , m_other(other)
    , m_admin(admin)
{}

QByteArray ServerRaces::ask(const Login &login, const QByteArray &request) const
{
    return m_server.ask(request + login.tail());
}

QByteArray ServerRaces::createUser(const QByteArray &id, const QByteArray &password, int level)
{
    // Key 0 in <h> saves a new USERS record; fields 1, 2, 8 and 17 get the id, "RACER+" and the
    // id, the password and the level.
    const QByteArray body = ask(
        m_admin,
        "<a><c>7</c><g>USERS</g><h>0</h><i>"
            + recordText(
                18, {{1, id}, {2, "RACER+" + id}, {8, password}, {17, QByteArray::number(level)}})
            + "</i>");
    // A save answers "<1><2>key</2></1>!+!+!+": 6 is the length of "<1><2>" and 14 that of
    // "</2></1>!+!+!+", so what is left is the key.
    if (!body.startsWith("<1><2>") || !body.endsWith("</2></1>!+!+!+"))
        return {};
    return body.mid(6, body.size() - 6 - 14);
}

// The access level the reader sees for that user, or the refusal.
QByteArray ServerRaces::level(const Login &reader, const QByteArray &key) const
{
    return ask(reader,
               "<a><c>5</c><d>GETDBLFLD</d><e>USERS" + Sep + "ACCESSLEVEL" + Sep + key + "</e>");
}

void ServerRaces::demoteEachOther(int rounds, bool themselves)
{
    // Level 2, the level the checks below read as administrator, so both racers start as
    // administrators.
    const QByteArray id = newUserId();
    const QByteArray otherKey = createUser(id, "PW", 2);
    QVERIFY(!otherKey.isEmpty());
    Login other(m_admin.company, id, "PW");
    QVERIFY(logIn(serverOf(1), other));
    Login logins[2] = {m_admin, other};
    const QByteArray keys[2] = {m_admin.userNo, otherKey};

    for (int round = 1; round <= rounds; ++round) {
        const QList<QList<QByteArray>> answers
            = askTogether(racingServers(),
                          {{saveUserLevel(keys[themselves ? 0 : 1], 0) + logins[0].tail()},
                           {saveUserLevel(keys[themselves ? 1 : 0], 0) + logins[1].tail()}});
        const QByteArray a = answers[0][0];
        const QByteArray b = answers[1][0];
        const QByteArray shown = "round " + QByteArray::number(round) + ": " + a + " / " + b;
        // One demotion goes through; the other finds no other administrator left, or finds
        // its sender no longer one.
        QVERIFY2((a == Done) != (b == Done), shown.constData());
        const QByteArray refusal = a == Done ? b : a;
        QVERIFY2(refusal == LastAdministrator || refusal == NoAccess, shown.constData());
        // Whoever is still administrator sees both levels: his own 2 and the other's 0.
        const int survivor = level(logins[0], keys[0]) == value("2") ? 0 : 1;
        QVERIFY2(level(logins[survivor], keys[survivor]) == value("2"),
                 QByteArray(shown + ": no administrator left").constData());
        QCOMPARE(level(logins[survivor], keys[1 - survivor]), value("0"));
        // Back to level 2, so the next round starts again with two administrators.
        QCOMPARE(ask(logins[survivor], saveUserLevel(keys[1 - survivor], 2)), Done);
    }
}

void ServerRaces::deleteEachOther(int rounds)
{
    Login logins[2] = {m_admin, Login(m_admin.company, newUserId(), "PW")};
    // The second login is made before its user exists; the user is then created with the same id
    // at level 2.
    QByteArray keys[2] = {m_admin.userNo, createUser(logins[1].user, "PW", 2)};
    QVERIFY(!keys[1].isEmpty());
    QVERIFY(logIn(serverOf(1), logins[1]));

    for (int round = 1; round <= rounds; ++round) {
        const auto deleteUser = [&](const QByteArray &key) -> QByteArray {
            if (round % 2)
                return "<a><c>5</c><d>DEL_USER</d><e>" + key + "</e>";
            return "<a><c>5</c><d>DELETERECORD</d><e>USERS\xB9" + key + "</e>";
        };
        const QList<QList<QByteArray>> answers = askTogether(
            racingServers(),
            {{deleteUser(keys[1]) + logins[0].tail()}, {deleteUser(keys[0]) + logins[1].tail()}});
        const QByteArray a = answers[0][0];
        const QByteArray b = answers[1][0];
        const QByteArray shown = "round " + QByteArray::number(round) + ": " + a + " / " + b;
        // The first delete ends the other's logins with his user; the second finds its sender
        // gone.
        QVERIFY2((a == Done && b == NotLoggedIn) || (a == NotLoggedIn && b == Done),
                 shown.constData());
        const int survivor = a == Done ? 0 : 1;
        QCOMPARE(level(logins[survivor], keys[survivor]), value("2"));
        QCOMPARE(
            ask(logins[survivor],
                "<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9USERID\xB9" + keys[1 - survivor] + "</e>"),
            value(""));
        // A new administrator takes the deleted one's place.
        m_admin = logins[survivor];
        const int replaced = 1 - survivor;
        logins[replaced] = Login(m_admin.company, newUserId(), "PW");
        keys[replaced] = createUser(logins[replaced].user, "PW", 2);
        QVERIFY(!keys[replaced].isEmpty());
        // The new user logs in to the server of the place he takes, so racer 1 stays on the second
        // server.
        QVERIFY(logIn(serverOf(replaced), logins[replaced]));
    }
}

void ServerRaces::logoutDuringWrite(int rounds, bool setting)
{
    // An extended user writes, so that both a register row and a setting are his to change;
    // the administrator reads what was stored.
    const QByteArray writerId = newUserId();
    QVERIFY(!createUser(writerId, "PW", 1).isEmpty());
    QByteArray choiceKey;
    if (!setting) {
        // A new CHOICE row, its key cut out of the answer as in createUser().
        const QByteArray body = ask(m_admin, "<a><c>7</c><g>CHOICE</g><h>0</h><i>START\xB9</i>");
        QVERIFY2(body.startsWith("<1><2>"), body.constData());
        choiceKey = body.mid(6, body.size() - 6 - 14);
    }
    const QByteArray read
        = setting ? QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>COMP_TEL</e>")
                  : "<a><c>5</c><d>GETSTRFLD</d><e>CHOICE\xB9NAME\xB9" + choiceKey + "</e>";
    // stored is the answer the read must give: the text of the last write that went through.
    QByteArray stored = ask(m_admin, read);

    for (int round = 1; round <= rounds; ++round) {
        // A new login each round, as the previous round's logout ended the one before.
        Login writer(m_admin.company, writerId, "PW");
        QVERIFY(logIn(m_server, writer));
        const QByteArray text = "RUNDE" + QByteArray::number(round);
        const QByteArray write
            = setting ? QByteArray("<a><c>5</c><d>PUTSYSSTR</d><e>COMP_TEL\xB9" + text + "</e>")
                      : QByteArray("<a><c>7</c><g>CHOICE</g><h>" + choiceKey + "</h><i>" + text
                                   + "\xB9</i>");
        // The administrator reads as soon as the logout has answered, that is once it is
        // committed.
        const QList<QList<QByteArray>> answers
            = askTogether(m_server,
                          {{"<a><c>5</c><d>LOGOUT</d>" + writer.tail(), read + m_admin.tail()},
                           {write + writer.tail()}});
        const QByteArray written = answers[1][0];
        const QByteArray afterLogout = answers[0][1];
        const QByteArray shown = "round " + QByteArray::number(round) + ": logout " + answers[0][0]
                                 + ", write " + written + ", then " + afterLogout;
        QVERIFY2(answers[0][0] == Done, shown.constData());
        QVERIFY2(written == Done || written == NotLoggedIn, shown.constData());
        // Not stored when the logout was already committed: the write came after it and must
        // have been refused.
        if (afterLogout != value(text))
            QVERIFY2(written == NotLoggedIn, shown.constData());
        // Only a write that answered Done moves the expected value.
        if (written == Done)
            stored = value(text);
        QCOMPARE(ask(m_admin, read), stored);
        QCOMPARE(ask(writer, "<a><c>5</c><d>GETDBDATSTR</d>"), NotLoggedIn);
    }
}
