#pragma once

#include <QString>
#include <QStringList>

#include <utility>

namespace brxserver {

class Answer;

// Writes a report as mark-up lines into an answer, one <7> element per line: the code, a blank
// as separator, and the text. The client renders the lines in the order written, so a report
// sets its title, information block, format and header before STARTTABLE.
//
// Table formats and headers follow docs/report-markup.md: columns "<1500|>2000|^800", header
// cells joined by "|"; data rows join their cells with "·". Cell texts never carry "·", "|",
// "<" or ">" (row(), header(), title(), info() and text() clean them with ReportText::cell());
// format(), line() and the measures are written as given.
class ReportMarkup
{
public:
    explicit ReportMarkup(Answer &answer);

    // Document settings, in effect only before the first table starts.
    void title(const QString &text);                            // T
    void info(const QList<std::pair<QString, QString>> &lines); // I: "label%value$..."
    void leftMargin(const QString &measure);                    // A
    void landscape();                                           // Z LANDSCAPE
    void version2();                                            // Z VERSION_2
    void version3();                                            // Z VERSION_3

    // Settings of the following tables and text lines.
    void format(const QString &columns);   // F, e.g. "<1500|>2000"
    void header(const QStringList &cells); // H, cells joined by "|"
    void fontSize(int points);             // S
    void fontName(const QString &name);    // E
    void boldRows(bool on);                // B "1" / "0"
    void closingRow(bool on);              // O "1" / "0": last row of each table bold
    void topBorder(bool on);               // Z TABLETOPBORDER_ON / _OFF
    void nextRowValue(int value);          // C
    void currentY(const QString &measure); // Y
    void noBottomMargin();                 // Z NOBOTMARG
    // G "label%value%column": the following tables belong to a group (a department, say); the
    // client's CSV makes a column of it, the header's first cell standing for `column`.
    void group(const QString &label, const QString &value, const QString &column = {});
    void endGroup(); // G with an empty text

    // Content.
    void startTable();                  // Z STARTTABLE
    void row(const QStringList &cells); // D
    void endTable();                    // Z ENDTABLE
    void text(const QString &line);     // X, only outside a table
    // The title and the information as a table of their own, for the layouts that print no page
    // headers (versions 2 and 3): the document starts at its first table.
    void headingTable(const QString &title, const QList<std::pair<QString, QString>> &info);
    void newPage(); // Z NEWPAGE

    // A whole table: format, header, STARTTABLE, the rows, ENDTABLE.
    void
    table(const QString &columns, const QStringList &headerCells, const QList<QStringList> &rows);

    // Any line as it stands (code and text); for codes the writer has no function for.
    void line(QChar code, const QString &text);

    int lineCount() const { return m_lines; }

private:
    Answer &m_answer;
    int m_lines = 0;
};

// Texts as reports show them.
namespace ReportText {

// Amount with decimal comma and two decimals, "-" before a negative one: "1234,50".
QString amount(double value);
// The same for an amount added up in øre.
QString amountInOre(qint64 ore);
// Whole number, or a quantity with two decimals when it has any: "3", "2,50".
QString quantity(double value);
// "yyyymmdd" (or a longer stored "yyyymmdd hh:mm:ss") as "dd.mm.yyyy"; other texts unchanged.
QString date(const QString &stored);
// A card number only as its last four digits: "**** 1234"; empty for no digits.
QString card(const QString &number);
// A cell text with "·", "|", "<" and ">" replaced by a blank and control characters dropped,
// so that it can neither split a cell nor end its answer element.
QString cell(const QString &text);
// "dd.mm.yyyy - dd.mm.yyyy" for a period given as two "yyyymmdd" texts (empty: open end).
QString period(const QString &from, const QString &to);

} // namespace ReportText

} // namespace brxserver
