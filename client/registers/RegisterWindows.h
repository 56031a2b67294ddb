#pragma once

// Registers how the main menu opens the register lists and the department picker: each modally,
// by its window name.
void RegisterRegisterWindows();
