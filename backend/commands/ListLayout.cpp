#include "commands/ListLayout.h"

#include <QtGlobal>

namespace brxserver {

ListLayout::ListLayout(const QString &heading, const QList<Column> &columns)
{
    qsizetype from = 0;
    for (const Column &column : columns) {
        const qsizetype start = heading.indexOf(column.caption, from);
        Q_ASSERT_X(start >= 0, "ListLayout", qPrintable(column.caption));
        from = start + column.caption.size();
        m_places.append({start, from, column.align});
    }
}

QString ListLayout::line(const QStringList &values) const
{
    QString line;
    // Room for the heading's width at once, so that the line is not grown value by value.
    line.reserve(m_places.isEmpty() ? 0 : m_places.last().end + 16);
    const auto padTo = [&line](qsizetype column) {
        // A value pushed right by a long one before it still keeps one blank before it.
        if (line.size() < column)
            line.append(QString(column - line.size(), u' '));
        else if (!line.isEmpty() && !line.endsWith(u' '))
            line.append(u' ');
    };
    for (qsizetype i = 0; i < m_places.size() && i < values.size(); ++i) {
        const Place &place = m_places[i];
        const QString &value = values[i];
        if (value.isEmpty())
            continue;
        padTo(place.align == Left ? place.start : place.end - value.size());
        line += value;
    }
    return line;
}

QString yesNo(const QString &flag)
{
    return flag == u"T" ? QStringLiteral("Ja") : QStringLiteral("Nei");
}

} // namespace brxserver
