#pragma once

#include <QDate>
#include <QLatin1StringView>

namespace brxserver {

class Database;

// The company ID of the demo business.
inline constexpr QLatin1StringView DemoCompany{"1000"};

// Fills an empty company database with a small take-away business: three users (ADM, UTV and
// ORD, each with its user ID as password), three departments, drivers, merchandise groups,
// pizzas in two sizes with all price kinds and choice lists, drinks in one size, streets for
// each department, customers (one on account), the settings order entry reads and four weeks
// of settled evenings before `today` (see DemoHistory.h). Leaves a
// database that already has users alone and returns false.
bool createDemoData(Database &db, const QDate &today, int historyDays = 28);

} // namespace brxserver
