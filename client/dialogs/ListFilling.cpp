#include "ListFilling.h"

#include "core/AnswerBuffers.h"
#include "core/Numbers.h"

#include <QComboBox>
#include <QListWidget>

#include <cmath>
#include <limits>

namespace {

// A row of exactly two fields, split into its key and text; false for any other shape.
bool splitPair(const QString &row, int &key, QString &text)
{
    const qsizetype sep = row.indexOf(kFieldSeparator);
    if (sep < 0 || row.indexOf(kFieldSeparator, sep + 1) >= 0)
        return false;
    // Rounded half to even, like every whole-number conversion of the old client; keys beyond
    // 32 bits stop at the nearest end.
    const double value = std::nearbyint(LeadingNumber(row.first(sep)));
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    key = value <= lowest    ? std::numeric_limits<int>::min()
          : value >= highest ? std::numeric_limits<int>::max()
                             : int(value);
    text = row.sliced(sep + 1);
    return true;
}

} // namespace

void AddRowsToList(QListWidget &list, const QStringList &rows)
{
    // Server rows are single lines of text: one height serves them all, and spares the list
    // from measuring each of up to 32767 rows before it can show any.
    list.setUniformItemSizes(true);
    int key = 0;
    QString text;
    for (const QString &row : rows) {
        if (!splitPair(row, key, text))
            continue;
        auto *item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, key);
        list.addItem(item);
    }
}

void AddRowsToCombo(QComboBox &box, const QStringList &rows)
{
    int key = 0;
    QString text;
    for (const QString &row : rows) {
        if (splitPair(row, key, text))
            box.addItem(text, key);
    }
}

Exchange FillListBox(const QString &command, QListWidget &list, const QString &parameters)
{
    const Exchange outcome = ServerRequest(2, command, parameters, QString(), 0, QString());
    if (outcome == Exchange::Answered)
        AddRowsToList(list, answerRows());
    return outcome;
}

Exchange FillComboBox(const QString &command, QComboBox &box, const QString &parameters)
{
    const Exchange outcome = ServerRequest(3, command, parameters, QString(), 0, QString());
    if (outcome == Exchange::Answered)
        AddRowsToCombo(box, answerRows());
    return outcome;
}
