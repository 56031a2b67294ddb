/*
 * Reminder dialog R_REM for a single invoice number; the value of the number box is the report's
 * only argument.
 */
#include "frmPrOneRem.h"

#include "controls/NumberBox.h"

using namespace Qt::StringLiterals;

frmPrOneRem::frmPrOneRem(QWidget *parent)
    : ReportDialog(u"frmPrOneRem"_s, u"Utskrift av Purring"_s, u"R_REM"_s, parent)
{
    m_tdbnInvoNum = addNumber("tdbnInvoNum", u"Fakturanr"_s);
    finish();
}

QStringList frmPrOneRem::arguments() const
{
    return {numberOf(m_tdbnInvoNum)};
}

// Focus goes back to the box as well, so the next invoice number can be typed straight away.
void frmPrOneRem::reportShown()
{
    m_tdbnInvoNum->setValue(0);
    m_tdbnInvoNum->setFocus();
}
