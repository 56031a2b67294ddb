#pragma once

#include <QString>

class frmQP;

// The report renderer: the server composes a report as mark-up lines (a code character, one
// separator character the renderer skips, a text), and the renderer writes them into the print
// document of a preview window as they arrive. One report at a time for the whole program.
//
// The life of a report: make frmQP, StartReport(window), every report line of the answer to
// ReportLine, then FinishReport, which shows the preview and returns when it is closed.

// Binds the renderer to the window's print document and resets the report state. The page top
// position is the one value kept from the previous report until the first table sets it.
void StartReport(frmQP &window);

// Applies one mark-up line. Lines whose code is unknown are ignored; a line while no window is
// bound changes only the state.
void ReportLine(const QString &line);

// Ends the document, hands the window the title and the information lines (for saving), draws
// the page headers (layout 1) or fills the page list (layout 3), and shows the window modally.
// Returns when the user closes it.
void FinishReport();

// The overlay of layout 1 on every page: user line, title, print time, "Side p/N" and the
// information block; adds each page to the page list.
void DrawPageHeaders(frmQP &window, const QString &title, const QString &informationBlock);

// The number of "$" in the text (the line breaks of an information block), at most 32767.
qint16 CountLineBreaks(const QString &text);

// The number a mark-up text begins with (leading blanks skipped, "." as the decimal point, 0 when
// none), rounded to a whole number (halves to the even neighbour) and held in the 16-bit range.
qint16 ReportNumber(const QString &text);
