// Rendering whatever report mark-up a server may send: any codes, directives, numbers, measures
// and cells, in any order. Nothing may crash or hang, and the document keeps within its limits.
#include "common/Messages.h"
#include "common/Modal.h"
#include "controls/PrintDocument.h"
#include "printing/ReportRenderer.h"
#include "printing/frmQP.h"
#include "state/GlobalState.h"

#include <QApplication>
#include <QComboBox>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

class SilentMessages final : public MessageHandler
{
public:
    void message(const QString &) override {}
    void error(const QString &) override {}
    bool question(const QString &, bool) override { return false; }
};

// The preview is "closed" at once: the fuzzer looks at the document, not at a person.
class NoModal final : public ModalRunner
{
public:
    int run(QDialog &) override { return 0; }
};

QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_report_renderer";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *created = new QApplication(argc, argv);
        setMessageHandler(std::make_unique<SilentMessages>());
        setModalRunner(std::make_unique<NoModal>());
        gUserName = QStringLiteral("Kari Nordmann");
        return created;
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    if (size == 0)
        return 0;
    // The first byte picks the company (the user line is left out for two of them); the rest is
    // the mark-up, one line per line break.
    gCompanyID = data[0] % 2 ? QStringLiteral("3014") : QStringLiteral("1000");
    const QString markup
        = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    frmQP window;
    StartReport(window);
    qsizetype from = 0;
    while (from <= markup.size()) {
        qsizetype end = markup.indexOf(u'\n', from);
        if (end < 0)
            end = markup.size();
        ReportLine(markup.mid(from, end - from));
        from = end + 1;
    }
    FinishReport();

    const int pages = window.VP->PageCount();
    check(pages >= 0 && pages <= PrintDocument::MaxPages);
    check(window.cmbSide->count() <= pages);
    // A running program's event loop would deliver what the window posted; do it here, so that
    // posted events and deferred deletions do not pile up from one input to the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return 0;
}
