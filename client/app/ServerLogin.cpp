#include "ServerLogin.h"

#include "state/GlobalState.h"

#include "core/AnswerBuffers.h"
#include "core/Numbers.h"
#include "server/ServerRequest.h"

bool ServerLogin()
{
    // Only an answer may fill the login state: a refused login must not read the rows of the
    // exchange that was running.
    if (ServerRequest(1, QString(), QString(), QString(), 0, QString()) != Exchange::Answered)
        return false;
    const QStringList &rows = answerRows();
    if (rows.size() != 1)
        return false;
    const QStringList fields = rows.first().split(QChar(0x00B9));
    if (fields.size() < 5) {
        gLoggedIn = false;
        return false;
    }
    gLoggedIn = fields[0] == u"T";
    gUserName = fields[1];
    gUserNo = LeadingNumber(fields[2]);
    gUserInfo = fields[3];
    gLoginRef = fields[4];
    if (fields.size() > 5)
        gAccessLevel = LeadingNumber(fields[5]);
    return true;
}
