#include "InvoicingWindows.h"

#include "state/WindowRegistry.h"

void RegisterInvoicingWindows() {}
