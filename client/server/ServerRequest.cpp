#include "ServerRequest.h"

#include "RequestText.h"
#include "TransportState.h"
#include "frmSock.h"

#include "core/AnswerBuffers.h"

#include "common/Modal.h"
#include "state/LocalFiles.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The one transport window, made on first use and dropped when the program quits normally.
frmSock &transportWindow()
{
    static QPointer<frmSock> window;
    if (!window) {
        window = new frmSock;
        QObject::connect(
            qApp, &QCoreApplication::aboutToQuit, window, [] { delete window.data(); });
    }
    return *window;
}

Exchange &lastOutcome()
{
    // Nothing has been answered before the first exchange.
    static Exchange outcome = Exchange::Failed;
    return outcome;
}

} // namespace

KeepProgramOnGiveUp::KeepProgramOnGiveUp()
{
    ++gKeepProgramOnGiveUp;
}

KeepProgramOnGiveUp::~KeepProgramOnGiveUp()
{
    --gKeepProgramOnGiveUp;
}

bool programKeptOnGiveUp()
{
    return gKeepProgramOnGiveUp > 0;
}

Exchange lastExchange()
{
    return lastOutcome();
}

Exchange ServerRequest(int kind,
                       const QString &command,
                       const QString &parameters,
                       const QString &table,
                       double key,
                       const QString &record)
{
    if (gExchangeRunning) {
        WriteLog(QStringLiteral("Request refused while another runs: ") + command + table);
        lastOutcome() = Exchange::Refused;
        return Exchange::Refused;
    }
    answerBuffers().clear();
    gRequestInFlight = BuildRequestText(kind, command, parameters, table, key, record);

    gExchangeRunning = true;
    setAnswerPending(true);
    frmSock &window = transportWindow();
    window.load();
    runModal(window);
    gExchangeRunning = false;
    setAnswerPending(false);
    lastOutcome() = window.answered() ? Exchange::Answered : Exchange::Failed;
    return lastOutcome();
}
