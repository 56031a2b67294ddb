#pragma once

#include "commands/Sessions.h"

#include <QString>

namespace brxserver {

class Answer;
class CommandTable;
class ConnectionPool;
class Database;
struct Request;

// Turns one request text into its answer body "<1>...</1>": reads the request, logs in or
// checks the login, finds the command, checks its kind and level, and runs it. Every failure
// becomes a message in the answer. Each worker thread has its own dispatcher and connections.
class Dispatcher
{
public:
    explicit Dispatcher(ConnectionPool &pool);
    Dispatcher(ConnectionPool &pool, const CommandTable &commands);

    QString answer(const QString &requestText);

private:
    void run(const Request &request, Database &db, Answer &answer);
    void runOnce(const Request &request, Database &db, Answer &answer);

    ConnectionPool &m_pool;
    const CommandTable &m_commands;
    LoginPasswords m_passwords;
};

} // namespace brxserver
