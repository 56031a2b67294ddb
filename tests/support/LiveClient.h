#pragma once

#include "ScriptedSeams.h"

#include <QString>

#include <memory>

class ServerProcess;

// The client as the tests against the real brx-server start it for each case: its process-wide
// state reset, its local files in the folder, no log, pointed at the server, and fresh scripted
// seams with the transport window left to run, as it does against a real server.
std::unique_ptr<TestSeams> startClient(const ServerProcess &server, const QString &folder);

// Logs the client in to the demo company as one of its users, whose password is the user ID,
// leaving the login state as the login window does; whether the server let the user in.
bool logInToDemo(const QString &user);
