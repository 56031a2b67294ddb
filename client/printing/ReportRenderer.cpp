#include "ReportRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QComboBox>
#include <QLocale>
#include <QPointer>
#include <QStringList>

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Modal.h"
#include "controls/PrintDocument.h"
#include "core/Numbers.h"
#include "printing/frmQP.h"
#include "state/GlobalState.h"

using namespace Qt::StringLiterals;

namespace {

// The report being rendered; reset by StartReport except for the page top position.
struct RendererState
{
    QPointer<frmQP> window;
    QString title;
    QString informationBlock;
    QString tableFormat;
    QString tableHeader;
    qint16 fontSize = 8;
    QString fontName;
    QString leftMargin;
    qint16 nextRowValue = 0;
    bool boldRows = false;
    bool closingRow = false;
    qint16 layoutVersion = 1;
    bool topBorder = true;
    bool landscape = false;
    bool documentNotStarted = true;
    bool tableOpen = false;
    qint32 rowNumber = 0;
    qint16 topOffset = 0;
    qint16 pageTopPosition = 0;
    // Code "G": the group of the following tables, which the CSV makes a column of.
    QStringList group;
};

RendererState &state()
{
    static RendererState s;
    return s;
}

PrintDocument *document()
{
    frmQP *window = state().window;
    return window ? window->VP : nullptr;
}

constexpr QChar kCellSeparator = u'\u00B7';

// Parts of an information-block line beyond this many print on top of each other anyway; more
// of them would only cost memory on every page.
constexpr qsizetype kMaxInformationParts = 64;

qint16 toInt16(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // the default rounding: halves to even
    return qint16(std::clamp(rounded,
                             double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

void startTable(PrintDocument &vp)
{
    RendererState &s = state();
    if (s.documentNotStarted) {
        int offset = 350;
        if (s.layoutVersion == 1)
            offset = 300 * (CountLineBreaks(s.informationBlock) + 4);
        else if (s.layoutVersion == 2)
            offset = 1500;
        s.topOffset = qint16(std::min(offset, int(std::numeric_limits<qint16>::max())));
        vp.setOrientation(s.landscape ? 1 : 0);
        if (!s.leftMargin.isEmpty())
            vp.setMarginLeft(s.leftMargin);
        else
            vp.setMarginLeft(400.0);
        // The right margin as the left one, as the page head has it: the tables may use the
        // width up to where the head's print time and page number end.
        vp.setMarginRight(vp.MarginLeft());
        s.pageTopPosition = s.topOffset;
        if (s.window)
            s.window->setPageTopPosition(s.pageTopPosition);
        vp.StartDoc();
        vp.StartTable();
        vp.setCurrentY(double(s.topOffset));
        s.documentNotStarted = false;
    } else {
        vp.StartTable();
    }
    s.rowNumber = 0;
    vp.AddTable(s.tableFormat, s.tableHeader, QString(), std::nullopt, 0, false);
    vp.setTableGroup(s.group);
    vp.setFontBold(false);
    vp.setTableCell(PrintDocument::tcRepeatHeader, 1);
    vp.setFontSize(s.fontSize);
    if (!s.fontName.isEmpty())
        vp.setFontName(s.fontName);
    s.tableOpen = true;
}

void endTable(PrintDocument &vp)
{
    RendererState &s = state();
    if (s.closingRow) {
        const int r = s.rowNumber;
        const int n = vp.TableCell(PrintDocument::tcCols).toInt();
        vp.setTableCell(PrintDocument::tcRowRule, r, 1, 1);
        vp.setTableCell(PrintDocument::tcFontBold, r, 1, r, n, true);
    }
    if (s.topBorder)
        vp.setTableBorder(PrintDocument::tbBoxColumns);
    else if (s.layoutVersion == 3)
        vp.setTableBorder(PrintDocument::tbNone);
    else
        vp.setTableBorder(PrintDocument::tbBoxColumnsNoTop);
    const int n = vp.TableCell(PrintDocument::tcCols).toInt();
    vp.setTableCell(PrintDocument::tcFontBold, 0, 1, 0, n, true);
    vp.EndTable();
    s.tableOpen = false;
}

void directive(const QString &word)
{
    RendererState &s = state();
    PrintDocument *vp = document();
    if (word == "LANDSCAPE"_L1) {
        s.landscape = true;
    } else if (word == "NEWPAGE"_L1) {
        if (vp)
            vp->NewPage();
    } else if (word == "STARTTABLE"_L1) {
        if (vp)
            startTable(*vp);
    } else if (word == "ENDTABLE"_L1) {
        if (vp)
            endTable(*vp);
        s.tableOpen = false;
    } else if (word == "VERSION_2"_L1) {
        s.layoutVersion = 2;
    } else if (word == "VERSION_3"_L1) {
        s.layoutVersion = 3;
    } else if (word == "NOBOTMARG"_L1) {
        if (vp)
            vp->setMarginBottom(10.0);
    } else if (word == "TABLETOPBORDER_ON"_L1) {
        s.topBorder = true;
    } else if (word == "TABLETOPBORDER_OFF"_L1) {
        s.topBorder = false;
    }
}

void dataRow(const QString &text)
{
    RendererState &s = state();
    PrintDocument *vp = document();
    if (s.rowNumber < std::numeric_limits<qint32>::max())
        ++s.rowNumber;
    const int r = s.rowNumber;
    if (!vp) {
        s.nextRowValue = 0;
        return;
    }
    vp->setTableCell(PrintDocument::tcRows, r, 1, r);
    if (s.nextRowValue > 0) {
        vp->setTableCell(PrintDocument::tcColSpan, r, 1, int(s.nextRowValue));
        s.nextRowValue = 0;
    }
    // Cells past the table's columns are handed over too; the document drops them. Walking the
    // text instead of splitting it keeps a row of a million separators cheap.
    int column = 1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(kCellSeparator, from);
        const qsizetype end = at < 0 ? text.size() : at;
        vp->setTableCell(PrintDocument::tcText, r, column, text.mid(from, end - from));
        if (at < 0)
            break;
        from = at + 1;
        if (column < std::numeric_limits<int>::max())
            ++column;
    }
    if (s.boldRows) {
        const int n = vp->TableCell(PrintDocument::tcCols).toInt();
        vp->setTableCell(PrintDocument::tcFontBold, r, 1, r, n, true);
    }
}

void standaloneText(const QString &text)
{
    RendererState &s = state();
    if (s.tableOpen) {
        ShowMessage(u"Feil i tankebane, tenk på nytt uten tabell i tabell"_s);
        return;
    }
    PrintDocument *vp = document();
    if (!vp)
        return;
    vp->setFontSize(s.fontSize);
    if (!s.fontName.isEmpty())
        vp->setFontName(s.fontName);
    vp->StartTable();
    vp->AddTable(u"30Cm"_s, QString(), QString(), std::nullopt, 0, false);
    vp->setTableCell(PrintDocument::tcRows, 1, 1, 1);
    vp->setTableCell(PrintDocument::tcText, 1, 1, text);
    vp->setTableBorder(PrintDocument::tbNone);
    vp->EndTable();
}

void fillPageList(frmQP &window, int pages)
{
    for (int p = 1; p <= pages; ++p)
        window.cmbSide->addItem(QString::number(p), p);
}

} // namespace

qint16 CountLineBreaks(const QString &text)
{
    return qint16(std::min<qsizetype>(text.count(u'$'), std::numeric_limits<qint16>::max()));
}

qint16 ReportNumber(const QString &text)
{
    return toInt16(LeadingNumber(text));
}

void StartReport(frmQP &window)
{
    RendererState &s = state();
    const qint16 keptTop = s.pageTopPosition;
    s = RendererState();
    s.window = &window;
    s.pageTopPosition = keptTop;
    window.setPageTopPosition(keptTop);
}

void ReportLine(const QString &line)
{
    if (line.isEmpty())
        return;
    RendererState &s = state();
    const QChar code = line.at(0);
    const QString text = line.size() > 2 ? line.mid(2) : QString();
    switch (code.unicode()) {
    case u'T':
        s.title = text;
        break;
    case u'I':
        s.informationBlock = text;
        break;
    case u'F':
        s.tableFormat = text;
        break;
    case u'H':
        s.tableHeader = text;
        break;
    case u'E':
        s.fontName = text;
        break;
    case u'A':
        s.leftMargin = text;
        break;
    case u'G':
        // "label%value%first column": the tables of a block the preview heads with the value
        // (a department, say); empty: no group.
        s.group = text.isEmpty() ? QStringList() : text.split(u'%').mid(0, 3);
        break;
    case u'S':
        s.fontSize = ReportNumber(text);
        break;
    case u'C':
        s.nextRowValue = ReportNumber(text);
        break;
    case u'B':
        s.boldRows = text == "1"_L1;
        break;
    case u'O':
        s.closingRow = text == "1"_L1;
        break;
    case u'Y':
        if (PrintDocument *vp = document())
            vp->setCurrentY(text);
        break;
    case u'Z':
        directive(text);
        break;
    case u'D':
        dataRow(text);
        break;
    case u'X':
        standaloneText(text);
        break;
    default:
        break;
    }
}

void DrawPageHeaders(frmQP &window, const QString &title, const QString &informationBlock)
{
    PrintDocument &vp = *window.VP;
    vp.setMarginRight(vp.MarginLeft());
    const int pages = vp.PageCount();
    const bool userHidden = gCompanyID == "3014"_L1 || gCompanyID == "3039"_L1;
    const QString user = userHidden ? QString() : gUserName;
    const QDateTime printed = localClock().now();
    const QString printTime
        = u"Skrevet ut "_s
          // The users' own short date (dd.mm.yyyy), whatever the machine's locale.
          + QLocale(QLocale::NorwegianBokmal, QLocale::Norway)
                .toString(printed.date(), QLocale::ShortFormat)
          + u"  kl "_s + printed.time().toString(u"hh:mm"_s);
    // The document keeps this much of a text; the title is centred on what is drawn.
    const QString shownTitle = title.left(PrintDocument::MaxTextLength);

    QList<QStringList> lines;
    for (const QString &line : informationBlock.split(u'$'))
        lines.append(line.split(u'%'));

    // The texts and fonts are the same on every page, so their widths are measured once.
    vp.setFontName(u"Arial"_s);
    vp.setFontBold(true);
    vp.setFontUnderline(false);
    vp.setFontSize(12);
    const double titleWidth = vp.TextWidth(shownTitle);
    vp.setFontSize(8);
    const double printTimeWidth = vp.TextWidth(printTime);
    vp.setFontBold(false);
    double labelWidth = 0;
    for (const QStringList &parts : std::as_const(lines)) {
        if (parts.size() > 1)
            labelWidth = std::max(labelWidth, vp.TextWidth(parts.first()));
    }
    labelWidth += 400;

    for (int p = 1; p <= pages; ++p) {
        vp.StartOverlay(p);

        vp.setCurrentX(vp.MarginLeft());
        vp.setCurrentY(500.0);
        vp.setFontName(u"Arial"_s);
        vp.setFontSize(8);
        vp.setFontBold(true);
        vp.setFontUnderline(false);
        vp.Paragraph(user);

        vp.setFontName(u"Arial"_s);
        vp.setFontSize(12);
        vp.setCurrentX(vp.PageWidth() / 2 - titleWidth / 2 - (vp.MarginLeft() + vp.MarginRight()));
        vp.setCurrentY(500.0);
        vp.setFontBold(true);
        vp.Paragraph(shownTitle);

        vp.setFontName(u"Arial"_s);
        vp.setFontSize(8);
        vp.setCurrentX(vp.PageWidth() - vp.MarginRight() - (printTimeWidth + 100));
        vp.setCurrentY(500.0);
        vp.setFontBold(false);
        vp.setFontUnderline(false);
        vp.Paragraph(printTime);

        vp.setFontSize(10);
        const QString pageText = u"Side "_s + QString::number(p) + u'/' + QString::number(pages);
        vp.setFontName(u"Arial"_s);
        vp.setFontBold(false);
        vp.setFontUnderline(false);
        vp.setCurrentX(vp.PageWidth() - vp.MarginRight() - 300 - vp.TextWidth(pageText));
        vp.setCurrentY(900.0);
        vp.Paragraph(pageText);

        // The information block starts at the left of the page number's line. The table starts
        // 300 twips per information line below the head's first 1200; a line of 8 points takes
        // less than 300, so that the block, however many lines it has, ends above the table.
        // Begun below the page number instead, its first line reached into the table's header.
        vp.setFontSize(8);
        vp.setCurrentY(900.0);
        for (const QStringList &parts : std::as_const(lines)) {
            // Lines below the page's edge cannot be seen; an absurdly long block stops here.
            if (vp.CurrentY() > vp.PageHeight())
                break;
            const double y = vp.CurrentY();
            const qsizetype count = std::min(parts.size(), kMaxInformationParts);
            for (qsizetype j = 0; j < count; ++j) {
                vp.setCurrentY(y);
                if (j > 0)
                    vp.setCurrentX(labelWidth);
                vp.Paragraph(parts.at(j));
            }
        }

        vp.setCurrentX(vp.CurrentX() + 1000);
        vp.EndOverlay();
        window.cmbSide->addItem(QString::number(p), p);
    }
}

void FinishReport()
{
    RendererState &s = state();
    frmQP *window = s.window;
    if (!window)
        return;
    PrintDocument &vp = *window->VP;
    vp.EndDoc();
    QList<QStringList> information;
    if (!s.informationBlock.isEmpty()) {
        for (const QString &line : s.informationBlock.split(u'$'))
            information.append(line.split(u'%'));
    }
    window->setHeading(s.title, information);
    if (s.layoutVersion == 1) {
        DrawPageHeaders(*window, s.title, s.informationBlock);
    } else if (s.layoutVersion != 2) {
        fillPageList(*window, vp.PageCount());
        if (window->cmbSide->count() > 0)
            window->cmbSide->setCurrentIndex(0);
    }
    runModal(*window);
}
