/*
 * Records a printed document as per-page lists of drawing operations measured in twips, and
 * replays them onto the preview viewport, a printer or a PDF. Callers open a document with
 * StartDoc, set fonts, margins and the current position, add Paragraph text or build a table
 * between StartTable and EndTable, then call EndDoc, which shows page 1. Data holds all the state:
 * settings, pages with their Items (what is painted) and Entries (what dump reports), finished
 * tables, a font cache shared through qint16 indices, and running counters that set the overflow
 * flag once a limit is passed, after which output is dropped. newPage emits newPageStarted so that
 * a handler can draw on each new page, and StartOverlay sends output to an existing page with no
 * page breaks. paintPage is the one drawing routine behind the preview, printTo and savePdf.
 */
#include "PrintDocument.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// A4 in twips.
constexpr double kA4Width = 11906;
// Portrait height; pageWidth/pageHeight swap the two sides for a landscape document.
constexpr double kA4Height = 16838;
// Twips per inch. Also used as the smallest printable width and height and as the default column
// width.
constexpr double kInch = 1440;
// Coordinates are kept in this range, so that nothing overflows when they are rounded to ints.
constexpr double kFar = 10'000'000;
// Twips per point; fonts are made with this many pixels per point, so that their metrics come
// out in twips and one painter unit is one twip on every device.
constexpr double kTwipsPerPoint = 20;
// Cell padding.
constexpr int kPadX = 60;
// kPadX is the horizontal inner padding of each table cell and kPadY the vertical one, both in
// twips.
constexpr int kPadY = 20;
// Cap on wrapped lines per table cell, so that one long text cannot make a row of unbounded
// height.
constexpr int kMaxLinesPerCell = 60;
// Pen width for every line in paintPage: 10 twips, which is half a point.
constexpr int kLineWidth = 10;
// Whole-document limits: past them further output is dropped (bounded memory whatever comes).
constexpr qsizetype kMaxItems = 1'500'000;
// The per-page cap also limits a page's dump entries in addEntry.
constexpr qsizetype kMaxItemsPerPage = 40'000;
// Counts the characters of items, entries and table cells together.
constexpr qsizetype kMaxChars = 30'000'000;
// Counts the cells reserved by table rows, empty ones included.
constexpr qsizetype kMaxCells = 1'500'000;

// NaN becomes 0 rather than spreading into later sums. Anything else is clamped, so far(2e7) gives
// 1e7.
double far(double v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -kFar, kFar);
}

// A measure: twips, or a number with the unit cm, mm, in, pt or tw.
std::optional<double> readMeasure(const QString &text)
{
    // Accepts an optional sign, then digits with an optional fraction or a bare ".5"-style
    // fraction, then letters for the unit, with blanks allowed around each part. " 2.5 cm" gives
    // 2.5 and "cm", which is 2.5 * 1440 / 2.54 ≈ 1417.3 twips; "12" gives 12 twips.
    static const QRegularExpression re(
        uR"(^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+))\s*([A-Za-z]*)\s*$)"_s);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = m.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Units are compared in lower case, so "MM" and "Cm" are accepted.
    const QString unit = m.captured(2).toLower();
    double factor = 1;
    if (unit.isEmpty() || unit == "tw"_L1)
        factor = 1;
    else if (unit == "cm"_L1)
        factor = kInch / 2.54;
    else if (unit == "mm"_L1)
        factor = kInch / 25.4;
    else if (unit == "in"_L1)
        factor = kInch;
    else if (unit == "pt"_L1)
        factor = kTwipsPerPoint;
    else
        return std::nullopt;
    // An unknown unit returns nullopt above, so the setters that call this keep their old value. A
    // known one gives a result bounded by far.
    return far(number * factor);
}

// One table column: its width in twips, before any scaling in layoutTable, and the alignment taken
// from its format prefix.
struct Column
{
    double width = kInch;
    Qt::Alignment align = Qt::AlignLeft;
};

struct Cell
{
    QString text;
    bool bold = false;
    quint8 span = 0; // tcColSpan; 0 and 1 both mean one column
};

// rule asks for a horizontal line across the table at the top of this row; layoutTable collects
// these in ruleYs.
struct Row
{
    QList<Cell> cells;
    bool rule = false;
};

// A table as recorded for layout, dump and CSV. Row 0 in setTableCell/TableCell is the header;
// body rows are 1-based there and 0-based in rows.
struct Table
{
    QString format;
    QString headerText;
    QList<Column> columns;
    bool hasHeader = false;
    Row header;
    QList<Row> rows;
    // Only the value 1 repeats the header on pages the table continues onto.
    int repeatHeader = 0;
    // Overwritten in EndTable with the document's border setting at that moment.
    int border = PrintDocument::tbBoxColumns;
    int headerShade = 0;
    int bodyShade = 0;
    // Index into Data::fonts, set by EndTable; -1 means the table has not been laid out.
    int font = -1;
    QStringList group; // label, value, what the header's first cell stands for
};

// Splits the format on "|", and each part may start with ">" (right), "^" (centred) or "<" (left).
// "<2cm|>1in|^500" gives left 1134 twips, right 1440 and centred 500. An unreadable, empty or
// negative width falls back to one inch, and parts beyond MaxColumns are ignored.
QList<Column> parseFormat(const QString &format, double printableWidth)
{
    QList<Column> columns;
    // A blank format gives one left-aligned column as wide as the printable area.
    if (format.trimmed().isEmpty()) {
        columns.append(Column{printableWidth, Qt::AlignLeft});
        return columns;
    }
    const QStringList parts = format.split(u'|');
    for (const QString &raw : parts) {
        if (columns.size() >= PrintDocument::MaxColumns)
            break;
        QString part = raw.trimmed();
        Column column;
        if (part.startsWith(u'>')) {
            column.align = Qt::AlignRight;
            part.remove(0, 1);
        } else if (part.startsWith(u'^')) {
            column.align = Qt::AlignHCenter;
            part.remove(0, 1);
        } else if (part.startsWith(u'<')) {
            part.remove(0, 1);
        }
        const auto width = readMeasure(part);
        column.width = width && *width >= 0 ? *width : kInch;
        columns.append(column);
    }
    return columns;
}

// Keeps at most MaxTextLength characters of any text that is stored.
QString capped(const QString &text)
{
    return text.size() > PrintDocument::MaxTextLength ? text.left(PrintDocument::MaxTextLength)
                                                      : text;
}

} // namespace

