#pragma once

// Registers the clean-up windows and the manual program update under their names, and installs
// the update procedure that the server link starts.
void RegisterMaintenanceWindows();
