#pragma once

#include <QString>

// Receipts composed by the server and printed on a receipt printer or a system printer, chosen
// by the printer name. A receipt that cannot be printed never stops the caller: the operator is
// told which printer and which receipt, the failure is logged, and the receipt can be printed
// again later. The printer name may be rewritten (in/out) the way the route reads it.
// True when the receipt went on its way to the printer.
bool PrintOrder(double orderKey, QString &printer);
bool PrintEmpZ(double settlementKey, QString &printer);
bool PrintDepaZ(double settlementKey, QString &printer);
