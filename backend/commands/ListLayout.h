#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brxserver {

// Lays out the rows of a list in the columns of the heading the client shows above it, in a
// fixed-pitch font: a text starts where its caption starts and a number ends where its caption
// ends. No value is ever cut, so that two rows that differ only at the end of a value never look
// alike: a text may run on into the room a right-aligned number after it leaves unused, and a
// value too long even for that pushes the rest of its row to the right, always with a blank
// between two values; the next value that has room again stands in its column. Empty values
// leave their column blank; a line never ends in blanks.
class ListLayout
{
public:
    enum Align { Left, Right };
    struct Column
    {
        QString caption;
        Align align = Left;
    };

    // Every caption must occur in the heading, in this order.
    ListLayout(const QString &heading, const QList<Column> &columns);

    // One value per column.
    QString line(const QStringList &values) const;

private:
    struct Place
    {
        qsizetype start;
        qsizetype end; // one past the caption's last character
        Align align;
    };
    QList<Place> m_places;
};

// "Ja" or "Nei" for a flag "T" or anything else.
QString yesNo(const QString &flag);

} // namespace brxserver
