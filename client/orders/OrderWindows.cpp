#include "OrderWindows.h"

#include "OrderRecoveryPrompt.h"
#include "frmCustSrch.h"
#include "frmOrders.h"

#include "state/OrderState.h"
#include "state/WindowRegistry.h"

void RegisterOrderWindows()
{
    registerWindow(QStringLiteral("frmCustSrch"), [] {
        // Order taking starts with the orders a killed program left unsent.
        if (SearchPurpose == frmCustSrch::kOrder)
            OfferUnsentOrders();
        openModally<frmCustSrch>();
    });
    registerWindow(QStringLiteral("frmOrders"), [] {
        openModally<frmOrders>();
        ReleaseOrders();
    });
}
