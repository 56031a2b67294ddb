/*
 * A period-only report window whose R_CANLOG lists the cancelled orders.
 */
#include "frmPrCanLog.h"

using namespace Qt::StringLiterals;

frmPrCanLog::frmPrCanLog(QWidget *parent)
    : PeriodReport(u"frmPrCanLog"_s, u"Annulering logg"_s, u"R_CANLOG"_s, u"Periode"_s, parent)
{}
