/*
 * Both calls send one request and read the answer rows only when the exchange was answered.
 */
#include "ListCalls.h"

#include "ServerRequest.h"

#include "core/AnswerBuffers.h"
#include "core/Numbers.h"

Exchange
FillPaddedList(const QString &command, QStringList &list, const QString &parameters, int &count)
{
    count = 0;
    const Exchange outcome = ServerRequest(2, command, parameters, QString(), 0, QString());
    if (outcome != Exchange::Answered)
        return outcome;
    for (const QString &row : answerRows()) {
        ++count;
        const qsizetype sep = row.indexOf(kFieldSeparator);
        // A row without exactly one separator is still counted, so its slot in the list is skipped
        // and left as it was.
        if (sep < 0 || row.indexOf(kFieldSeparator, sep + 1) >= 0)
            continue;
        if (list.size() < count)
            list.resize(count);
        // For example, "AB¹Oslo" becomes "AB" padded with eight blanks, followed by "Oslo".
        list[count - 1] = PadRight(row.first(sep), 10) + row.sliced(sep + 1);
    }
    return outcome;
}

Exchange GetRows(const QString &command, QStringList &rows, const QString &parameters, int &count)
{
    const Exchange outcome = ServerRequest(4, command, parameters, QString(), 0, QString());
    if (outcome != Exchange::Answered || answerRows().isEmpty()) {
        // The placeholder stands for both an empty answer and no answer; only the outcome tells
        // them apart.
        rows = QStringList(QString());
        count = 0;
        return outcome;
    }
    rows = answerRows();
    count = int(rows.size());
    return outcome;
}
