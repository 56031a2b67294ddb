/*
 * Stores the two ordered choice lists of each merchandise in merc_choice and keeps the MERC flags
 * HASMERCCH1 and HASMERCCH2 in step with them. setChoiceList rewrites one list and then recomputes
 * that merchandise's flags, and refreshAllChoiceFlags recomputes them for every merchandise.
 */
#include "store/ChoiceLists.h"

#include "store/Database.h"

#include <QString>

namespace brxserver {

namespace {

// Sets each flag to 'T' when its list has at least one row and to 'F' otherwise; without a WHERE
// it updates every MERC row.
const QString FlagUpdate = QStringLiteral(
    "UPDATE \"MERC\" SET"
    " \"HASMERCCH1\" = CASE WHEN EXISTS (SELECT 1 FROM merc_choice c"
    "   WHERE c.merckey = \"MERC\".\"NUMKEY\" AND c.listno = 1) THEN 'T' ELSE 'F' END,"
    " \"HASMERCCH2\" = CASE WHEN EXISTS (SELECT 1 FROM merc_choice c"
    "   WHERE c.merckey = \"MERC\".\"NUMKEY\" AND c.listno = 2) THEN 'T' ELSE 'F' END");

} // namespace

QList<Choice> choiceList(Database &db, qint64 mercKey, int list)
{
    Rows rows = db.select(
        QStringLiteral("SELECT c.\"NUMKEY\", c.\"NAME\" FROM merc_choice m"
                       " JOIN \"CHOICE\" c ON c.\"NUMKEY\" = m.choicekey"
                       " WHERE m.merckey = ? AND m.listno = ? ORDER BY m.position, c.\"NUMKEY\""),
        {mercKey, list});
    QList<Choice> choices;
    while (rows.next())
        choices.append({rows.value(0).toLongLong(), rows.value(1).toString()});
    return choices;
}

void setChoiceList(Database &db, qint64 mercKey, int list, const QList<qint64> &choiceKeys)
{
    db.exec(QStringLiteral("DELETE FROM merc_choice WHERE merckey = ? AND listno = ?"),
            {mercKey, list});
    // Positions count only the keys that name a choice: keys 5, 9 (no such choice) and 7 get
    // positions 1 and 2.
    int position = 0;
    for (const qint64 choice : choiceKeys) {
        // A choice deleted meanwhile is simply no longer offered.
        if (!db.select(QStringLiteral("SELECT 1 FROM \"CHOICE\" WHERE \"NUMKEY\" = ?"), {choice})
                 .next())
            continue;
        db.exec(QStringLiteral("INSERT INTO merc_choice (merckey, listno, choicekey, position)"
                               " VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                {mercKey, list, choice, ++position});
    }
    // Runs after the inserts, so that the flags match the list as it now stands.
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
