/*
 * Dialog for one driver settlement, R_DRIVZONE; OneSettlementReport builds its one number box,
 * tdbnZID, labelled Oppgjør ID.
 */
#include "frmPrDrivZOne.h"

using namespace Qt::StringLiterals;

frmPrDrivZOne::frmPrDrivZOne(QWidget *parent)
    : OneSettlementReport(u"frmPrDrivZOne"_s,
                          u"Et ansattoppgjør"_s,
                          u"R_DRIVZONE"_s,
                          "tdbnZID",
                          u"Oppgjør ID"_s,
                          parent)
{}
