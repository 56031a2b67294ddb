#pragma once

#include "store/StoreConfig.h"

#include <QString>

namespace brxserver {

// Copies the SQLite database of one company to file, consistent as of the moment the copy
// begins, while a running server goes on reading and writing it. The copy appears under its
// name only when it is complete; a file of that name is replaced. Returns an empty text on
// success, else the reason. SIGINT and SIGTERM end the copy and leave no file behind.
QString backupCompany(const StoreConfig &store, const QString &companyId, const QString &file);

} // namespace brxserver
