#include "OrderWindows.h"

#include "frmCustSrch.h"
#include "frmOrders.h"

#include "state/WindowRegistry.h"

void RegisterOrderWindows()
{
    registerWindow(QStringLiteral("frmCustSrch"), openModally<frmCustSrch>);
    registerWindow(QStringLiteral("frmOrders"), openModally<frmOrders>);
}
