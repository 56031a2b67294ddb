#include "RequestReport.h"

#include "server/RecordCalls.h"

Exchange RequestReport(const QString &command, const QString &parameters)
{
    // The preview comes with the renderer; until then the report is only requested.
    return RequestReportExchange(command, parameters);
}
