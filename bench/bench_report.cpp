// A report of 10,000 rows (five columns, header repeated on each page, page headers drawn over
// every finished page as the renderer does): written into the preview and the first page shown,
// and saved as PDF. The peak memory of the process (VmHWM) is reported as a counter.
#include "controls/PrintDocument.h"
#include "printing/frmQP.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

double peakMegabytes()
{
    // Reads the Linux per-process status file. VmHWM is given in kB, so a line "VmHWM:   204800
    // kB" gives 200.0 MB. If the file cannot be read or has no such line, the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The calls the renderer makes for a table of kRows rows and the page headers.
void writeReport(frmQP &window)
{
    PrintDocument &vp = *window.VP;
    window.setPageTopPosition(1500);
    vp.setOrientation(0);
    vp.setMarginLeft(400.0);
    vp.StartDoc();
    vp.StartTable();
    vp.setCurrentY(1500.0);
    // Five columns, each with its own width and alignment code, and a header text with the same
    // number of |-separated titles.
    vp.AddTable(QStringLiteral("<1200|<3500|>1800|>1800|^1500"),
                QStringLiteral("Nr|Kunde|Beløp|Mva|Dato"),
                {},
                std::nullopt,
                0,
                false);
    vp.setFontBold(false);
    vp.setTableCell(PrintDocument::tcRepeatHeader, 1);
    vp.setFontSize(8);
    // Row r is joined with the same character it is split at, so it always gives five cells; r = 3
    // gives "3", "KUNDE NUMMER 21", "39,50", "3,25" and the date.
    for (int r = 1; r <= kRows; ++r) {
        vp.setTableCell(PrintDocument::tcRows, r, 1, r);
        const QString row = QString::number(r) + QStringLiteral("·KUNDE NUMMER ")
                            + QString::number(r * 7) + QStringLiteral("·")
                            + QString::number(r * 13 % 100000) + QStringLiteral(",50·")
                            + QString::number(r % 997) + QStringLiteral(",25·07.12.2026");
        int c = 1;
        for (const QString &cell : row.split(QChar(0xB7)))
            vp.setTableCell(PrintDocument::tcText, r, c++, cell);
    }
    vp.setTableCell(PrintDocument::tcRowRule, kRows, 1, 1);
    vp.setTableCell(PrintDocument::tcFontBold, kRows, 1, kRows, 5, true);
    vp.setTableBorder(2);
    vp.setTableCell(PrintDocument::tcFontBold, 0, 1, 0, 5, true);
    vp.EndTable();
    vp.EndDoc();
    vp.setMarginRight(vp.MarginLeft());
    // The page count is known only after EndDoc, so the page headers are drawn as overlays
    // afterwards; each shows "Side p/n" with the final n.
    const int pages = vp.PageCount();
    for (int p = 1; p <= pages; ++p) {
        vp.StartOverlay(p);
        vp.setCurrentX(vp.MarginLeft());
        vp.setCurrentY(500.0);
        vp.setFontName(QStringLiteral("Arial"));
        vp.setFontSize(12);
        vp.setFontBold(true);
        vp.Paragraph(QStringLiteral("Salg per kunde"));
        vp.setFontSize(10);
        vp.setFontBold(false);
        const QString side = QStringLiteral("Side %1/%2").arg(p).arg(pages);
        // Right-aligns the page number 300 units inside the right margin, which has just been set
        // equal to the left one.
        vp.setCurrentX(vp.PageWidth() - vp.MarginRight() - 300 - vp.TextWidth(side));
        vp.setCurrentY(900.0);
        vp.Paragraph(side);
        vp.EndOverlay();
        // The page choice box gets one entry per page, with the page number as its data.
        window.cmbSide->addItem(QString::number(p), p);
    }
}

void BM_PreviewShown(benchmark::State &state)
{
    for (auto _ : state) {
        frmQP window;
        writeReport(window);
        window.show();
        // Grabbing the viewport forces the first page to be painted inside the timed loop.
        window.VP->viewport()->grab(); // the first page painted
        benchmark::DoNotOptimize(window.VP->PageCount());
    }
    // The page count is taken from a separate build after the loop, outside the timing.
    state.counters["pages"] = [] {
        frmQP w;
        writeReport(w);
        return w.VP->PageCount();
    }();
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_PreviewShown)->Unit(benchmark::kMillisecond);

void BM_SavePdf(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        frmQP window;
        writeReport(window);
        // Every iteration overwrites the same file, and its size is read once after the loop.
        if (!window.VP->savePdf(dir.filePath(QStringLiteral("report.pdf"))))
            state.SkipWithError("PDF not written");
    }
    state.counters["pdf_kB"] = QFile(dir.filePath(QStringLiteral("report.pdf"))).size() / 1024.0;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_SavePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is set, so the widgets can run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fprintf(stderr, "peak memory (VmHWM): %.1f MB\n", peakMegabytes());
    return 0;
}
