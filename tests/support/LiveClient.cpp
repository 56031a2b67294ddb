#include "LiveClient.h"

#include "app/ServerLogin.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include "ServerProcess.h"

#include <QDir>
#include <QTemporaryDir>

std::unique_ptr<TestSeams> startClient(const ServerProcess &server, const QString &folder)
{
    ResetState();
    // The shared temporary folder is shared with the other test programs running at the same
    // time: the client's own files (its recovery files) go in a folder of this program's own.
    static QTemporaryDir own;
    gAppPath = (folder == QDir::tempPath() ? own.path() : folder) + u'/';
    gLogEnabled = false;
    gServerHost = QStringLiteral("127.0.0.1:") + QString::number(server.port());
    auto seams = std::make_unique<TestSeams>();
    seams->modal->letRun(QStringLiteral("frmSock"));
    return seams;
}

bool logInToDemo(const QString &user)
{
    gCompanyID = QStringLiteral("1000");
    gUserID = user;
    gPassword = user;
    return ServerLogin() && gLoggedIn;
}
