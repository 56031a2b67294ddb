#include "LiveClient.h"

#include "app/ServerLogin.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include "ServerProcess.h"

std::unique_ptr<TestSeams> startClient(const ServerProcess &server, const QString &folder)
{
    ResetState();
    gAppPath = folder + u'/';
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
