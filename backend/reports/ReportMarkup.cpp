/*
 * Turns report calls into coded mark-up lines on an Answer and formats the texts that go into
 * them. Every writer method ends in line(), which adds one line of the form "code text" to the
 * answer and counts it. Cell, header, title, info and text contents are cleaned by
 * ReportText::cell() first. table() and headingTable() write their lines in the order a table
 * needs: format, header, STARTTABLE, rows, ENDTABLE. The ReportText functions turn amounts,
 * quantities, stored dates, card numbers and periods into the texts the reports show.
 */
#include "reports/ReportMarkup.h"

#include "protocol/Answer.h"
#include "protocol/Numbers.h"

#include <QDate>

#include <cmath>

namespace brxserver {

ReportMarkup::ReportMarkup(Answer &answer)
    : m_answer(answer)
{}

void ReportMarkup::line(QChar code, const QString &text)
{
    // The line count that lineCount() returns rises by one for each line written, including the
    // setting lines.
    m_answer.addReportLine(code + u' ' + text);
    ++m_lines;
}

void ReportMarkup::title(const QString &text)
{
    line(u'T', ReportText::cell(text));
}

// The renderer splits the block at "$" into lines and each line at "%" into label and value,
// so neither may stand inside a label or a value.
void ReportMarkup::info(const QList<std::pair<QString, QString>> &lines)
{
    const auto clean = [](QString text) {
        // cell() runs first and drops control characters and the cell separators; then "$" and "%"
        // become blanks.
        return ReportText::cell(text).replace(u'$', u' ').replace(u'%', u' ');
    };
    // The client prints every value where the widest label ends: ": " keeps them apart.
    QStringList joined;
    for (const auto &[label, value] : lines)
        joined.append(clean(label) + u": %" + clean(value));
    line(u'I', joined.join(u'$'));
}

void ReportMarkup::leftMargin(const QString &measure)
{
    line(u'A', measure);
}

void ReportMarkup::landscape()
{
    line(u'Z', QStringLiteral("LANDSCAPE"));
}

void ReportMarkup::version2()
{
    line(u'Z', QStringLiteral("VERSION_2"));
}

void ReportMarkup::version3()
{
    line(u'Z', QStringLiteral("VERSION_3"));
}

void ReportMarkup::format(const QString &columns)
{
    line(u'F', columns);
}

void ReportMarkup::header(const QStringList &cells)
{
    QStringList cleaned;
    for (const QString &cell : cells)
        cleaned.append(ReportText::cell(cell));
    // Each cell is cleaned of "|", so the only "|" left are the ones placed between cells.
    line(u'H', cleaned.join(u'|'));
}

void ReportMarkup::fontSize(int points)
{
    line(u'S', QString::number(points));
}

void ReportMarkup::fontName(const QString &name)
{
    line(u'E', name);
}

void ReportMarkup::boldRows(bool on)
{
    line(u'B', on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ReportMarkup::closingRow(bool on)
{
    line(u'O', on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ReportMarkup::topBorder(bool on)
{
    line(u'Z', on ? QStringLiteral("TABLETOPBORDER_ON") : QStringLiteral("TABLETOPBORDER_OFF"));
}

void ReportMarkup::group(const QString &label, const QString &value, const QString &column)
{
    // "%" separates the parts, so it cannot stand inside one.
    const auto part = [](const QString &text) {
        return ReportText::cell(text).replace(u'%', u' ');
    };
    // For example, group("Avdeling", "Nord", "Dato") writes "G Avdeling%Nord%Dato".
    line(u'G', part(label) + u'%' + part(value) + u'%' + part(column));
}

void ReportMarkup::endGroup()
{
    // An empty G text is the counterpart of group().
    line(u'G', QString());
}

void ReportMarkup::nextRowValue(int value)
{
    line(u'C', QString::number(value));
}

void ReportMarkup::currentY(const QString &measure)
{
    line(u'Y', measure);
}

void ReportMarkup::noBottomMargin()
{
    line(u'Z', QStringLiteral("NOBOTMARG"));
}

void ReportMarkup::startTable()
{
    line(u'Z', QStringLiteral("STARTTABLE"));
}

void ReportMarkup::row(const QStringList &cells)
{
    QStringList cleaned;
    cleaned.reserve(cells.size());
    for (const QString &cell : cells)
        cleaned.append(ReportText::cell(cell));
    // Cells are joined with "·" (U+00B7), which cell() has already replaced inside each cell.
    line(u'D', cleaned.join(QChar(0x00B7)));
}

void ReportMarkup::endTable()
{
    line(u'Z', QStringLiteral("ENDTABLE"));
}

void ReportMarkup::headingTable(const QString &title,
                                const QList<std::pair<QString, QString>> &info)
{
    // A single left-aligned column 9000 wide with an empty header, so each title or label line
    // fills one row.
    format(QStringLiteral("<9000"));
    header({});
    startTable();
    row({title});
    for (const auto &[label, value] : info)
        row({label + u": " + value});
    endTable();
    // An empty text line after ENDTABLE keeps this table apart from what follows it.
    text(QString());
}

void ReportMarkup::text(const QString &text)
{
    line(u'X', ReportText::cell(text));
}

void ReportMarkup::newPage()
{
    line(u'Z', QStringLiteral("NEWPAGE"));
}

void ReportMarkup::table(const QString &columns,
                         const QStringList &headerCells,
                         const QList<QStringList> &rows)
{
    format(columns);
    header(headerCells);
    startTable();
    for (const QStringList &cells : rows)
        row(cells);
    endTable();
}

namespace ReportText {

QString amount(double value)
{
    // Whole øre first, so that 0.005 steps round the same way on every platform and "-0,00"
    // never appears.
    const qint64 ore = cents(value);
    // Sign and digits are split from the øre count. For ore -123450: whole 1234, part 50, and the
    // text "-1234,50".
    const qint64 whole = std::abs(ore) / 100;
    const qint64 part = std::abs(ore) % 100;
    // The øre are padded to two digits, so part 5 shows as "05".
    return (ore < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + u','
           + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
}

QString amountInOre(qint64 ore)
{
    return amount(fromCents(ore));
}

QString quantity(double value)
{
    // The 1e15 bound keeps the cast to qint64 in range. 3.0 gives "3"; 2.5 gives "2,50".
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

QString date(const QString &stored)
{
    // Only the first eight characters are parsed, so a stored time after the date is ignored.
    const QDate d = QDate::fromString(stored.left(8), QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        return stored;
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QString card(const QString &number)
{
    QString digits;
    // Only digits are kept, so blanks or dashes in the stored number do not count toward the last
    // four.
    for (const QChar ch : number) {
        if (ch.isDigit())
            digits.append(ch);
    }
    if (digits.isEmpty())
        return {};
    return u"**** " + digits.right(4);
}

QString cell(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // Characters below 0x20, such as tabs and newlines, are dropped rather than replaced.
        if (ch == QChar(0x00B7) || ch == u'|' || ch == u'<' || ch == u'>')
            out.append(u' ');
        else if (ch.unicode() >= 0x20)
            out.append(ch);
    }
    return out;
}

QString period(const QString &from, const QString &to)
{
    // Each empty end is left blank. An empty from gives " - dd.mm.yyyy"; both empty give " - ".
    return (from.isEmpty() ? QString() : date(from)) + u" - "
           + (to.isEmpty() ? QString() : date(to));
}

} // namespace ReportText

} // namespace brxserver
