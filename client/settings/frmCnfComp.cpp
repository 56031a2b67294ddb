/*
 * Builds the company details window: six text settings, read on its first activation, with OK
 * pressed only by plain F12.
 */
#include "frmCnfComp.h"

using namespace Qt::StringLiterals;

frmCnfComp::frmCnfComp(QWidget *parent)
    : SettingsDialog(
        u"frmCnfComp"_s, u"Firmainformasjon"_s, Load::OnFirstActivation, OkKey::PlainF12, parent)
{
    // The rows are read and written in this order, top to bottom.
    addText(u"Adresse"_s, "txtAdr", u"COMP_ADR"_s);
    addText(u"Postadr"_s, "txtPostAdr", u"COMP_POSTADR"_s);
    addText(u"Telefon"_s, "txtTel", u"COMP_TEL"_s);
    addText(u"Telefax"_s, "txtFax", u"COMP_FAX"_s);
    addText(u"Bankkonto"_s, "txtBankAcc", u"COMP_BANKACC"_s);
    addText(u"Foretaksreg"_s, "txtCompReg", u"COMP_REG"_s);
    finish();
}
