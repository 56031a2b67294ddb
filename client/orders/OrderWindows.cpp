#include "OrderWindows.h"

#include "frmCustSrch.h"

#include "state/WindowRegistry.h"

void RegisterOrderWindows()
{
    registerWindow(QStringLiteral("frmCustSrch"), openModally<frmCustSrch>);
}
