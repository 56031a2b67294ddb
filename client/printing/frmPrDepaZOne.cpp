/*
 * One department settlement: R_DEPAZONE is asked for only when the number in tdbnZNumber is above
 * 0.
 */
#include "frmPrDepaZOne.h"

using namespace Qt::StringLiterals;

frmPrDepaZOne::frmPrDepaZOne(QWidget *parent)
    : OneSettlementReport(u"frmPrDepaZOne"_s,
                          u"Et avdelingsoppgjør"_s,
                          u"R_DEPAZONE"_s,
                          "tdbnZNumber",
                          u"Oppgjør nr"_s,
                          parent)
{}
