#pragma once

// Registers how the main menu opens the register lists and the department picker, and how order
// taking opens the customer window and the street selector: each modally, by its window name,
// with the hand-over values of the register state.
void RegisterRegisterWindows();
