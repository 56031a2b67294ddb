/*
 * Dialog for the drivers report R_DRIV, with one sort choice (Nr or Navn) that is passed on
 * through indexOf.
 */
#include "frmPrDriv.h"

using namespace Qt::StringLiterals;

frmPrDriv::frmPrDriv(QWidget *parent)
    : ReportDialog(u"frmPrDriv"_s, u"Utskrift av sjåfører"_s, u"R_DRIV"_s, parent)
{
    m_cmbSort = addChoices("cmbSort", u"Sortering"_s, {u"Nr"_s, u"Navn"_s});
    finish();
}

QStringList frmPrDriv::arguments() const
{
    return {indexOf(m_cmbSort)};
}
