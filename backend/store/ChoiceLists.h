#pragma once

#include <QList>

namespace brxserver {

class Database;

// Each merchandise has two lists of choices (list 1 and 2). Its flags HASMERCCH1 and HASMERCCH2
// say whether the list has any choice; the server keeps them in step with the lists.

void setChoiceList(Database &db, qint64 mercKey, int list, const QList<qint64> &choiceKeys);
void refreshChoiceFlags(Database &db, qint64 mercKey);
// After choices were deleted, which may empty the lists of any merchandise.
void refreshAllChoiceFlags(Database &db);

} // namespace brxserver
