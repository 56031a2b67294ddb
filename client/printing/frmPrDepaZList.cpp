/*
 * A window for a department (or all) and a period, for R_DEPAZLIST settlement lists.
 */
#include "frmPrDepaZList.h"

using namespace Qt::StringLiterals;

frmPrDepaZList::frmPrDepaZList(QWidget *parent)
    : DepaPeriodReport(u"frmPrDepaZList"_s, u"Avdelingsoppgjør - Liste"_s, u"R_DEPAZLIST"_s, parent)
{}
