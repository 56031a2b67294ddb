#pragma once

#include <QString>

#include <functional>

// Starts the program update from the given update server; the update ends the program. The
// update module installs the real procedure with setProgramUpdateStarter(); tests install a
// recorder. An empty function restores the fallback, which can only end the program.
void StartProgramUpdate(const QString &ftpHost);
void setProgramUpdateStarter(std::function<void(const QString &ftpHost)> starter);
