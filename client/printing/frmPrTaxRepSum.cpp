/*
 * VAT summary report R_TAXREPSUM; TaxReport supplies its fields and arguments.
 */
#include "frmPrTaxRepSum.h"

using namespace Qt::StringLiterals;

frmPrTaxRepSum::frmPrTaxRepSum(QWidget *parent)
    : TaxReport(
        u"frmPrTaxRepSum"_s, u"Utskrift av MVA rapport - sammendrag"_s, u"R_TAXREPSUM"_s, parent)
{}
