/*
 * Invoice printing dialog R_INVOICE: a from–to number range whose two ends become the report's two
 * arguments, in that order.
 */
#include "frmPrInvoS.h"

using namespace Qt::StringLiterals;

frmPrInvoS::frmPrInvoS(QWidget *parent)
    : ReportDialog(u"frmPrInvoS"_s, u"Utskrift av fakturaer"_s, u"R_INVOICE"_s, parent)
{
    addNumberRange("tdbnFrom", "tdbnTo", u"Fakturanr"_s);
    finish();
}

QStringList frmPrInvoS::arguments() const
{
    return {numberOf(fromNumber()), numberOf(toNumber())};
}
