#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program update. On Windows the program writes a batch file and an FTP script into its
// folder, starts the batch file and ends: the batch file fetches the update package, checks it,
// keeps the running program as "BRX.000", unpacks the package and starts the program again.
// Elsewhere the program is installed by the system's package manager, and the user is told so.

enum class UpdatePlatform { Windows, Other };
// The user asked for the update, or the server demanded it.
enum class UpdateStart { Manual, Automatic };

// The lines of "brx552.bat" for the program folder (ending with its separator) and the update
// server host.
QStringList UpdateBatchLines(const QString &programFolder, const QString &host);
// The lines of "brx552.tmp", the FTP client's script.
QStringList UpdateScriptLines();

// The update procedure with the update server host. Where it starts the batch file, the program
// ends; otherwise it returns, having told the user why not (or, on a platform without the batch
// file, ended the program when the server demanded the update).
void ProgUp(const QString &host, UpdateStart start, UpdatePlatform platform);
// The same on the platform of this build (or the one a test put in its place).
void ProgUp(const QString &host, UpdateStart start);

// The platform ProgUp works for; tests set Windows to follow the batch file on any machine, and
// nothing to go back to this build's.
void setUpdatePlatform(std::optional<UpdatePlatform> platform);

// The manual start from the main menu and the login window: after a question with No as the
// default, the update server can be changed in frmProgUpdate before the update starts.
void StartManualUpdate();
