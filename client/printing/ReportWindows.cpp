/*
 * Lets the main menu open each report window by name. Every window is registered under its class
 * name, with an opener that builds and shows that class modally. The menu can open a report by one
 * of these names only after RegisterReportWindows has registered it.
 */
#include "ReportWindows.h"

#include "frmPrCCSend.h"
#include "frmPrCanLog.h"
#include "frmPrCust.h"
#include "frmPrDepaZList.h"
#include "frmPrDepaZOne.h"
#include "frmPrDriv.h"
#include "frmPrDrivStat.h"
#include "frmPrDrivZList.h"
#include "frmPrDrivZOne.h"
#include "frmPrInvoJo.h"
#include "frmPrInvoS.h"
#include "frmPrKMList.h"
#include "frmPrMerc.h"
#include "frmPrOneRem.h"
#include "frmPrRemList.h"
#include "frmPrSalDep.h"
#include "frmPrSalMerc.h"
#include "frmPrTaxRepDet.h"
#include "frmPrTaxRepSum.h"
#include "frmPrXDiscLog.h"

#include "state/WindowRegistry.h"

// The names registered here are the same as the object names the windows give themselves; for
// example, frmPrCust passes "frmPrCust" to ReportDialog.
void RegisterReportWindows()
{
    // The customer report has one choice: all customers, the companies, or the private ones.
    registerWindow(QStringLiteral("frmPrCust"), openModally<frmPrCust>);
    registerWindow(QStringLiteral("frmPrDriv"), openModally<frmPrDriv>);
    registerWindow(QStringLiteral("frmPrMerc"), openModally<frmPrMerc>);
    registerWindow(QStringLiteral("frmPrSalMerc"), openModally<frmPrSalMerc>);
    registerWindow(QStringLiteral("frmPrSalDep"), openModally<frmPrSalDep>);
    registerWindow(QStringLiteral("frmPrTaxRepDet"), openModally<frmPrTaxRepDet>);
    registerWindow(QStringLiteral("frmPrTaxRepSum"), openModally<frmPrTaxRepSum>);
    registerWindow(QStringLiteral("frmPrDrivZList"), openModally<frmPrDrivZList>);
    registerWindow(QStringLiteral("frmPrDrivZOne"), openModally<frmPrDrivZOne>);
    // Department settlements come two ways: as a list for one department or all over a period, or
    // as a single settlement picked by its number.
    registerWindow(QStringLiteral("frmPrDepaZList"), openModally<frmPrDepaZList>);
    registerWindow(QStringLiteral("frmPrDepaZOne"), openModally<frmPrDepaZOne>);
    registerWindow(QStringLiteral("frmPrKMList"), openModally<frmPrKMList>);
    registerWindow(QStringLiteral("frmPrDrivStat"), openModally<frmPrDrivStat>);
    // The card payments to transfer, over a period only.
    registerWindow(QStringLiteral("frmPrCCSend"), openModally<frmPrCCSend>);
    registerWindow(QStringLiteral("frmPrInvoJo"), openModally<frmPrInvoJo>);
    registerWindow(QStringLiteral("frmPrInvoS"), openModally<frmPrInvoS>);
    registerWindow(QStringLiteral("frmPrRemList"), openModally<frmPrRemList>);
    registerWindow(QStringLiteral("frmPrOneRem"), openModally<frmPrOneRem>);
    registerWindow(QStringLiteral("frmPrXDiscLog"), openModally<frmPrXDiscLog>);
    // The cancelled orders, over a period only.
    registerWindow(QStringLiteral("frmPrCanLog"), openModally<frmPrCanLog>);
}
