#pragma once

// Reading a report answer as the client receives it: its mark-up lines, the rows of its tables,
// its standalone texts and the amounts in them. Shared by the server tests of reports.
#include <QByteArrayList>
#include <QRegularExpression>
#include <QTest>

namespace {

// A report's mark-up lines, in order.
using Lines = QByteArrayList;

Lines reportLines(const QByteArray &body)
{
    Lines found;
    for (qsizetype at = body.indexOf("<7>"); at >= 0; at = body.indexOf("<7>", at)) {
        const qsizetype end = body.indexOf("</7>", at);
        found << body.mid(at + 3, end - at - 3);
        at = end;
    }
    return found;
}

// The data rows of the report's tables, each table's rows split into cells at "·".
QList<QList<QByteArrayList>> tablesOf(const Lines &lines)
{
    QList<QList<QByteArrayList>> tables;
    for (const QByteArray &line : lines) {
        if (line == "Z STARTTABLE")
            tables.append(QList<QByteArrayList>());
        else if (line.startsWith("D ") && !tables.isEmpty())
            tables.last().append(line.mid(2).split('\xB7'));
    }
    return tables;
}

// The texts of the standalone lines.
QByteArrayList textsOf(const Lines &lines)
{
    QByteArrayList texts;
    for (const QByteArray &line : lines) {
        if (line.startsWith("X "))
            texts << line.mid(2);
    }
    return texts;
}

// An amount with a decimal comma, in øre: "-20,00" gives -2000.
qint64 cents(const QByteArray &text)
{
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d+),(\\d\\d)$"));
    const QRegularExpressionMatch m = amount.match(QString::fromLatin1(text));
    if (!m.hasMatch()) {
        QTest::qFail(QByteArray("not an amount: " + text).constData(), __FILE__, __LINE__);
        return 0;
    }
    const qint64 value = m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? value : -value;
}

} // namespace
