#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;

// The print document and its preview: reports are written into it page by page (text
// paragraphs, tables), finished, then shown, printed or saved. Every page is kept as one display
// list in twips; the preview, a printer and a PDF writer all paint pages through paintPage(), so
// what is seen is what is printed.
//
// Units: positions, widths and margins are twips (1/1440 inch) measured from the page's top-left
// corner. Setters that take a QString read a measure: a number of twips, or a number followed by
// cm, mm, in, pt or tw (letter case not counting, "." as the decimal point); an unreadable
// measure leaves the value unchanged. The paper is A4.
//
// Output (Paragraph, tables) before StartDoc or after EndDoc is dropped, except inside
// StartOverlay/EndOverlay, which draws on a page of the finished document.
//
// Limits, so that absurd input cannot exhaust memory: at most MaxPages pages (a NewPage past it
// stays on the last page and further output there is clipped), font sizes are drawn between 1
// and MaxFontSize points, margins are kept so that at least one inch stays printable, at most
// MaxColumns columns, MaxRows rows per table, MaxTextLength characters per text or cell.
class PrintDocument : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int MaxPages = 5000;
    static constexpr int MaxFontSize = 200;
    static constexpr int MaxColumns = 64;
    static constexpr int MaxRows = 200000;
    static constexpr int MaxTextLength = 20000;

    // TableCell settings.
    enum TableCellSetting {
        // Write 1 to repeat the header row at the top of every page the table continues on
        // (0: header only on the first page). Read: the current value.
        tcRepeatHeader = 1,
        // Read only: the number of columns of the table being built.
        tcCols = 2,
        // Read or write: the number of rows of the body (rows are 1..n, the header is row 0).
        tcRows = 3,
        // Write 1 on a cell of a row: a rule is drawn above that row (a closing or total row).
        tcRowRule = 8,
        // Write n > 1 on a cell: it spans n columns (its neighbours' texts are not drawn).
        tcColSpan = 17,
        // Read or write: the text of a cell.
        tcText = 18,
        // Write true/false on a range of cells: bold text.
        tcFontBold = 25,
    };
    // TableBorder styles.
    enum TableBorderStyle {
        tbNone = 0,
        // A box around the table, lines between the columns and under the header.
        tbBoxColumns = 2,
        // As tbBoxColumns without the top line (the table reads as the continuation of the
        // one above it).
        tbBoxColumnsNoTop = 10,
    };

    explicit PrintDocument(QWidget *parent = nullptr);
    ~PrintDocument() override;

    // --- Building the document ---------------------------------------------------------
    // Starts an empty document (the previous one is dropped) on a first page; the page size
    // follows Orientation, CurrentX/CurrentY go to the top-left margin corner.
    void StartDoc();
    // Ends the document; PageCount is final from here. The preview shows page 1.
    void EndDoc();
    bool isDocumentOpen() const; // between StartDoc and EndDoc
    // Starts a new page: the position goes to the top-left margin corner, then newPageStarted is
    // emitted (directly), so that a handler may move CurrentY below the page's header area.
    void NewPage();

    // 0 portrait, 1 landscape; takes effect at StartDoc.
    int Orientation() const;
    void setOrientation(int orientation);

    double MarginLeft() const;
    double MarginRight() const;
    double MarginTop() const;
    double MarginBottom() const;
    void setMarginLeft(double twips);
    void setMarginRight(double twips);
    void setMarginTop(double twips);
    void setMarginBottom(double twips);
    void setMarginLeft(const QString &measure);
    void setMarginRight(const QString &measure);
    void setMarginTop(const QString &measure);
    void setMarginBottom(const QString &measure);

    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double twips);
    void setCurrentY(double twips);
    void setCurrentX(const QString &measure);
    void setCurrentY(const QString &measure);

    // Width and height of the page in twips (follows Orientation until StartDoc).
    double PageWidth() const;
    double PageHeight() const;
    // Pages of the document (the pages so far while it is being built).
    int PageCount() const;

    // The font of the next output. An empty name keeps the font. A size of 0 or less is kept as
    // given and drawn at 1 point; sizes above MaxFontSize are drawn at MaxFontSize.
    QString FontName() const;
    double FontSize() const;
    bool FontBold() const;
    bool FontUnderline() const;
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool bold);
    void setFontUnderline(bool underline);

    // The control's default (text) property: outputs the text at the current position as one
    // paragraph, wrapped at the right margin; afterwards CurrentX is the left margin and
    // CurrentY the next line. Outside an overlay a line that does not fit above the bottom
    // margin goes to a new page first.
    void Paragraph(const QString &text);
    // Width in twips of the text in the current font (the widest line if it holds line breaks).
    double TextWidth(const QString &text) const;

    // Draws on top of page `page` (1..PageCount) of the finished document until EndOverlay;
    // the position and font are kept, nothing paginates. A page out of range draws nowhere.
    void StartOverlay(int page);
    void EndOverlay();

    // --- Tables -------------------------------------------------------------------------
    // A table is built between StartTable and EndTable and laid out at EndTable, at CurrentY
    // from the left margin, in the font current at EndTable; rows that do not fit go on a new
    // page (newPageStarted is emitted, the header repeated when tcRepeatHeader is 1).
    // Afterwards CurrentY is just below the table. A StartTable while a table is being built
    // drops that table.
    void StartTable();
    // format: columns separated by "|", each an optional alignment "<", ">" or "^" and a width
    // (twips, or a number with a unit); an empty format is one column as wide as the printable
    // page; a width that cannot be read is 1440. Columns that reach past the right margin are
    // shortened or dropped. header: header cells separated by "|"; empty: no header row.
    // body: rows separated by "\n", cells by "|". Shades are 0xRRGGBB; 0 or none: no shade.
    // append: true adds the rows of body to the table instead of replacing it.
    void AddTable(const QString &format,
                  const QString &header,
                  const QString &body = {},
                  std::optional<int> headerShade = std::nullopt,
                  int bodyShade = 0,
                  bool append = false);
    void EndTable();
    bool isTableOpen() const;

    // Writes a setting for the cells row1..row2 x col1..col2 (row 0 is the header row; a
    // missing last row/column is the first one). Cells beyond the columns are dropped; rows
    // beyond the row count are ignored except for tcRows, which sets the count (MaxRows at most).
    void setTableCell(int setting, const QVariant &value);
    void setTableCell(int setting, int row, int col, const QVariant &value);
    void setTableCell(int setting, int row1, int col1, int row2, int col2, const QVariant &value);
    QVariant TableCell(int setting, int row = 0, int col = 1) const;

    // The group the table being built belongs to, for the CSV only: its label, its value and,
    // optionally, what its header's first cell stands for (the preview shows the value there).
    // Empty: none.
    void setTableGroup(const QStringList &group);

    // Border style of the table being built (TableBorderStyle); it stays for later tables.
    int TableBorder() const;
    void setTableBorder(int style);

    // --- Showing, printing, saving -------------------------------------------------------
    // The page shown in the preview (1..PageCount; 0 while there are none).
    int previewPage() const;
    void setPreviewPage(int page);
    // Zoom in percent: 100 shows the page at its size on a 96-dpi screen.
    int zoom() const;
    void setZoom(int percent);

    // Paints page `page` with its top-left corner at the painter's origin, one twip being one
    // painter unit (scale the painter to the device first).
    void paintPage(QPainter &painter, int page) const;
    // Sets the device's page size and orientation and paints pages from..to on it, one device
    // page each; false when the device cannot be painted on or there are no such pages.
    bool printTo(QPagedPaintDevice &device, int fromPage, int toPage) const;
    // Saves the whole document as a PDF file; false when the file cannot be written.
    bool savePdf(const QString &fileName) const;

    // All tables of the document in order, as CSV for spreadsheets: UTF-8 with a byte-order
    // mark, ";" between cells, "\r\n" between rows, cells quoted when they hold ";", a quote or
    // a line break; a header row when the table has one; a blank line between tables. The
    // leading rows (a title, a period) come first, and a blank line after them. A table of a
    // group gets its label as a first column, the value in every row, and the following tables
    // with the same columns go on in the same block.
    QByteArray toCsv(const QList<QStringList> &leadingRows = {}) const;

    // What a page shows, for checks of its layout. A text's box is where its characters go: its
    // advance width placed by its alignment, from the font's ascent to its descent. broken: the
    // text did not fit its width and goes on in a further line.
    struct DrawnText
    {
        QString text;
        QRectF box;
        bool broken = false;
    };
    QList<DrawnText> drawnTexts(int page) const;
    // The lines of a page (borders and rules) from one end to the other.
    QList<QLineF> drawnLines(int page) const;

    // A plain-text picture of the document for tests: per page its texts and tables in the
    // order they were drawn (overlays last), with fonts, border styles and cell settings; with
    // positions the twips of each text and table are added.
    QString dump(bool withPositions = false) const;

signals:
    // During building: a page was started (by NewPage or by pagination); page is its number.
    void newPageStarted(int page);
    // The page shown in the preview changed (by setPreviewPage or by the user paging).
    void previewPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
