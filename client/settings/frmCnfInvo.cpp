/*
 * Builds the invoicing window: settings read on first activation, OK pressed by plain F12 only.
 */
#include "frmCnfInvo.h"

using namespace Qt::StringLiterals;

frmCnfInvo::frmCnfInvo(QWidget *parent)
    : SettingsDialog(
        u"frmCnfInvo"_s, u"Fakturering"_s, Load::OnFirstActivation, OkKey::PlainF12, parent)
{
    // With a max of 999 the box takes whole numbers from 0 to 999.
    addNumber(u"Standard kredittid"_s, "tdbnCredDays", u"CRED_DAYS"_s, 999);
    addNumber(u"Fakturagebyr"_s, "tdbnInvoChg", u"INVOCHG"_s, 999);
    addText(u"Info tekst 1"_s, "txtInfo1", u"INVOINFO1"_s);
    addText(u"Info tekst 2"_s, "txtInfo2", u"INVOINFO2"_s);
    addFlag(u"Giro"_s, "chkGiro", u"INVO_GIRO"_s);
    finish();
}
