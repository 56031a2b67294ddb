/*
 * Detailed VAT report R_TAXREP; TaxReport supplies its fields and arguments.
 */
#include "frmPrTaxRepDet.h"

using namespace Qt::StringLiterals;

frmPrTaxRepDet::frmPrTaxRepDet(QWidget *parent)
    : TaxReport(
        u"frmPrTaxRepDet"_s, u"Utskrift av MVA rapport - detaljert"_s, u"R_TAXREP"_s, parent)
{}
