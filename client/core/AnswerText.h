#pragma once

#include "AnswerBuffers.h"
#include "ReportLines.h"

#include <QString>
#include <QStringList>

// What an answer asks of the client besides the buffers.
struct AnswerOrders
{
    bool hasBody = false;  // the answer held "<1>"
    QString message;       // <4>, to be shown to the user
    double actionCode = 0; // <6>: 1 end the program, 2 update it, else nothing
    QStringList notes;     // what was left out, for the log
};

// Cuts a received answer text into the buffers and hands its report lines to the sink, in
// order; shows nothing and obeys nothing. Line breaks are dropped first; everything up to and
// including the first "<1>" is thrown away (an answer without it stores nothing). Each element
// is read from its first opening tag to the first closing tag after it; <2>, <7> and <8> repeat
// until a tag is missing. Rows and pairs beyond 32767 are left out and noted.
AnswerOrders
CutAnswerText(const QString &received, AnswerBuffers &buffers, const ReportLineSink &sink);
