/*
 * Kilometre list dialog R_KMLIST: a driver list that starts at ListStart::First, then a period;
 * the arguments run driver key, from date, to date.
 */
#include "frmPrKMList.h"

using namespace Qt::StringLiterals;

frmPrKMList::frmPrKMList(QWidget *parent)
    : ReportDialog(u"frmPrKMList"_s, u"Kilometer liste"_s, u"R_KMLIST"_s, parent)
{
    m_cmbDriv = addList("cmbDriv", u"Sjåfør"_s, u"DRIV"_s, ListStart::First);
    addPeriod();
    finish();
}

QStringList frmPrKMList::arguments() const
{
    return {keyOf(m_cmbDriv), dateOf(from()), dateOf(to())};
}
