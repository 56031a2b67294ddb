#include "RequestReport.h"

#include "core/ReportLines.h"
#include "printing/ReportRenderer.h"
#include "printing/frmQP.h"
#include "server/RecordCalls.h"

Exchange RequestReport(const QString &command, const QString &parameters)
{
    frmQP window;
    StartReport(window);

    // Every report line of the answer goes to the renderer while the answer is cut; the sink is
    // put back whatever the exchange's outcome.
    const ReportLineSink previous = reportLineSink();
    setReportLineSink([](const QString &line) { ReportLine(line); });
    const Exchange outcome = RequestReportExchange(command, parameters);
    setReportLineSink(previous);

    // Without a whole answer there is no report: nothing is shown.
    if (outcome == Exchange::Answered)
        FinishReport();
    return outcome;
}
