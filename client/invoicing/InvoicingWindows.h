#pragma once

// Registers the invoicing windows under their names, for the main menu.
void RegisterInvoicingWindows();
