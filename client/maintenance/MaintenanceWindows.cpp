#include "MaintenanceWindows.h"

#include "state/WindowRegistry.h"

void RegisterMaintenanceWindows() {}
