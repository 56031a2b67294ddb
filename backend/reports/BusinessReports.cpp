/*
 * Ties each of the ten report handlers declared in the header to the command name the client
 * sends, with request kind 8 and the Extended level, in one static table; businessReportCommands
 * hands that table out as a span.
 */
#include "reports/BusinessReports.h"

namespace brxserver {

namespace {

// Every one of them is refused below the level of its menu entry.
const Command Commands[] = {
    {QLatin1StringView("R_CUST"), kinds({8}), Extended, customerReport},
    {QLatin1StringView("R_DRIV"), kinds({8}), Extended, driverReport},
    {QLatin1StringView("R_MERC"), kinds({8}), Extended, merchandiseReport},
    {QLatin1StringView("R_SALMERC"), kinds({8}), Extended, salesPerMerchandiseReport},
    {QLatin1StringView("R_SALDEP"), kinds({8}), Extended, salesPerDepartmentReport},
    {QLatin1StringView("R_TAXREP"), kinds({8}), Extended, taxReport},
    {QLatin1StringView("R_TAXREPSUM"), kinds({8}), Extended, taxSummaryReport},
    {QLatin1StringView("R_DRIVSTAT"), kinds({8}), Extended, driverStatisticsReport},
    {QLatin1StringView("R_KMLIST"), kinds({8}), Extended, kilometreReport},
    {QLatin1StringView("R_CCSEND"), kinds({8}), Extended, cardTransferReport},
};

} // namespace

std::span<const Command> businessReportCommands()
{
    // The span views the static array, so it stays valid for as long as the program runs.
    return Commands;
}

} // namespace brxserver
