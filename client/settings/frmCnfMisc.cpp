/*
 * Builds the order rules window. It reads its settings while it is being made, and F12 with any
 * mix of Shift, Ctrl and Alt presses OK.
 */
#include "frmCnfMisc.h"

using namespace Qt::StringLiterals;

frmCnfMisc::frmCnfMisc(QWidget *parent)
    : SettingsDialog(u"frmCnfMisc"_s, u"Diverse"_s, Load::WhileOpening, OkKey::AnyF12, parent)
{
    addNumber(u"Kjøretillegg dag"_s, "tdbnDrivChg", u"DRIVCHG"_s, 999);
    addNumber(u"Kjøretillegg natt"_s, "tdbnDrivChgNight", u"DRIVCHGNIGHT"_s, 999);
    addNumber(u"Kjøretillegg morgen"_s, "tdbnDrivChgMorning", u"DRIVCHGMORNING"_s, 999);
    addFlag(u"Lav MVA på kjøretillegg"_s, "chkHalfTaxDrivChg", u"HTDRIVCHG"_s);
    addNumber(u"Minimumsordre for levering"_s, "tdbnMinOrdAmt", u"MINORDAMT"_s, 999);
    addFlag(u"Husk ref / tel fra forrige bestilling"_s, "chkRememberRef", u"REMEMBERREF"_s);
    addFlag(u"Godta kort-betaling uten kortnr"_s, "chkNoCardNumOK", u"NOCARDNUMOK"_s);
    addFlag(u"Henting som standard bestillingstype"_s, "chkDefaultPickup", u"DEFAULTPICKUP"_s);
    // Each list writes its index as the hour, from 0 to 23. A stored hour outside that range shows
    // no entry, and if it is saved unchanged it writes -1.
    addHour(u"Nattpriser fra kl."_s, "cmbNightFrom", u"NIGHTPRICEFROM"_s);
    addHour(u"Morgenpriser fra kl."_s, "cmbMorningFrom", u"MORNINGPRICEFROM"_s);
    addHour(u"Dagpriser fra kl."_s, "cmbDayFrom", u"DAYPRICEFROM"_s);
    finish();
}
