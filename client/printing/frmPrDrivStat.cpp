/*
 * Driver statistics dialog R_DRIVSTAT, whose PeriodReport period is labelled Periode.
 */
#include "frmPrDrivStat.h"

using namespace Qt::StringLiterals;

frmPrDrivStat::frmPrDrivStat(QWidget *parent)
    : PeriodReport(
        u"frmPrDrivStat"_s, u"Sjåfør-statistikk"_s, u"R_DRIVSTAT"_s, u"Periode"_s, parent)
{}
