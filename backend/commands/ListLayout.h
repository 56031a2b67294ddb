#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brxserver {

// Lays out the rows of a list in the columns of the heading the client shows above it, in a
// fixed-pitch font: a text starts where its caption starts, a number ends where its caption
// ends, a text is cut one short of the next column so that a blank always parts two values,
// and the last value runs to the end of the line. Empty values leave their column blank; a line
// never ends in blanks.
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
