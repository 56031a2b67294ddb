#pragma once

#include <QString>

#include <functional>

// Receives the report lines (<7> elements) of an answer in order, while the answer is cut: a
// two-character line code followed by the line's text. The report window installs itself here
// before it requests a report; with no sink installed the lines are dropped.
using ReportLineSink = std::function<void(const QString &line)>;

void setReportLineSink(ReportLineSink sink);
const ReportLineSink &reportLineSink();
