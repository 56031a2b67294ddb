/*
 * Reminder list dialog R_REMLIST: one date box, Forfallsdato t. o. m., whose date is the single
 * argument.
 */
#include "frmPrRemList.h"

using namespace Qt::StringLiterals;

frmPrRemList::frmPrRemList(QWidget *parent)
    : ReportDialog(u"frmPrRemList"_s, u"Utskrift av purreliste"_s, u"R_REMLIST"_s, parent)
{
    m_tdbdDat = addDate("tdbdDat", u"Forfallsdato t. o. m."_s);
    finish();
}

QStringList frmPrRemList::arguments() const
{
    return {dateOf(m_tdbdDat)};
}
