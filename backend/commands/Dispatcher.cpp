#include "commands/Dispatcher.h"

#include "commands/CommandTable.h"
#include "commands/Sessions.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Request.h"
#include "store/Companies.h"
#include "store/Database.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

namespace brxserver {

namespace {

Q_LOGGING_CATEGORY(requestLog, "brx.request")

// Thrown inside a write transaction whose request's login ended or changed after the request
// checked it.
struct LoginChanged
{
};

// A request whose login changes while it waits for the write lock runs again from the login
// check; a login that keeps changing beyond this many runs is taken as gone.
constexpr int MaxRuns = 3;

void refuseLogin(Answer &answer)
{
    answer.setMessage(Texts::notLoggedIn());
    answer.setAction(Answer::ActionEnd);
}

// One line per request: company, user, kind, command or table and key, time taken, and the
// message when there was one. Never the password, the parameters or the record text.
void logRequest(const Request *r, const Answer &answer, const QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QString what;
    if (r) {
        const int kind = r->kind();
        what = r->companyId.left(12) + u' '
               + (r->userId.isEmpty() ? QStringLiteral("-") : Texts::shown(r->userId)) + u' '
               + r->kindText.left(4) + u' '
               + (kind == 1                ? QStringLiteral("login")
                  : kind == 6 || kind == 7 ? Texts::shown(r->table) + u' ' + r->keyText.left(20)
                                           : Texts::shown(r->command));
    } else {
        what = QStringLiteral("unreadable request");
    }
    QString line = what + u' ' + QString::number(ms, 'f', 2) + u" ms";
    if (answer.refused())
        line += u" -- " + answer.message();
    qCInfo(requestLog).noquote() << line;
}

} // namespace

Dispatcher::Dispatcher(ConnectionPool &pool)
    : Dispatcher(pool, CommandTable::standard())
{}

Dispatcher::Dispatcher(ConnectionPool &pool, const CommandTable &commands)
    : m_pool(pool)
    , m_commands(commands)
{}

QString Dispatcher::answer(const QString &requestText)
{
    QElapsedTimer timer;
    timer.start();
    Answer answer;
    const std::optional<Request> request = parseRequest(requestText);
    if (!request) {
        answer.setMessage(Texts::unreadable());
        logRequest(nullptr, answer, timer);
        return answer.body();
    }
    const Request &r = *request;
    Database *db = nullptr;
    try {
        if (r.kind() == 1) {
            Session session;
            login(r, m_pool, answer, session);
        } else if ((db = m_pool.get(r.companyId))) {
            run(r, *db, answer);
        } else {
            refuseLogin(answer);
        }
    } catch (const DbError &e) {
        qWarning().noquote() << "database error for company" << r.companyId << ":" << e.what();
        answer = Answer();
        answer.setMessage(e.ruleBroken() ? Texts::ruleBroken() : Texts::databaseError());
        // Any other failure may have left the connection unusable; the next request reopens it.
        if (!e.ruleBroken())
            m_pool.drop(r.companyId);
    }
    logRequest(&r, answer, timer);
    return answer.body();
}

void Dispatcher::run(const Request &r, Database &db, Answer &answer)
{
    for (int attempt = 1;; ++attempt) {
        try {
            runOnce(r, db, answer);
            return;
        } catch (const LoginChanged &) {
            // What the run wrote is undone; the next run's login check sees the change and
            // refuses, or goes on at the new level.
            answer = Answer();
            if (attempt == MaxRuns) {
                refuseLogin(answer);
                return;
            }
        }
    }
}

// The login is checked before the command, and again inside every write transaction the
// command begins, so that what the command writes is written by a live login.
void Dispatcher::runOnce(const Request &r, Database &db, Answer &answer)
{
    const std::optional<Session> session = checkSession(db, r, m_passwords);
    if (!session) {
        refuseLogin(answer);
        return;
    }
    const WriteCheckScope loginCheck(db, [&db, &session] {
        if (!loginUnchanged(db, *session))
            throw LoginChanged();
    });
    const int kind = r.kind();
    if (kind < 2 || kind > 8) {
        answer.setMessage(Texts::unknownKind(r.kindText));
        return;
    }
    // Record fetch and save carry a table instead of a command word.
    const bool record = kind == 6 || kind == 7;
    if (!record && r.command.isEmpty()) {
        answer.setMessage(Texts::missingCommand());
        return;
    }
    const QString name = record ? QString() : r.command;
    CommandTable::Lookup lookup;
    const Command *command = m_commands.find(name, kind, &lookup);
    if (!command) {
        answer.setMessage(lookup == CommandTable::Lookup::WrongKind ? Texts::wrongKind(name, kind)
                                                                    : Texts::unknownCommand(name));
        return;
    }
    if (session->level < command->level) {
        answer.setMessage(Texts::noAccess());
        return;
    }
    CommandContext context{r, *session, db, answer};
    command->run(context);
}

} // namespace brxserver
