#pragma once

#include "reports/ReportMarkup.h"

#include <QString>

namespace brxserver {

// Says in the report that there is nothing to show, so that the preview tells the operator
// instead of showing an empty page. The document starts with its first table, so an empty table
// comes first and the text follows it.
inline void nothingToShow(ReportMarkup &m, const QString &text)
{
    m.format(QString());
    m.header({});
    m.startTable();
    m.endTable();
    m.text(text);
}

} // namespace brxserver
