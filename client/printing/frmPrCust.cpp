/*
 * A customer report window with one choice of which customers R_CUST lists.
 */
#include "frmPrCust.h"

using namespace Qt::StringLiterals;

frmPrCust::frmPrCust(QWidget *parent)
    : ReportDialog(u"frmPrCust"_s, u"Utskrift av kunder"_s, u"R_CUST"_s, parent)
{
    m_cmbType = addChoices("cmbType", u"Utvalg"_s, {u"Alle"_s, u"Firma"_s, u"Privat"_s});
    finish();
}

QStringList frmPrCust::arguments() const
{
    // The server gets the choice's position in the list, not its text.
    return {indexOf(m_cmbType)};
}
