#pragma once

// Registers how the main menu opens the report windows: each modally, by its window name.
void RegisterReportWindows();
