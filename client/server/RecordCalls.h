#pragma once

#include "ServerRequest.h"

#include <QString>

// Record fetch (request kind 6: <g> table, <h> key, empty <i>): record becomes the answer's
// record text, empty when the server sent none (or did not answer: only an answered fetch
// without a record text means that the row does not exist).
Exchange GetRecordText(const QString &table, double key, QString &record);

// Record save (kind 7: <g> table, <h> key, <i> record text). A key of exactly 0 (a new row)
// becomes the numeric value of the answer's row when exactly one row came; any other key, or
// any other answer, leaves it as it was. Without an answer nothing says whether the row was
// saved.
// The parameters travel in <e>; a save normally has none (see Record::Update).
Exchange PutRecordText(const QString &table,
                       double &key,
                       const QString &record,
                       const QString &parameters = QString());

// The report request's exchange (kind 8): the report lines go to the installed report-line sink
// while the answer is cut (see ReportLines.h).
Exchange RequestReportExchange(const QString &command, const QString &parameters);
