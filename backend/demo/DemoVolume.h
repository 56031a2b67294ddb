#pragma once

#include <QDate>

namespace brxserver {

class Database;

// What a chain's worth of demo data holds for a number of orders: a tenth as many customers,
// a fiftieth as many street stretches (100,000 and 20,000 for a million orders), eight shops,
// 40 drivers and 500 merchandise, whatever the number of orders.
struct VolumeCounts
{
    qint64 orders = 0;
    qint64 customers = 0;
    qint64 streets = 0;
    int departments = 8;
    int drivers = 40;
    int merchandise = 500;
};
VolumeCounts volumeCounts(qint64 orders);

// Adds a chain's worth of data to the demo company as createDemoData() left it without order
// history: more shops, drivers and merchandise, the streets and customers, and the orders of
// the two years before `today` with their lines, settled evening by evening in every shop. The
// rows go in many to a statement, a day of orders to a transaction, so that a million orders
// take minutes. Made from a fixed seed, so the data is the same every time.
void createDemoVolume(Database &db, const QDate &today, qint64 orders);

} // namespace brxserver
