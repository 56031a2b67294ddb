#pragma once

#include "commands/Command.h"

#include <optional>

namespace brxserver {

class Answer;
class ConnectionPool;
class Database;
struct Request;

// Request kind 1: checks company ID, user ID and password, starts a login and answers the row
// "T", name, user number, display text, login reference, access level, or a rejecting row
// with a message. Fills session for the request log.
void login(const Request &request, ConnectionPool &pool, Answer &answer, Session &session);

// Every other request repeats company, user ID, password, login reference and user number;
// they must name a login that is still live.
std::optional<Session> checkSession(Database &db, const Request &request);

// The name of an access level, as the client's user window shows it.
QString accessLevelName(int level);

} // namespace brxserver
