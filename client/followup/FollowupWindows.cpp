#include "FollowupWindows.h"

void RegisterFollowupWindows() {}
