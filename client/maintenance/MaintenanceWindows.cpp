/*
 * Registers the maintenance window and the manual update by name, and gives the server link an
 * update starter that always runs as Automatic.
 */
#include "MaintenanceWindows.h"

#include "ProgUp.h"
#include "frmDBMaint.h"

#include "server/UpdateStart.h"
#include "state/WindowRegistry.h"

void RegisterMaintenanceWindows()
{
    registerWindow(QStringLiteral("frmDBMaint"), openModally<frmDBMaint>);
    registerWindow(QStringLiteral("ProgUp"), StartManualUpdate);
    setProgramUpdateStarter(
        [](const QString &ftpHost) { ProgUp(ftpHost, UpdateStart::Automatic); });
}
