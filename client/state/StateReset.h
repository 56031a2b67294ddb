#pragma once

// Puts the whole process-wide state back as the program starts with it: the program's settings,
// the login state and every value the windows hand each other. Tests call it before setting up
// what they need, so that no test sees what the one before left.
void ResetState();
