/*
 * Driver settlement list R_DRIVZLIST; DepaPeriodReport supplies every field and argument.
 */
#include "frmPrDrivZList.h"

using namespace Qt::StringLiterals;

frmPrDrivZList::frmPrDrivZList(QWidget *parent)
    : DepaPeriodReport(u"frmPrDrivZList"_s, u"Ansattoppgjør - Liste"_s, u"R_DRIVZLIST"_s, parent)
{}
