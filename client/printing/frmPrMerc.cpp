/*
 * Merchandise printing dialog R_MERC: a sort choice (Navn or Kode) and a group list that offers
 * ListStart::All. The arguments follow that order, sort first and group second.
 */
#include "frmPrMerc.h"

using namespace Qt::StringLiterals;

frmPrMerc::frmPrMerc(QWidget *parent)
    : ReportDialog(u"frmPrMerc"_s, u"Utskrift av varer"_s, u"R_MERC"_s, parent)
{
    m_cmbSort = addChoices("cmbSort", u"Sortering"_s, {u"Navn"_s, u"Kode"_s});
    m_cmbMGroup = addList("cmbMGroup", u"Varegruppe"_s, u"MGROUP"_s, ListStart::All);
    finish();
}

QStringList frmPrMerc::arguments() const
{
    return {indexOf(m_cmbSort), keyOf(m_cmbMGroup)};
}
