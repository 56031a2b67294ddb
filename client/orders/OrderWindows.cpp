#include "OrderWindows.h"

void RegisterOrderWindows() {}
