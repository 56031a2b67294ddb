#include "ServerRequest.h"

#include "AnswerBuffers.h"
#include "RequestText.h"
#include "TransportState.h"
#include "frmSock.h"

#include "app/LocalFiles.h"
#include "common/Modal.h"

bool ServerRequest(int kind,
                   const QString &command,
                   const QString &parameters,
                   const QString &table,
                   double key,
                   const QString &record)
{
    if (gExchangeRunning) {
        WriteLog(QStringLiteral("Request refused while another runs: ") + command + table);
        return false;
    }
    answerBuffers().clear();
    gRequestInFlight = BuildRequestText(kind, command, parameters, table, key, record);

    gExchangeRunning = true;
    {
        frmSock window;
        runModal(window);
    }
    gExchangeRunning = false;
    return true;
}
