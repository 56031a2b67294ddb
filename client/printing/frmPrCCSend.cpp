/*
 * A period-only report window that asks R_CCSEND for the card transfers.
 */
#include "frmPrCCSend.h"

using namespace Qt::StringLiterals;

frmPrCCSend::frmPrCCSend(QWidget *parent)
    : PeriodReport(u"frmPrCCSend"_s, u"Kort-overføring"_s, u"R_CCSEND"_s, u"Periode"_s, parent)
{}
