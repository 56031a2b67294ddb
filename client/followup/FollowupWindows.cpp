/*
 * Maps each follow-up window's name to a function that builds and runs it modally, so the main
 * menu can open it by name.
 */
#include "FollowupWindows.h"

#include "frmDepaOrde.h"
#include "frmDepaStatus.h"
#include "frmOV.h"
#include "frmShowOrder.h"

#include "state/WindowRegistry.h"

void RegisterFollowupWindows()
{
    registerWindow(QStringLiteral("frmShowOrder"), openModally<frmShowOrder>);
    registerWindow(QStringLiteral("frmOV"), openModally<frmOV>);
    registerWindow(QStringLiteral("frmDepaOrde"), openModally<frmDepaOrde>);
    registerWindow(QStringLiteral("frmDepaStatus"), openModally<frmDepaStatus>);
}
