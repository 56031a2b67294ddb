/*
 * Extra-discount log R_XDISCLOG, whose PeriodReport period is labelled Periode.
 */
#include "frmPrXDiscLog.h"

using namespace Qt::StringLiterals;

frmPrXDiscLog::frmPrXDiscLog(QWidget *parent)
    : PeriodReport(u"frmPrXDiscLog"_s, u"X-Rabatt logg"_s, u"R_XDISCLOG"_s, u"Periode"_s, parent)
{}
