/*
 * Builds the print window: two printer names and a line count, read while the window is made.
 */
#include "frmCnfPrint.h"

using namespace Qt::StringLiterals;

frmCnfPrint::frmCnfPrint(QWidget *parent)
    : SettingsDialog(u"frmCnfPrint"_s, u"Utskrift"_s, Load::WhileOpening, OkKey::AnyF12, parent)
{
    // addPrinter, not addText, so backslashes in the name survive the trip to the server.
    addPrinter(u"Printer for bestillingskopier"_s, "txtPrinterCopy", u"PRINTER_COPY"_s);
    addPrinter(u"Printer for oppgjør"_s, "txtPrinterZ", u"PRINTER_Z"_s);
    addNumber(u"Antall linjer på kvitering"_s, "tdbnNumLines", u"NUMLINONRECEIPT"_s, 99);
    finish();
}
