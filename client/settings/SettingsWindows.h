#pragma once

// Registers the system settings windows under their names, for the main menu.
void RegisterSettingsWindows();
