#pragma once

#include <QList>
#include <QString>

namespace brxserver {

class Database;

// Each merchandise has two lists of choices (list 1 and 2). Its flags HASMERCCH1 and HASMERCCH2
// say whether the list has any choice; the server keeps them in step with the lists.

struct Choice
{
    qint64 key;
    QString name;
};

// The choices of one list of a merchandise, in the order they were saved.
QList<Choice> choiceList(Database &db, qint64 mercKey, int list);
// Replaces the list; keys that name no choice are left out.
void setChoiceList(Database &db, qint64 mercKey, int list, const QList<qint64> &choiceKeys);
void refreshChoiceFlags(Database &db, qint64 mercKey);
// After choices were deleted, which may empty the lists of any merchandise.
void refreshAllChoiceFlags(Database &db);

} // namespace brxserver
