#pragma once

#include <QDate>

namespace brxserver {

class Database;

// The evenings of `days` days (four weeks in the demo) before `today` in every shop of the demo:
// orders taken from four o'clock on, driven out and back by the shop's drivers or fetched by the
// customer, paid in cash, by card, on account or in advance, a few cancelled and a few with an
// extra discount; each evening closed with the drivers' and the shop's settlements. The order and
// settlement counters go on after them. Made from a fixed seed, so the demo is the same every time.
void createDemoHistory(Database &db, const QDate &today, int days);

} // namespace brxserver
