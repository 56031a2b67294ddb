/*
 * Holds the one process-wide report line sink, empty until setReportLineSink installs one.
 */
#include "ReportLines.h"

namespace {

ReportLineSink &current()
{
    static ReportLineSink sink;
    return sink;
}

} // namespace

void setReportLineSink(ReportLineSink sink)
{
    current() = std::move(sink);
}

const ReportLineSink &reportLineSink()
{
    return current();
}
