#pragma once

// Registers the order-taking windows under their names, for the main menu and the windows that
// open them. The customer search and the order window register here as they are made; until
// then opening them tells the user they are not made yet.
void RegisterOrderWindows();
