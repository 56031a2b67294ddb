#include "FollowupWindows.h"

#include "frmShowOrder.h"

#include "state/WindowRegistry.h"

void RegisterFollowupWindows()
{
    registerWindow(QStringLiteral("frmShowOrder"), openModally<frmShowOrder>);
}
