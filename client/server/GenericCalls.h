#pragma once

// Everything windows and record classes use to reach the server.
//
// Every call makes one exchange and tells how it ended (Exchange, in ServerRequest.h): Answered,
// Refused (another exchange was running; nothing was sent) or Failed (error page, no answer, or
// no connection and the user gave up; the transport has told the user). Calls that return
// nothing else return the outcome; calls that return a value (GetStrField, GetSysStr, ...) give
// an empty text or 0 without an answer, and lastExchange() tells the outcome of the last call.
// Only an answered exchange says anything about the server's data: an empty list, value or
// record after a refused or failed exchange must never be taken for "none", "free" or "not
// found", and nothing is saved or refused because of it.
#include "ListCalls.h"     // FillPaddedList, GetRows (list controls: dialogs/ListFilling.h)
#include "RecordCalls.h"   // GetRecordText, PutRecordText, RequestReportExchange
#include "ServerRequest.h" // ServerRequest, Exchange, lastExchange()
#include "ValueCalls.h"    // GetValue, GetServerDate/Time, Get/Put fields and settings, ...

#include "core/AnswerBuffers.h" // answerRows(), answerValue1(), answerValue2(), GetAnswerPair()