// The private state behind PrintDocument. q points back to the widget so that Data can emit its
// signals.
struct PrintDocument::Data
{
    // One drawing operation of a page, in twips.
    struct Item
    {
        // Text is drawn with drawText, Line from rect.topLeft() to rect.bottomRight(), and Fill is
        // an opaque rectangle in color.
        enum Kind : quint8 { Text, Line, Fill };
        Kind kind = Text;
        qint16 font = 0;
        // Qt alignment and text flags, passed as they are to QPainter::drawText and read back by
        // drawnTexts.
        quint16 flags = 0;
        bool broken = false; // Text: wrapped, the rest of it in the next line
        QRgb color = 0;
        QRect rect; // Line: from topLeft to bottomRight
        QString text;
    };
    // What the dump shows of a page, in drawing order.
    struct Entry
    {
        // Text entries hold a whole paragraph. TableChunk entries name the 1-based rows
        // firstRow..lastRow of tables[table] drawn on one page.
        enum Kind : quint8 { Text, TableChunk };
        Kind kind = Text;
        qint16 font = 0;
        bool headerShown = false;
        int x = 0;
        int y = 0;
        int table = 0; // TableChunk: index into tables
        int firstRow = 0;
        int lastRow = -1;
        QString text;
    };
    struct Page
    {
        QList<Item> items;
        QList<Entry> entries;
    };

    // Set in the constructor; newPage uses it to emit newPageStarted.
    PrintDocument *q = nullptr;

    // Settings.
    int orientation = 0;
    double marginLeft = kInch, marginRight = kInch, marginTop = kInch, marginBottom = kInch;
    // The current position in twips, where the next paragraph or table starts.
    double x = 0, y = 0;
    QString fontName = u"Arial"_s;
    double fontSize = 10;
    bool fontBold = false;
    bool fontUnderline = false;
    // Given to each table when it is ended, not when it is started.
    int border = tbBoxColumns;

    // Document.
    bool docOpen = false;
    bool landscapeDoc = false; // the orientation the document was started in
    QList<Page> pages;
    QList<Table> tables;
    bool overflow = false; // past a limit: further output is dropped
    // Set while newPageStarted is being emitted, so that a NewPage call from a handler does
    // nothing instead of recursing.
    bool inNewPage = false;
    // Positive: the page output goes to. 0: the document's last page. -1: StartOverlay was given a
    // page that does not exist, and output goes nowhere until EndOverlay.
    int overlayPage = 0;
    // Running totals for the kMax limits, reset by StartDoc.
    qsizetype items = 0;
    qsizetype chars = 0;
    qsizetype cells = 0;

    // The table being built.
    bool tableOpen = false;
    // The table between StartTable and EndTable. setTableCell writes it and TableCell reads it.
    Table building;

    // Fonts in use, shared by all pages.
    QList<QFont> fonts;
    // metrics[i] always belongs to fonts[i], because both lists are appended together in font().
    QList<QFontMetricsF> metrics;
    QHash<QString, qint16> fontIndex;

    // Preview.
    int shownPage = 0;
    // Preview zoom in percent, kept within 10..400 by setZoom.
    int zoom = 100;

    double pageWidth() const
    {
        // Once a document is open or has pages, its starting orientation decides the page size.
        // setOrientation then takes effect only at the next StartDoc.
        const bool landscape = docOpen || !pages.isEmpty() ? landscapeDoc : orientation == 1;
        return landscape ? kA4Height : kA4Width;
    }
    double pageHeight() const
    {
        const bool landscape = docOpen || !pages.isEmpty() ? landscapeDoc : orientation == 1;
        return landscape ? kA4Width : kA4Height;
    }
    // The printable area, at least one inch each way whatever the margins say.
    double leftEdge() const { return std::clamp(marginLeft, 0.0, pageWidth() - kInch); }
    double rightEdge() const
    {
        // Overlapping margins push the right edge out to one inch past the left edge. Left 1440
        // and right 11000 on portrait give max(2880, 906) = 2880.
        return std::max(leftEdge() + kInch, pageWidth() - std::max(0.0, marginRight));
    }
    double topEdge() const { return std::clamp(marginTop, 0.0, pageHeight() - kInch); }
    double bottomEdge() const
    {
        return std::max(topEdge() + kInch, pageHeight() - std::max(0.0, marginBottom));
    }

    qint16 font(bool bold, bool underline)
    {
        // Sizes of zero or below become 1 point. Pixels are points * 20, so 10 pt gives a
        // 200-pixel font whose metrics read directly in twips.
        const double points = std::clamp(fontSize, 1.0, double(MaxFontSize));
        const int pixels = std::max(1, int(std::lround(points * kTwipsPerPoint)));
        // The key holds name, pixel size, bold and underline, so equal requests share one cache
        // entry and index.
        const QString key = fontName + u'|' + QString::number(pixels) + (bold ? u'b' : u'-')
                            + (underline ? u'u' : u'-');
        const auto found = fontIndex.constFind(key);
        if (found != fontIndex.constEnd())
            return *found;
        // Keeps every index within qint16.
        if (fonts.size() >= 30000)
            return 0; // absurd input: draw in the first font
        QFont f(fontName);
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setUnderline(underline);
        f.setStyleStrategy(QFont::PreferOutline);
        fonts.append(f);
        metrics.append(QFontMetricsF(f));
        const auto index = qint16(fonts.size() - 1);
        fontIndex.insert(key, index);
        return index;
    }
    qint16 currentFont() { return font(fontBold, fontUnderline); }

    // The page output goes to; 0: nowhere.
    int targetPage() const
    {
        // A -1 overlay is returned as it is, and callers treat any value of 0 or below as nowhere.
        if (overlayPage > 0)
            return overlayPage;
        // In a normal open document, output goes to the last page.
        return docOpen ? int(pages.size()) : 0;
    }

