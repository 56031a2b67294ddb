/*
 * Registers each of the three invoicing windows under its own class name, paired with openModally
 * made for that class.
 */
#include "InvoicingWindows.h"

#include "frmCreaCred.h"
#include "frmInvoGen.h"
#include "frmRegPay.h"

#include "state/WindowRegistry.h"

void RegisterInvoicingWindows()
{
    registerWindow(QStringLiteral("frmInvoGen"), openModally<frmInvoGen>);
    registerWindow(QStringLiteral("frmCreaCred"), openModally<frmCreaCred>);
    registerWindow(QStringLiteral("frmRegPay"), openModally<frmRegPay>);
}
