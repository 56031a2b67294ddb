#include "store/ChoiceLists.h"

#include "store/Database.h"

#include <QString>

namespace brxserver {

namespace {

const QString FlagUpdate = QStringLiteral(
    "UPDATE \"MERC\" SET"
    " \"HASMERCCH1\" = CASE WHEN EXISTS (SELECT 1 FROM merc_choice c"
    "   WHERE c.merckey = \"MERC\".\"NUMKEY\" AND c.listno = 1) THEN 'T' ELSE 'F' END,"
    " \"HASMERCCH2\" = CASE WHEN EXISTS (SELECT 1 FROM merc_choice c"
    "   WHERE c.merckey = \"MERC\".\"NUMKEY\" AND c.listno = 2) THEN 'T' ELSE 'F' END");

} // namespace

void setChoiceList(Database &db, qint64 mercKey, int list, const QList<qint64> &choiceKeys)
{
    db.exec(QStringLiteral("DELETE FROM merc_choice WHERE merckey = ? AND listno = ?"),
            {mercKey, list});
    int position = 0;
    for (const qint64 choice : choiceKeys) {
        db.exec(QStringLiteral("INSERT INTO merc_choice (merckey, listno, choicekey, position)"
                               " VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                {mercKey, list, choice, ++position});
    }
    refreshChoiceFlags(db, mercKey);
}

void refreshChoiceFlags(Database &db, qint64 mercKey)
{
    db.exec(FlagUpdate + u" WHERE \"NUMKEY\" = ?", {mercKey});
}

void refreshAllChoiceFlags(Database &db)
{
    db.exec(FlagUpdate);
}

} // namespace brxserver