    bool addItem(int page, Item item)
    {
        // Only text and fills are dropped when they lie wholly off the paper. Lines are always
        // kept and clipped when painted.
        if (page <= 0 || overflow)
            return false;
        // Off the page: not kept.
        if (item.kind != Item::Line
            && (item.rect.top() > pageHeight() || item.rect.left() > pageWidth()
                || item.rect.bottom() < 0 || item.rect.right() < 0))
            return false;
        Page &p = pages[page - 1];
        // Reaching any limit sets overflow, and from then on every later item and entry of the
        // document is refused.
        if (items >= kMaxItems || p.items.size() >= kMaxItemsPerPage
            || chars + item.text.size() > kMaxChars) {
            overflow = true;
            return false;
        }
        ++items;
        chars += item.text.size();
        p.items.append(std::move(item));
        return true;
    }
    // Entries past the per-page cap are skipped without setting overflow; their characters still
    // count towards kMaxChars.
    void addEntry(int page, Entry entry)
    {
        if (page <= 0 || overflow)
            return;
        Page &p = pages[page - 1];
        if (p.entries.size() >= kMaxItemsPerPage)
            return;
        chars += entry.text.size();
        p.entries.append(std::move(entry));
    }
    void addLine(int page, double x1, double y1, double x2, double y2)
    {
        Item item;
        item.kind = Item::Line;
        // Endpoints are truncated to int and stored in order, so topLeft/bottomRight return the
        // two ends as given.
        item.rect = QRect(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)));
        addItem(page, std::move(item));
    }

    // Wraps the text at width: words, and a word too long for a line by its characters.
    QStringList wrap(const QString &text, const QFontMetricsF &fm, double width, int maxLines)
    {
        // Each "\n" starts a new paragraph and "\r" is removed. maxLines caps the total over all
        // paragraphs. An empty paragraph gives an empty line, so blank lines keep their height.
        QStringList lines;
        const QStringList paragraphs = text.split(u'\n');
        for (const QString &para : paragraphs) {
            QString line = para;
            line.remove(u'\r');
            while (lines.size() < maxLines) {
                // A single character is accepted even when it is wider than the line, so wrapping
                // always moves forward.
                if (fm.horizontalAdvance(line) <= width || line.size() <= 1) {
                    lines.append(line);
                    break;
                }
                // Longest prefix that fits, by halving, then back to the last blank in it.
                qsizetype lo = 1, hi = line.size();
                while (lo < hi) {
                    // Binary search for the longest prefix that fits, at least one character.
                    // "hello world" with room for 8 characters gives lo = 8; the blank at index 5
                    // then cuts it into "hello" and "world".
                    const qsizetype mid = (lo + hi + 1) / 2;
                    if (fm.horizontalAdvance(line.left(mid)) <= width)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                qsizetype cut = lo;
                // A blank at index 0 is ignored, so that a leading blank cannot produce an empty
                // cut.
                const qsizetype blank = line.lastIndexOf(u' ', lo);
                if (blank > 0)
                    cut = blank;
                lines.append(line.left(cut).trimmed());
                // Both parts are trimmed, which drops the blank at the cut. A rest made only of
                // blanks ends the paragraph.
                line = line.mid(cut).trimmed();
                if (line.isEmpty())
                    break;
            }
            if (lines.size() >= maxLines)
                break;
        }
        return lines;
    }

    void newPage()
    {
        // Does nothing outside a document, during an overlay, or when called from inside a
        // newPageStarted handler.
        if (!docOpen || overlayPage > 0 || inNewPage)
            return;
        if (pages.size() >= MaxPages) {
            // MaxPages is the hard page limit.
            overflow = true; // the rest is dropped rather than piled up on the last page
            return;
        }
        pages.append(Page{});
        x = leftEdge();
        y = topEdge();
        // x and y are reset before the signal, so a handler can draw a page header and move y
        // down; later output then continues below it on the new page.
        inNewPage = true;
        emit q->newPageStarted(int(pages.size()));
        inNewPage = false;
    }

    void paragraph(const QString &raw)
    {
        // Output is dropped entirely when there is no target page or a limit has been passed.
        const int page0 = targetPage();
        if (page0 <= 0 || overflow)
            return;
        const QString text = capped(raw);
        const qint16 f = currentFont();
        const QFontMetricsF &fm = metrics[f];
        const double lineHeight = fm.lineSpacing();
        double width = rightEdge() - x;
        // When x lies within half an inch of the right edge or past it, the wrap width becomes the
        // room to the paper's edge, with at least half an inch. At x = 10000 on portrait this is
        // max(720, 1906) = 1906.
        if (width < kInch / 2)
            width = std::max(kInch / 2, pageWidth() - x);
        const QStringList lines = wrap(text, fm, width, 2000);
        // broken is true when wrapping added lines beyond those the newlines make. "a\nb" giving
        // two lines is not broken. The flag is set on every line of the paragraph.
        const bool broken = lines.size() > text.count(u'\n') + 1;
        bool fresh = false;
        bool first = true;
        for (const QString &line : lines) {
            // A line that would pass the bottom edge starts a new page, except straight after a
            // break. This stops endless breaking when a handler has moved y low. Overlays never
            // break.
            if (overlayPage == 0 && y + lineHeight > bottomEdge() && !fresh) {
                newPage();
                fresh = true;
                if (overflow)
                    return;
            }
            const int page = targetPage();
            Item item;
            item.kind = Item::Text;
            item.font = f;
            item.flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
            item.rect = QRect(int(x), int(y), int(std::ceil(width)), int(std::ceil(lineHeight)));
            item.text = line;
            item.broken = broken;
            // One dump entry per paragraph, at its first line, holding the whole text.
            if (first)
                addEntry(page, Entry{Entry::Text, f, false, int(x), int(y), 0, 0, -1, text});
            first = false;
            addItem(page, std::move(item));
            y = far(y + lineHeight);
            fresh = false;
        }
        // Only x goes back to the left edge; y stays below the last line.
        x = leftEdge();
    }

    // Lays the table out from the current position, across pages as needed.
    void layoutTable(Table &table);
};

