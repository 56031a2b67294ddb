/*
 * Ties each of the five settings window names to a function that opens that window modally, so the
 * main menu can open any of them by name.
 */
#include "SettingsWindows.h"

#include "frmCnfComp.h"
#include "frmCnfInvo.h"
#include "frmCnfMisc.h"
#include "frmCnfPrint.h"
#include "frmCnfRem.h"

#include "state/WindowRegistry.h"

void RegisterSettingsWindows()
{
    registerWindow(QStringLiteral("frmCnfComp"), openModally<frmCnfComp>);
    registerWindow(QStringLiteral("frmCnfInvo"), openModally<frmCnfInvo>);
    registerWindow(QStringLiteral("frmCnfRem"), openModally<frmCnfRem>);
    registerWindow(QStringLiteral("frmCnfPrint"), openModally<frmCnfPrint>);
    registerWindow(QStringLiteral("frmCnfMisc"), openModally<frmCnfMisc>);
}
