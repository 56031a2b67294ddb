#include "commands/Dispatcher.h"

#include "commands/AuditLog.h"
#include "commands/CommandTable.h"
#include "commands/LoginGuard.h"
#include "commands/Sessions.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Request.h"
#include "store/Companies.h"
#include "store/Database.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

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
void logRequest(const Request *r,
                const Answer &answer,
                const QElapsedTimer &timer,
                QStringView note = {})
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
    if (!note.isEmpty())
        line += u" (" + note + u')';
    qCInfo(requestLog).noquote() << line;
}

} // namespace

Dispatcher::Dispatcher(ConnectionPool &pool, const CommandTable &commands, LoginGuard *logins)
    : m_pool(pool)
    , m_commands(commands)
    , m_ownLogins(logins ? nullptr : std::make_unique<LoginGuard>())
    , m_logins(logins ? *logins : *m_ownLogins)
    , m_mailbox(std::make_shared<Mailbox>(&m_receiver))
{}

Dispatcher::~Dispatcher()
{
    // Checks still running on the pool find the mailbox closed.
    m_mailbox->close();
}

void Dispatcher::answer(const QString &requestText,
                        const QString &clientAddress,
                        Reply reply,
                        Gone gone)
{
    QElapsedTimer timer;
    timer.start();
    const std::optional<Request> request = parseRequest(requestText);
    if (request && request->kind() == 1)
        answerLogin(*request, clientAddress, timer, std::move(reply), std::move(gone));
    else
        reply(answerNow(request, clientAddress, timer));
}

QString Dispatcher::answer(const QString &requestText)
{
    QElapsedTimer timer;
    timer.start();
    return answerNow(parseRequest(requestText), QString(), timer);
}

QString Dispatcher::answerNow(const std::optional<Request> &request,
                              const QString &clientAddress,
                              const QElapsedTimer &timer)
{
    Answer answer;
    if (!request) {
        answer.setMessage(Texts::unreadable());
        logRequest(nullptr, answer, timer);
        return answer.body();
    }
    const Request &r = *request;
    guarded(r, answer, [&] {
        if (r.kind() == 1) {
            Session session;
            login(r, m_pool, answer, session);
            if (!session.loginRef.isEmpty())
                m_logins.passwords.remember(session.loginRef, r.password);
        } else if (Database *db = m_pool.get(r.companyId)) {
            run(r, clientAddress, *db, answer);
        } else {
            refuseLogin(answer);
        }
    });
    logRequest(&r, answer, timer);
    return answer.body();
}

// The throttle is asked first, so that a refused attempt costs neither a database read nor a
// password check; the check runs on the hashing pool, and the login is started back in this
// thread, whose database connection it uses.
void Dispatcher::answerLogin(const Request &r,
                             const QString &clientAddress,
                             const QElapsedTimer &timer,
                             Reply reply,
                             Gone gone)
{
    const QStringList keys{LoginThrottle::userKey(r.companyId, r.userId),
                           LoginThrottle::addressKey(clientAddress)};
    qint64 holdMs = 0;
    if (!m_logins.throttle.admit(keys, &holdMs)) {
        Answer answer;
        rejectLogin(answer);
        logRequest(&r, answer, timer, u"too many failed logins, no password check");
        QTimer::singleShot(holdMs, &m_receiver, [reply, body = answer.body()] { reply(body); });
        return;
    }
    std::optional<LoginUser> user;
    Answer failure;
    if (!guarded(r, failure, [&] { user = findLoginUser(r, m_pool); })) {
        logRequest(&r, failure, timer);
        reply(failure.body());
        return;
    }
    const QString stored = user ? user->passwordHash : QString();
    const auto checked = [=, this](std::optional<bool> outcome) {
        if (!outcome) {
            // Nobody waits for it; neither a failure nor a success.
            qCInfo(requestLog).noquote() << r.companyId.left(12) << Texts::shown(r.userId)
                                         << "login dropped: the client left before its check";
            return;
        }
        const bool right = *outcome;
        Answer answer;
        Session session;
        guarded(r, answer, [&] {
            completeLogin(r, m_pool, user, right, answer, session);
            auditLogin(r, clientAddress, !session.loginRef.isEmpty());
        });
        if (!right) {
            m_logins.throttle.failed(keys);
        } else if (!session.loginRef.isEmpty()) {
            m_logins.throttle.succeeded(keys);
            m_logins.passwords.remember(session.loginRef, r.password);
        }
        logRequest(&r, answer, timer);
        reply(answer.body());
    };
    m_logins.hashing.verify(r.password, stored, m_mailbox, checked, std::move(gone));
}

// Logins and failed logins that were checked go into the audit log; those the throttle refused
// unchecked do not, so that a flood of them writes nothing.
void Dispatcher::auditLogin(const Request &r, const QString &clientAddress, bool loggedIn)
{
    if (Database *db = m_pool.get(r.companyId)) {
        writeAudit(*db,
                   {r.userId,
                    clientAddress,
                    loggedIn ? QStringLiteral("LOGIN") : QStringLiteral("LOGIN FAILED"),
                    QString()});
    }
}

// Runs work and turns a database failure into the answer's message. False after a failure.
bool Dispatcher::guarded(const Request &r, Answer &answer, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        qWarning().noquote() << "database error for company" << r.companyId << ":" << e.what();
        answer = Answer();
        answer.setMessage(e.ruleBroken() ? Texts::ruleBroken() : Texts::databaseError());
        // Any other failure may have left the connection unusable; the next request reopens it.
        if (!e.ruleBroken())
            m_pool.drop(r.companyId);
        return false;
    }
}

void Dispatcher::run(const Request &r, const QString &clientAddress, Database &db, Answer &answer)
{
    for (int attempt = 1;; ++attempt) {
        try {
            runOnce(r, clientAddress, db, answer);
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
void Dispatcher::runOnce(const Request &r,
                         const QString &clientAddress,
                         Database &db,
                         Answer &answer)
{
    const std::optional<Session> session = checkSession(db, r, m_logins.passwords);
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
    // The audit row is written by the transaction that makes the change, so it is there exactly
    // when the change is; a request refused or undone leaves none.
    std::optional<AuditEntry> audit = auditedRequest(r);
    Database::CommitNote note;
    if (audit) {
        audit->userId = session->userId;
        audit->address = clientAddress;
        note = [&db, entry = *audit] {
            writeAudit(db, entry);
        };
    }
    const CommitNoteScope auditNote(db, std::move(note));
    CommandContext context{r, *session, db, answer};
    command->run(context);
}

} // namespace brxserver