PrintDocument::PrintDocument(QWidget *parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<Data>())
{
    // Lets Data emit this widget's signals.
    d->q = this;
    setObjectName(u"VP"_s);
    // Strong focus lets keyPressEvent receive the page keys; the dark background frames the white
    // page.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

PrintDocument::~PrintDocument() = default;

// --- Building -------------------------------------------------------------------------------

void PrintDocument::StartDoc()
{
    // Clears the previous document's pages, tables and counters, but keeps the font cache. The
    // orientation is then fixed for this document, and page 1 starts at the top-left of the
    // printable area.
    d->pages.clear();
    d->tables.clear();
    d->tableOpen = false;
    d->building = Table{};
    d->overflow = false;
    d->overlayPage = 0;
    d->items = d->chars = d->cells = 0;
    d->landscapeDoc = d->orientation == 1;
    d->docOpen = true;
    d->shownPage = 0;
    d->pages.append(Data::Page{});
    d->x = d->leftEdge();
    d->y = d->topEdge();
    viewport()->update();
}

void PrintDocument::EndDoc()
{
    // Pages stay in place for preview, printing and saving. Any unfinished table is discarded and
    // page 1 is shown.
    if (!d->docOpen)
        return;
    d->docOpen = false;
    d->tableOpen = false;
    setPreviewPage(1);
}

bool PrintDocument::isDocumentOpen() const
{
    return d->docOpen;
}

void PrintDocument::NewPage()
{
    d->newPage();
}

int PrintDocument::Orientation() const
{
    return d->orientation;
}

void PrintDocument::setOrientation(int orientation)
{
    // Any value other than 1 means portrait.
    d->orientation = orientation == 1 ? 1 : 0;
}

double PrintDocument::MarginLeft() const
{
    return d->marginLeft;
}
double PrintDocument::MarginRight() const
{
    return d->marginRight;
}
double PrintDocument::MarginTop() const
{
    return d->marginTop;
}
double PrintDocument::MarginBottom() const
{
    return d->marginBottom;
}

// Margins are kept within the larger side of the paper; where they would leave less than an
// inch to print on, the printable area is widened at use (leftEdge/rightEdge...).
static double boundedMargin(double twips)
{
    // For example, -5 gives 0 and 20000 gives 16838 - 1440 = 15398.
    return std::clamp(far(twips), 0.0, kA4Height - kInch);
}

void PrintDocument::setMarginLeft(double twips)
{
    d->marginLeft = boundedMargin(twips);
}
void PrintDocument::setMarginRight(double twips)
{
    d->marginRight = boundedMargin(twips);
}
void PrintDocument::setMarginTop(double twips)
{
    d->marginTop = boundedMargin(twips);
}
void PrintDocument::setMarginBottom(double twips)
{
    d->marginBottom = boundedMargin(twips);
}
void PrintDocument::setMarginLeft(const QString &measure)
{
    // An unreadable measure or an unknown unit leaves the margin unchanged.
    if (const auto v = readMeasure(measure))
        setMarginLeft(*v);
}
void PrintDocument::setMarginRight(const QString &measure)
{
    if (const auto v = readMeasure(measure))
        setMarginRight(*v);
}
void PrintDocument::setMarginTop(const QString &measure)
{
    if (const auto v = readMeasure(measure))
        setMarginTop(*v);
}
void PrintDocument::setMarginBottom(const QString &measure)
{
    if (const auto v = readMeasure(measure))
        setMarginBottom(*v);
}

double PrintDocument::CurrentX() const
{
    return d->x;
}
double PrintDocument::CurrentY() const
{
    return d->y;
}
void PrintDocument::setCurrentX(double twips)
{
    // Bounded with far, so later sums of positions cannot grow without limit.
    d->x = far(twips);
}
void PrintDocument::setCurrentY(double twips)
{
    d->y = far(twips);
}
void PrintDocument::setCurrentX(const QString &measure)
{
    // readMeasure has already bounded the value with far.
    if (const auto v = readMeasure(measure))
        d->x = *v;
}
void PrintDocument::setCurrentY(const QString &measure)
{
    if (const auto v = readMeasure(measure))
        d->y = *v;
}

double PrintDocument::PageWidth() const
{
    return d->pageWidth();
}
double PrintDocument::PageHeight() const
{
    return d->pageHeight();
}
int PrintDocument::PageCount() const
{
    // Also counts the pages of a document that is still open.
    return int(d->pages.size());
}

QString PrintDocument::FontName() const
{
    return d->fontName;
}
double PrintDocument::FontSize() const
{
    return d->fontSize;
}
bool PrintDocument::FontBold() const
{
    return d->fontBold;
}
bool PrintDocument::FontUnderline() const
{
    return d->fontUnderline;
}
void PrintDocument::setFontName(const QString &name)
{
    // A blank name is ignored; at most 200 characters are kept.
    if (!name.trimmed().isEmpty())
        d->fontName = name.left(200);
}
void PrintDocument::setFontSize(double points)
{
    // NaN becomes 0. font() later clamps every size to 1..MaxFontSize.
    d->fontSize = std::isnan(points) ? 0 : std::clamp(points, -1e6, 1e6);
}
void PrintDocument::setFontBold(bool bold)
{
    d->fontBold = bold;
}
void PrintDocument::setFontUnderline(bool underline)
{
    d->fontUnderline = underline;
}

void PrintDocument::Paragraph(const QString &text)
{
    d->paragraph(text);
}

double PrintDocument::TextWidth(const QString &text) const
{
    // Measures in the current font, adding it to the cache if needed. The result is the widest
    // "\n"-separated line, in twips, with no wrapping.
    const QFontMetricsF &fm = d->metrics[d->currentFont()];
    double widest = 0;
    for (const QString &line : capped(text).split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

void PrintDocument::StartOverlay(int page)
{
    // After EndDoc an overlay still works, because targetPage checks overlayPage before docOpen.
    d->overlayPage = page >= 1 && page <= d->pages.size() ? page : -1;
}

void PrintDocument::EndOverlay()
{
    // Back to normal output: the document's last page, or nowhere once the document is closed.
    d->overlayPage = 0;
    viewport()->update();
}

// --- Tables ---------------------------------------------------------------------------------

void PrintDocument::StartTable()
{
    // Discards any unfinished table. The table has one full-width column until AddTable gives a
    // format.
    d->tableOpen = true;
    d->building = Table{};
    d->building.columns = parseFormat({}, d->rightEdge() - d->leftEdge());
}

void PrintDocument::AddTable(const QString &format,
                             const QString &header,
                             const QString &body,
                             std::optional<int> headerShade,
                             int bodyShade,
                             bool append)
{
    // Without append, format, header and rows are replaced. With append, body rows are added under
    // the existing format. Body lines split on "\n" and cells on "|": format "2cm|2cm" with body
    // "a|b\nc" gives rows [a, b] and [c, ""].
    if (!d->tableOpen)
        return;
    Table &t = d->building;
    if (!append) {
        t.format = capped(format);
        t.headerText = capped(header);
        t.columns = parseFormat(t.format, d->rightEdge() - d->leftEdge());
        t.header = Row{};
        t.header.cells.resize(t.columns.size());
        // A non-empty header argument turns the header on. Header cells beyond the columns are
        // dropped.
        t.hasHeader = !header.isEmpty();
        const QStringList headerCells = t.headerText.split(u'|');
        for (qsizetype c = 0; c < t.columns.size() && c < headerCells.size() && t.hasHeader; ++c)
            t.header.cells[c].text = headerCells[c];
        t.rows.clear();
        t.headerShade = headerShade.value_or(0);
        t.bodyShade = bodyShade;
    }
    if (body.isEmpty())
        return;
    for (const QString &line : body.split(u'\n')) {
        // MaxRows and kMaxCells stop adding rows. The character limit only stops filling cells,
        // and the row is still added.
        if (t.rows.size() >= MaxRows || d->cells + t.columns.size() > kMaxCells)
            break;
        Row row;
        row.cells.resize(t.columns.size());
        const QStringList pieces = line.split(u'|');
        for (qsizetype c = 0; c < t.columns.size() && c < pieces.size(); ++c) {
            if (d->chars + pieces[c].size() > kMaxChars)
                break;
            row.cells[c].text = capped(pieces[c]);
            d->chars += row.cells[c].text.size();
        }
        // Every row reserves one cell per column, whether its texts are empty or not.
        d->cells += t.columns.size();
        t.rows.append(std::move(row));
    }
}

bool PrintDocument::isTableOpen() const
{
    return d->tableOpen;
}

void PrintDocument::setTableCell(int setting, const QVariant &value)
{
    // For settings that apply to the whole table, such as tcRepeatHeader and tcRows, row and
    // column are ignored.
    setTableCell(setting, 0, 1, 0, 1, value);
}

void PrintDocument::setTableCell(int setting, int row, int col, const QVariant &value)
{
    setTableCell(setting, row, col, row, col, value);
}

void PrintDocument::setTableCell(
    int setting, int row1, int col1, int row2, int col2, const QVariant &value)
{
    // Row 0 is the header and columns are 1-based. The loops run from row1 (at least 0) up to the
    // larger of row1 and row2, capped at the row count, and likewise for columns starting at 1.
    if (!d->tableOpen)
        return;
    Table &t = d->building;
    switch (setting) {
    case tcRepeatHeader:
        t.repeatHeader = value.toInt();
        return;
    case tcRows: {
        // Grows with empty rows or shrinks. Growth is refused as a whole when it would pass
        // kMaxCells: with 3 columns, going from 2 to 5 rows reserves 9 cells.
        const int rows = std::clamp(value.toInt(), 0, int(MaxRows));
        const qsizetype added = rows - t.rows.size();
        if (added > 0 && d->cells + added * t.columns.size() > kMaxCells)
            return;
        d->cells += added * t.columns.size();
        Row empty;
        empty.cells.resize(t.columns.size());
        t.rows.resize(rows, empty);
        return;
    }
    case tcCols:
        return; // read only: the format gives the columns
    default:
        break;
    }
    const int rLast = std::min(std::max(row1, row2), int(t.rows.size()));
    const int cLast = std::min(std::max(col1, col2), int(t.columns.size()));
    for (int r = std::max(0, row1); r <= rLast; ++r) {
        Row &row = r == 0 ? t.header : t.rows[r - 1];
        // The header row may have fewer cells than columns, so it is widened before any of its
        // cells is written.
        if (r == 0 && row.cells.size() < t.columns.size())
            row.cells.resize(t.columns.size());
        for (int c = std::max(1, col1); c <= cLast && c <= row.cells.size(); ++c) {
            Cell &cell = row.cells[c - 1];
            switch (setting) {
            case tcRowRule:
                // Rules belong to rows, so every column of a row sets the same value.
                row.rule = value.toInt() != 0;
                break;
            case tcColSpan:
                // Kept within 0..MaxColumns so that it fits the quint8 field.
                cell.span = quint8(std::clamp(value.toInt(), 0, int(MaxColumns)));
                break;
            case tcText:
                // Counted as written (a text written over is not taken off): a bound, not a
                // measure.
                if (d->chars + value.toString().size() <= kMaxChars) {
                    cell.text = capped(value.toString());
                    d->chars += cell.text.size();
                }
                // Writing any text into row 0 turns the header on.
                if (r == 0)
                    t.hasHeader = true;
                break;
            case tcFontBold:
                cell.bold = value.toBool();
                break;
            default:
                break;
            }
        }
    }
}

QVariant PrintDocument::TableCell(int setting, int row, int col) const
{
    const Table &t = d->building;
    // Table-wide values are answered even when no table is open. Cell values need an open table
    // and a row and column in range, and otherwise give a null QVariant.
    switch (setting) {
    case tcRepeatHeader:
        return t.repeatHeader;
    case tcCols:
        return int(t.columns.size());
    case tcRows:
        return int(t.rows.size());
    default:
        break;
    }
    if (!d->tableOpen || row < 0 || row > t.rows.size() || col < 1 || col > t.columns.size())
        return {};
    const Row &r = row == 0 ? t.header : t.rows[row - 1];
    if (col > r.cells.size())
        return {};
    const Cell &cell = r.cells[col - 1];
    switch (setting) {
    case tcRowRule:
        return r.rule ? 1 : 0;
    case tcColSpan:
        return int(cell.span);
    case tcText:
        return cell.text;
    case tcFontBold:
        return cell.bold;
    default:
        return {};
    }
}

void PrintDocument::setTableGroup(const QStringList &group)
{
    // Keeps at most three strings: label, value and header replacement, as toCsv reads them.
    if (d->tableOpen)
        d->building.group = group.mid(0, 3);
}

int PrintDocument::TableBorder() const
{
    return d->border;
}

void PrintDocument::setTableBorder(int style)
{
    // Stored without checks and given to tables ended afterwards. Only the two box styles draw box
    // lines in layoutTable.
    d->border = style;
}

void PrintDocument::EndTable()
{
    if (!d->tableOpen)
        return;
    d->tableOpen = false;
    // The table is moved out and building reset. With no target page or after overflow, the table
    // is dropped and so is absent from dump and CSV.
    Table table = std::move(d->building);
    d->building = Table{};
    table.border = d->border;
    if (d->targetPage() <= 0 || d->overflow)
        return;
    // Body text uses the current font name and size, not bold, with the current underline setting.
    table.font = d->font(false, d->fontUnderline);
    d->layoutTable(table);
    // Appended after layout, so the index layoutTable reads from tables.size() is this table's
    // position.
    d->tables.append(std::move(table));
}

void PrintDocument::Data::layoutTable(Table &table)
{
    const int tableIndex = int(tables.size());
    const qint16 plain = qint16(table.font);
    const qint16 bold = font(true, fontUnderline);
    const QFontMetricsF &fm = metrics[plain];
    const double lineHeight = fm.lineSpacing();

    // A table wider than the space between the margins is narrowed in proportion, so that
    // its last columns keep their share instead of being squeezed out.
    const double left = leftEdge();
    // On an overlay the table may reach the paper's edge instead of the right margin.
    const double right = overlayPage > 0 ? pageWidth() : rightEdge();
    double total = 0;
    for (const Column &c : std::as_const(table.columns))
        total += c.width;
    // For example, 9026 twips of room and two 6000-twip columns give a scale of 0.752, so each
    // column is 4512 twips.
    const double scale = total > right - left && total > 0 ? (right - left) / total : 1.0;
    QList<double> xs; // left edge of each column, and the table's right edge last
    double cx = left;
    for (const Column &c : std::as_const(table.columns)) {
        xs.append(cx);
        cx = std::min(right, cx + c.width * scale);
    }
    // xs ends with ncols + 1 entries: every column's left edge, then the table's right edge.
    xs.append(cx);
    const double tableRight = cx;
    const qsizetype ncols = table.columns.size();

    // Where each visible cell of a row is drawn: [first column, last column].
    auto rowHeight = [&](const Row &row, QList<QStringList> &texts) {
        // A cell with span s covers columns c..c+s-1, capped at the last column. The covered
        // columns get empty text lists so that texts stays indexed by column, and the loop then
        // jumps past them.
        texts.clear();
        int lines = 1;
        for (qsizetype c = 0; c < ncols; c = c + 1) {
            const Cell &cell = c < row.cells.size() ? row.cells[c] : Cell{};
            const qsizetype last = std::min(ncols - 1, c + std::max(1, int(cell.span)) - 1);
            const double width = xs[last + 1] - xs[c] - 2 * kPadX;
            QStringList wrapped;
            // Columns narrower than the padding get no text.
            if (!cell.text.isEmpty() && width > 0)
                wrapped
                    = wrap(cell.text, metrics[cell.bold ? bold : plain], width, kMaxLinesPerCell);
            lines = std::max(lines, int(wrapped.size()));
            texts.append(wrapped);
            for (qsizetype skip = c + 1; skip <= last; ++skip)
                texts.append(QStringList{});
            c = last;
        }
        // The height is lines times the plain font's line spacing plus padding, capped at the
        // printable height so a row always fits on a fresh page. Three lines at 230 twips give 690
        // + 40 = 730.
        const double maxHeight = bottomEdge() - topEdge();
        return std::min(maxHeight, lines * lineHeight + 2 * kPadY);
    };
    auto drawRow = [&](int page,
                       const Row &row,
                       const QList<QStringList> &texts,
                       double top,
                       double height,
                       int shade) {
        // A non-zero shade fills the whole table width with an opaque colour, taking shade as RGB.
        if (shade != 0) {
            Item fill;
            fill.kind = Item::Fill;
            fill.color = QRgb(shade) | 0xff000000u;
            fill.rect = QRect(int(left), int(top), int(tableRight - left), int(height));
            addItem(page, std::move(fill));
        }
        for (qsizetype c = 0; c < ncols && c < texts.size(); ++c) {
            const Cell &cell = c < row.cells.size() ? row.cells[c] : Cell{};
            const qsizetype last = std::min(ncols - 1, c + std::max(1, int(cell.span)) - 1);
            const double cellLeft = xs[c] + kPadX;
            const double cellWidth = xs[last + 1] - xs[c] - 2 * kPadX;
            // Same rule as paragraphs: lines beyond those the newlines make mean the text was
            // wrapped.
            const bool broken = texts[c].size() > cell.text.count(u'\n') + 1;
            double lineTop = top + kPadY;
            for (const QString &line : texts[c]) {
                // Lines that would run more than one twip past the row's bottom are not drawn,
                // which trims text in rows capped at the page height.
                if (lineTop + lineHeight > top + height + 1)
                    break;
                Item item;
                item.kind = Item::Text;
                item.font = cell.bold ? bold : plain;
                item.flags
                    = quint16(table.columns[c].align | Qt::AlignVCenter | Qt::TextSingleLine);
                item.rect = QRect(int(cellLeft),
                                  int(lineTop),
                                  int(std::ceil(cellWidth)),
                                  int(std::ceil(lineHeight)));
                item.text = line;
                item.broken = broken;
                addItem(page, std::move(item));
                lineTop += lineHeight;
            }
            c = last;
        }
    };

    // One piece of the table on one page: its rows, borders and dump entry.
    int page = targetPage();
    double chunkTop = y;
    int chunkFirst = 1;
    bool headerOnPage = false;
    // The tops of ruled rows on the current page, drawn when the chunk is closed.
    QList<double> ruleYs;
    // -1 means no header was drawn in this chunk.
    double headerBottom = -1;
    QList<QStringList> texts;
    // Where the line between column b-1 and b started on this page; a cell spanning the line
    // interrupts it.
    QList<double> segmentTop(ncols + 1, y);

    // Draws one page's box lines: the top only for tbBoxColumns, then the bottom, the left side,
    // each inner boundary from where its segment started, the right side and the line under the
    // header. Boundaries at or beyond tableRight are skipped. A dump entry for rows
    // chunkFirst..lastRow follows.
    auto closeChunk = [&](int lastRow, double bottom) {
        if (page <= 0)
            return;
        const int border = table.border;
        if (border == tbBoxColumns || border == tbBoxColumnsNoTop) {
            if (border == tbBoxColumns)
                addLine(page, left, chunkTop, tableRight, chunkTop);
            addLine(page, left, bottom, tableRight, bottom);
            addLine(page, left, chunkTop, left, bottom);
            for (qsizetype b = 1; b < ncols && xs[b] < tableRight; ++b) {
                if (segmentTop[b] < bottom)
                    addLine(page, xs[b], segmentTop[b], xs[b], bottom);
            }
            addLine(page, tableRight, chunkTop, tableRight, bottom);
            if (headerBottom >= 0)
                addLine(page, left, headerBottom, tableRight, headerBottom);
        }
        for (double ry : std::as_const(ruleYs))
            addLine(page, left, ry, tableRight, ry);
        Entry entry;
        entry.kind = Entry::TableChunk;
        entry.font = plain;
        entry.headerShown = headerOnPage;
        entry.x = int(left);
        entry.y = int(chunkTop);
        entry.table = tableIndex;
        entry.firstRow = chunkFirst;
        entry.lastRow = lastRow;
        addEntry(page, entry);
    };
    auto placeHeader = [&]() {
        headerOnPage = false;
        headerBottom = -1;
        if (!table.hasHeader)
            return;
        // A separate list is needed because texts holds the wrapped lines of the body row about to
        // be drawn.
        QList<QStringList> headerTexts; // the body row's texts are in use meanwhile
        const double h = rowHeight(table.header, headerTexts);
        drawRow(page, table.header, headerTexts, y, h, table.headerShade);
        y += h;
        headerBottom = y;
        headerOnPage = true;
    };

    // A table that would start with its header alone at the foot of a page starts on the next.
    if (overlayPage == 0 && !table.rows.isEmpty() && y > topEdge()) {
        // Only when y is below the top edge, so a table already at the top of a page never breaks
        // here.
        QList<QStringList> scratch;
        const double needed = (table.hasHeader ? rowHeight(table.header, scratch) : 0)
                              + rowHeight(table.rows.first(), scratch);
        if (y + needed > bottomEdge()) {
            newPage();
            if (overflow)
                return;
            page = targetPage();
            chunkTop = y;
        }
    }
    // Column-boundary segments start at the table's top, after any page break above.
    segmentTop.fill(y);
    placeHeader();
    // The first body row on a page is drawn even when it does not fit, so an oversized row cannot
    // cause endless page breaks.
    bool fresh = true; // nothing of the body on this page yet
    for (int r = 1; r <= table.rows.size(); ++r) {
        const Row &row = table.rows[r - 1];
        const double h = rowHeight(row, texts);
        if (overlayPage == 0 && y + h > bottomEdge() && !fresh) {
            // Closes the rows drawn so far on this page before moving on.
            closeChunk(r - 1, y);
            newPage();
            if (overflow)
                return;
            page = targetPage();
            chunkTop = y;
            chunkFirst = r;
            ruleYs.clear();
            segmentTop.fill(y);
            // Only the value 1 repeats the header; otherwise the new chunk has no header line.
            if (table.repeatHeader == 1)
                placeHeader();
            else
                headerOnPage = false, headerBottom = -1;
            // The hook may have moved the position below the header area.
        }
        // A rule is drawn at the row's top edge.
        if (row.rule)
            ruleYs.append(y);
        for (qsizetype c = 0; c < ncols && c < row.cells.size(); ++c) {
            // A boundary covered by a span is drawn down to this row's top and restarts below it.
            // With cells 1-2 of row 2 spanning, boundary 1 is drawn from the chunk top to row 2's
            // top and resumes at row 2's bottom.
            const qsizetype last = std::min(ncols - 1, c + std::max(1, int(row.cells[c].span)) - 1);
            for (qsizetype b = c + 1; b <= last; ++b) {
                if (segmentTop[b] < y
                    && (table.border == tbBoxColumns || table.border == tbBoxColumnsNoTop))
                    addLine(page, xs[b], segmentTop[b], xs[b], y);
                segmentTop[b] = y + h;
            }
            c = last;
        }
        drawRow(page, row, texts, y, h, table.bodyShade);
        y = far(y + h);
        fresh = false;
    }
    // The last chunk runs to the final row. x goes back to the left edge and y stays below the
    // table.
    closeChunk(int(table.rows.size()), y);
    x = leftEdge();
}

// --- Showing, printing, saving ----------------------------------------------------------------

int PrintDocument::previewPage() const
{
    return d->shownPage;
}

void PrintDocument::setPreviewPage(int page)
{
    // Clamped to 1..page count, or 0 without pages. Scroll ranges are recomputed for the current
    // page size and zoom, the view returns to the top, and the signal fires only when the number
    // changed.
    page = d->pages.isEmpty() ? 0 : std::clamp(page, 1, int(d->pages.size()));
    const bool changed = page != d->shownPage;
    d->shownPage = page;
    resizeEvent(nullptr);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (changed)
        emit previewPageChanged(page);
}

int PrintDocument::zoom() const
{
    return d->zoom;
}

void PrintDocument::setZoom(int percent)
{
    // Limited to 10..400 percent; scroll ranges follow.
    d->zoom = std::clamp(percent, 10, 400);
    resizeEvent(nullptr);
    viewport()->update();
}

void PrintDocument::paintPage(QPainter &painter, int page) const
{
    // The painter must already map one unit to one twip. Drawing is clipped to the paper, and the
    // font is switched only when it differs from the previous text item's.
    if (page < 1 || page > d->pages.size())
        return;
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(kLineWidth);
    painter.setPen(pen);
    const QRectF clip(0, 0, d->pageWidth(), d->pageHeight());
    painter.setClipRect(clip, Qt::IntersectClip);
    int fontInUse = -1;
    for (const Data::Item &item : d->pages[page - 1].items) {
        switch (item.kind) {
        case Data::Item::Fill:
            painter.fillRect(item.rect, QColor::fromRgb(item.color));
            break;
        case Data::Item::Line:
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case Data::Item::Text:
            if (item.font != fontInUse) {
                painter.setFont(d->fonts[item.font]);
                fontInUse = item.font;
            }
            painter.drawText(item.rect, item.flags, item.text);
            break;
        }
    }
    painter.restore();
}

bool PrintDocument::printTo(QPagedPaintDevice &device, int fromPage, int toPage) const
{
    // The range is clamped to existing pages. An empty range, a painter that fails to start or a
    // failed newPage gives false.
    fromPage = std::max(1, fromPage);
    toPage = std::min(toPage, int(d->pages.size()));
    if (fromPage > toPage)
        return false;
    const bool landscape = d->pageWidth() > d->pageHeight();
    // A4 with no margins, landscape when the pages are wider than tall.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int page = fromPage; page <= toPage; ++page) {
        if (page > fromPage && !device.newPage())
            return false;
        painter.save();
        // A device that keeps its own margins paints from the printable area's corner.
        painter.scale(device.logicalDpiX() / kInch, device.logicalDpiY() / kInch);
        paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

bool PrintDocument::savePdf(const QString &fileName) const
{
    // Without pages nothing is written and false is returned. Otherwise every page is printed at
    // 1200 dpi.
    if (d->pages.isEmpty())
        return false;
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setCreator(u"BRX"_s);
    writer.setTitle(u"BRX"_s);
    return printTo(writer, 1, int(d->pages.size()));
}

QByteArray PrintDocument::toCsv(const QList<QStringList> &leadingRows) const
{
    // Fields holding ";", a quote, CR or LF are quoted, with quotes doubled: a"b becomes "a""b".
    auto field = [](const QString &text) -> QString {
        if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n')
            && !text.contains(u'\r'))
            return text;
        QString quoted = text;
        quoted.replace(u"\""_s, u"\"\""_s);
        return u'"' + quoted + u'"';
    };
    QString out;
    auto line = [&](const QStringList &cells) {
        QStringList fields;
        for (const QString &cell : cells)
            fields.append(field(cell));
        // Semicolon-separated, with CRLF line ends.
        out += fields.join(u';') + u"\r\n"_s;
    };
    for (const QStringList &row : leadingRows)
        line(row);
    // Blocks are parted by a blank line. Leading rows count as a block, so the first table is
    // parted from them.
    bool first = leadingRows.isEmpty();
    QStringList groupHeader; // the columns of the group block being written
    for (const Table &t : std::as_const(d->tables)) {
        auto cells = [&](const Row &r) {
            QStringList texts;
            for (qsizetype c = 0; c < t.columns.size(); ++c)
                texts.append(c < r.cells.size() ? r.cells[c].text : QString());
            return texts;
        };
        // With a group, the label heads an extra first column, the value fills it on every row,
        // and a third string replaces the header's first cell. Group {L, V, H} and header [Name,
        // Qty] give [L, H, Qty], with rows [V, ...].
        const bool grouped = t.group.size() >= 2;
        QStringList header = t.hasHeader ? cells(t.header) : QStringList();
        if (grouped) {
            if (!header.isEmpty() && t.group.size() > 2)
                header[0] = t.group[2];
            header.prepend(t.group[0]);
        }
        // A group's tables with the same columns make one block: one header, rows after rows.
        const bool goesOn = grouped && !groupHeader.isEmpty() && header == groupHeader;
        groupHeader = grouped ? header : QStringList();
        if (!goesOn) {
            if (!first)
                out += u"\r\n"_s;
            first = false;
            if (t.hasHeader)
                line(header);
        }
        for (const Row &r : t.rows)
            line(grouped ? QStringList{t.group[1]} + cells(r) : cells(r));
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QList<PrintDocument::DrawnText> PrintDocument::drawnTexts(int page) const
{
    QList<DrawnText> out;
    if (page < 1 || page > d->pages.size())
        return out;
    for (const Data::Item &item : std::as_const(d->pages[page - 1].items)) {
        if (item.kind != Data::Item::Text || item.text.isEmpty())
            continue;
        // Where QPainter::drawText puts the line in the item's rectangle.
        const QFontMetricsF &fm = d->metrics[item.font];
        const QRectF rect(item.rect);
        const double width = fm.horizontalAdvance(item.text);
        double left = rect.left();
        if (item.flags & Qt::AlignRight)
            left = rect.right() - width;
        else if (item.flags & Qt::AlignHCenter)
            left = rect.left() + (rect.width() - width) / 2;
        const double top = rect.top() + (rect.height() - fm.height()) / 2;
        out.append(DrawnText{item.text, QRectF(left, top, width, fm.height()), item.broken});
    }
    return out;
}

QList<QLineF> PrintDocument::drawnLines(int page) const
{
    QList<QLineF> out;
    if (page < 1 || page > d->pages.size())
        return out;
    for (const Data::Item &item : std::as_const(d->pages[page - 1].items)) {
        // Each line comes back from its stored endpoints, in twips, in drawing order.
        if (item.kind == Data::Item::Line)
            out.append(QLineF(item.rect.topLeft(), item.rect.bottomRight()));
    }
    return out;
}

QString PrintDocument::dump(bool withPositions) const
{
    // Sizes are shown in points, pixel size divided by 20, with at most 4 significant digits.
    auto fontText = [&](int f) {
        const QFont &font = d->fonts[f];
        QString s
            = font.family() + u' ' + QString::number(font.pixelSize() / kTwipsPerPoint, 'g', 4);
        if (font.bold())
            s += u" bold"_s;
        if (font.underline())
            s += u" underline"_s;
        return s;
    };
    auto at = [&](int x, int y) {
        return withPositions ? u" @"_s + QString::number(x) + u',' + QString::number(y) : QString();
    };
    // Bold cells appear in asterisks and spans above 1 as "{span n}" before the text.
    auto rowText = [](const Row &row) {
        QStringList cells;
        for (const Cell &cell : row.cells) {
            QString s = cell.text;
            if (cell.bold)
                s = u'*' + s + u'*';
            if (cell.span > 1)
                s = u"{span "_s + QString::number(cell.span) + u"}"_s + s;
            cells.append(s);
        }
        return cells.join(u" | "_s);
    };
    QString out;
    // The orientation reported comes from the page size, not the setting.
    out += u"document pages=%1 orientation=%2\n"_s.arg(d->pages.size())
               .arg(d->pageWidth() > d->pageHeight() ? 1 : 0);
    for (qsizetype p = 0; p < d->pages.size(); ++p) {
        out += u"page %1\n"_s.arg(p + 1);
        for (const Data::Entry &e : d->pages[p].entries) {
            if (e.kind == Data::Entry::Text) {
                out += u"  text [%1]%2 \"%3\"\n"_s.arg(fontText(e.font), at(e.x, e.y), e.text);
                continue;
            }
            const Table &t = d->tables[e.table];
            // A chunk starting after row 1 is marked continued. The header is listed only where it
            // was drawn on that page.
            const bool continued = e.firstRow > 1;
            out += u"  table %1%2 border=%3 format=\"%4\" font=[%5]%6\n"_s.arg(e.table + 1)
                       .arg(continued ? u" continued"_s : QString())
                       .arg(t.border)
                       .arg(t.format, fontText(e.font), at(e.x, e.y));
            if (e.headerShown)
                out += u"    header: "_s + rowText(t.header) + u'\n';
            for (int r = e.firstRow; r <= e.lastRow && r <= t.rows.size(); ++r) {
                const Row &row = t.rows[r - 1];
                out += u"    row %1%2: "_s.arg(r).arg(row.rule ? u" rule"_s : QString())
                       + rowText(row) + u'\n';
            }
        }
    }
    return out;
}

// --- Preview --------------------------------------------------------------------------------

namespace {
constexpr int kPreviewGap = 12;
}

// 96 pixels per inch at 100%: 11906 twips give 793 pixels, or 396 at 50%.
static QSize pagePixels(double widthTwips, double heightTwips, int zoom)
{
    const double scale = 96.0 / kInch * zoom / 100.0;
    return QSize(int(widthTwips * scale), int(heightTwips * scale));
}

void PrintDocument::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (d->shownPage < 1 || d->shownPage > d->pages.size())
        return;
    const QSize size = pagePixels(d->pageWidth(), d->pageHeight(), d->zoom);
    // Centred when the viewport is wider than the page, otherwise kept a gap from the left and
    // moved by the scroll bars.
    const int left = std::max(kPreviewGap, (viewport()->width() - size.width()) / 2);
    painter.translate(left - horizontalScrollBar()->value(),
                      kPreviewGap - verticalScrollBar()->value());
    // A translucent shadow offset by 4 pixels, then the white paper, then the page scaled from
    // twips to pixels.
    painter.fillRect(QRect(QPoint(4, 4), size), QColor(0, 0, 0, 80));
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = 96.0 / kInch * d->zoom / 100.0;
    painter.scale(scale, scale);
    paintPage(painter, d->shownPage);
}

void PrintDocument::resizeEvent(QResizeEvent *)
{
    // Also called directly with nullptr from setPreviewPage and setZoom, so the event is never
    // read. Ranges are the page plus gaps minus the viewport, and 0 when it fits.
    const QSize size = pagePixels(d->pageWidth(), d->pageHeight(), d->zoom);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, size.width() + 2 * kPreviewGap - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, size.height() + 2 * kPreviewGap - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void PrintDocument::keyPressEvent(QKeyEvent *event)
{
    // Combinations with Ctrl or Alt, and any keys not handled below, go to the scroll area.
    // PageUp/PageDown step through pages, while Home and End jump to the first and last.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_PageDown:
        if (d->shownPage < d->pages.size())
            setPreviewPage(d->shownPage + 1);
        break;
    case Qt::Key_PageUp:
        if (d->shownPage > 1)
            setPreviewPage(d->shownPage - 1);
        break;
    case Qt::Key_Home:
        setPreviewPage(1);
        break;
    case Qt::Key_End:
        setPreviewPage(int(d->pages.size()));
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PrintDocument::wheelEvent(QWheelEvent *event)
{
    QAbstractScrollArea::wheelEvent(event);
}
