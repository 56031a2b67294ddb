#pragma once

// Everything windows and record classes use to reach the server.
#include "AnswerBuffers.h" // answerRows(), answerValue1(), answerValue2(), GetAnswerPair()
#include "ListCalls.h"     // FillListBox, FillComboBox, FillPaddedList, GetRows
#include "RecordCalls.h"   // GetRecordText, PutRecordText, RequestReportExchange
#include "ServerRequest.h" // ServerRequest
#include "ValueCalls.h"    // GetValue, GetServerDate/Time, Get/Put fields and settings, ...
