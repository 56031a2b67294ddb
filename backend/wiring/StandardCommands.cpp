#include "wiring/StandardCommands.h"

#include "commands/DispatchCommands.h"
#include "commands/InvoiceCommands.h"
#include "commands/MaintenanceCommands.h"
#include "commands/OrderCommands.h"
#include "commands/OrderEntryCommands.h"
#include "commands/OverviewCommands.h"
#include "commands/RecordCommands.h"
#include "commands/RegisterChecks.h"
#include "commands/RegisterCommands.h"
#include "commands/RegisterLists.h"
#include "commands/SessionCommands.h"
#include "commands/SettingsCommands.h"
#include "reports/AccountReports.h"
#include "reports/BusinessReports.h"
#include "reports/InvoiceReports.h"
#include "reports/LogReports.h"
#include "reports/SettlementReports.h"

namespace brxserver {

const CommandTable &standardCommands()
{
    static const CommandTable table = [] {
        CommandTable t;
        t.add(sessionCommands());
        t.add(settingsCommands());
        t.add(recordCommands());
        t.add(registerListCommands());
        t.add(registerCheckCommands());
        t.add(registerCommands());
        t.add(orderEntryCommands());
        t.add(orderCommands());
        t.add(overviewCommands());
        t.add(dispatchCommands());
        t.add(businessReportCommands());
        t.add(settlementReportCommands());
        t.add(logReportCommands());
        t.add(accountReportCommands());
        t.add(invoiceReportCommands());
        t.add(invoiceCommands());
        t.add(maintenanceCommands());
        return t;
    }();
    return table;
}

} // namespace brxserver
