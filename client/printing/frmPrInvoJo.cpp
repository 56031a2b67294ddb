/*
 * Invoice journal R_INVOJO; the PeriodReport period carries the label Fakturadato.
 */
#include "frmPrInvoJo.h"

using namespace Qt::StringLiterals;

frmPrInvoJo::frmPrInvoJo(QWidget *parent)
    : PeriodReport(
        u"frmPrInvoJo"_s, u"Utskrift av fakturajournal"_s, u"R_INVOJO"_s, u"Fakturadato"_s, parent)
{}
