/*
 * Sales per department dialog R_SALDEP: a department list with All, then a period. The arguments
 * put the two dates before the department key.
 */
#include "frmPrSalDep.h"

using namespace Qt::StringLiterals;

frmPrSalDep::frmPrSalDep(QWidget *parent)
    : ReportDialog(u"frmPrSalDep"_s, u"Utskrift av salg per avdeling"_s, u"R_SALDEP"_s, parent)
{
    m_cmbDepa = addList("cmbDepa", u"Avdeling"_s, u"DEPA"_s, ListStart::All);
    addPeriod();
    finish();
}

QStringList frmPrSalDep::arguments() const
{
    return {dateOf(from()), dateOf(to()), keyOf(m_cmbDepa)};
}
