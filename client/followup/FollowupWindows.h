#pragma once

// Registers the follow-up windows under their names, for the main menu: the order overview and
// the department's orders register here as they are made; until then opening them tells the
// user they are not made yet.
void RegisterFollowupWindows();
