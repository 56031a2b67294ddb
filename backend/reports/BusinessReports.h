#pragma once

#include "commands/Command.h"

#include <span>

namespace brxserver {

// The reports of the registers, the sales, the VAT, the drivers and the card payments, asked
// for with request kind 8: "R_CUST", "R_DRIV", "R_MERC", "R_SALMERC", "R_SALDEP", "R_TAXREP",
// "R_TAXREPSUM", "R_DRIVSTAT", "R_KMLIST" and "R_CCSEND". Each answers with mark-up lines.
std::span<const Command> businessReportCommands();

// The handlers, one file per family.
void customerReport(CommandContext &c);
void driverReport(CommandContext &c);
void merchandiseReport(CommandContext &c);
void salesPerMerchandiseReport(CommandContext &c);
void salesPerDepartmentReport(CommandContext &c);
void taxReport(CommandContext &c);
void taxSummaryReport(CommandContext &c);
void driverStatisticsReport(CommandContext &c);
void kilometreReport(CommandContext &c);
void cardTransferReport(CommandContext &c);

} // namespace brxserver
