#pragma once

#include "commands/Sessions.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brxserver {

class Answer;
class CommandTable;
class ConnectionPool;
class Database;
class Mailbox;
struct LoginGuard;
struct Request;

// Turns one request text into its answer body "<1>...</1>": reads the request, logs in or
// checks the login, finds the command, checks its kind and level, and runs it. Every failure
// becomes a message in the answer. Each worker thread has its own dispatcher and connections;
// what they share about logins (throttle, password checks) is in one LoginGuard. A dispatcher
// made without one has its own. The commands it knows come in as a table, so that the server's
// full table (wiring/StandardCommands.h) is chosen above the commands and the reports.
class Dispatcher
{
public:
    using Reply = std::function<void(const QString &body)>;
    // True once nobody waits for the answer any more; read from other threads.
    using Gone = std::shared_ptr<const std::atomic<bool>>;

    Dispatcher(ConnectionPool &pool, const CommandTable &commands, LoginGuard *logins = nullptr);
    ~Dispatcher();

    // Answers through reply, in this thread: at once, or for a login once its password has been
    // checked on the hashing pool (this thread's event loop goes on meanwhile). A login from a
    // user or address with too many failures is refused without a check, and its refusal is
    // held back a while. reply is not called when the dispatcher goes first. A login whose
    // client is gone (gone true) before its turn on the pool comes is not checked at all.
    void
    answer(const QString &requestText, const QString &clientAddress, Reply reply, Gone gone = {});
    // Answers at once; a login's password is checked in this thread and never throttled. For
    // tools and benchmarks.
    QString answer(const QString &requestText);

private:
    QString answerNow(const std::optional<Request> &request,
                      const QString &clientAddress,
                      const QElapsedTimer &timer);
    void answerLogin(const Request &request,
                     const QString &clientAddress,
                     const QElapsedTimer &timer,
                     Reply reply,
                     Gone gone);
    void auditLogin(const Request &request, const QString &clientAddress, bool loggedIn);
    bool guarded(const Request &request, Answer &answer, const std::function<void()> &work);
    void run(const Request &request, const QString &clientAddress, Database &db, Answer &answer);
    void
    runOnce(const Request &request, const QString &clientAddress, Database &db, Answer &answer);

    ConnectionPool &m_pool;
    const CommandTable &m_commands;
    std::unique_ptr<LoginGuard> m_ownLogins;
    LoginGuard &m_logins;
    // Receives the outcomes of password checks and the held refusals in this thread.
    QObject m_receiver;
    std::shared_ptr<Mailbox> m_mailbox;
};

} // namespace brxserver
