#include "SettingsWindows.h"

#include "state/WindowRegistry.h"

void RegisterSettingsWindows() {}
