/*
 * Report preview window and its replaceable save-file hook. build lays out the page list, the four
 * buttons and the PrintDocument VP, and wires them together: choosing a page in cmbSide moves VP,
 * and VP's page changes move cmbSide back without echoing. Printing asks printerSystem() for a
 * printer and a page range before calling VP->printTo. PDF and CSV saving ask the current
 * SaveFileChooser for a name, offering the one from suggestedFileName. The heading data given to
 * setHeading feeds both that offered name and the first rows of the CSV.
 */
#include "frmQP.h"

#include "common/Messages.h"
#include "common/Modal.h"
#include "common/WindowUtils.h"
#include "controls/PrintDocument.h"
#include "printing/PrinterAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Default chooser: a modal save dialog that accepts new or existing file names.
class QtSaveFileChooser final : public SaveFileChooser
{
public:
    QString saveFileName(QWidget *parent,
                         const QString &caption,
                         const QString &suggestedName,
                         const QString &filter) override
    {
        QFileDialog dialog(parent, caption, suggestedName, filter);
        dialog.setObjectName(u"dlgSaveFile"_s);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Any result other than Accepted, such as Esc or closing the dialog, returns the empty
        // string that callers read as cancelled.
        if (runModal(dialog) != QDialog::Accepted)
            return {};
        // value(0) yields an empty string rather than failing if the dialog hands back no file.
        return dialog.selectedFiles().value(0);
    }
};

// A function-local static, so the default chooser is made on first use, and one chooser serves the
// whole program until it is replaced.
std::unique_ptr<SaveFileChooser> &currentChooser()
{
    static std::unique_ptr<SaveFileChooser> chooser = std::make_unique<QtSaveFileChooser>();
    return chooser;
}

} // namespace

void setSaveFileChooser(std::unique_ptr<SaveFileChooser> chooser)
{
    // A null argument never leaves the slot empty, so saveFileChooser can always dereference it.
    currentChooser() = chooser ? std::move(chooser) : std::make_unique<QtSaveFileChooser>();
}

SaveFileChooser &saveFileChooser()
{
    return *currentChooser();
}

void frmQP::setHeading(const QString &title, const QList<QStringList> &information)
{
    m_title = title;
    m_information = information;
}

// Example: the title " MVA/rapport " with no dated line is simplified to "MVA/rapport", the slash
// becomes a dash, and with extension pdf the result is "MVA-rapport.pdf".
QString frmQP::suggestedFileName(const QString &extension) const
{
    // The period is the first information value holding a date (Periode, Fakturadato, ...).
    static const QRegularExpression date(u"\\d{2}\\.\\d{2}\\.\\d{4}"_s);
    QString name = m_title.simplified();
    for (const QStringList &line : m_information) {
        // Only the second part of a line is checked, and only the first line matching the
        // dd.mm.yyyy pattern is appended.
        if (line.size() > 1 && line.at(1).contains(date)) {
            name += u' ' + line.at(1).simplified();
            break;
        }
    }
    // Characters that no file system or shell takes kindly in a name.
    static const QRegularExpression unfit(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s);
    name.replace(unfit, u"-"_s);
    name = name.trimmed();
    // Leading dots and dashes are removed, so "-.x" becomes "x"; a name made only of them ends up
    // empty, which the next check replaces.
    while (name.startsWith(u'.') || name.startsWith(u'-'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = u"rapport"_s;
    // Only the stem is cut at 150 characters, so the dot and the extension always survive.
    return name.left(150) + u'.' + extension;
}

QByteArray frmQP::csv() const
{
    // The title and the information lines first, so that the file tells what it holds.
    QList<QStringList> heading;
    if (!m_title.isEmpty())
        heading.append({m_title});
    // Each line is taken by value, so the trimming below changes a copy and never m_information.
    for (QStringList line : m_information) {
        // A label is printed as "Periode: "; in its own cell it needs no colon.
        QString &label = line.first();
        label = label.trimmed();
        // The colon is dropped only when a value follows; a line with a single part keeps it.
        if (line.size() > 1 && label.endsWith(u':'))
            label.chop(1);
        for (qsizetype i = 1; i < line.size(); ++i)
            line[i] = line[i].trimmed();
        heading.append(line);
    }
    return VP->toCsv(heading);
}

frmQP::frmQP(QWidget *parent)
    : QDialog(parent)
{
    build();
}

frmQP::~frmQP() = default;

void frmQP::build()
{
    setObjectName(u"frmQP"_s);
    setWindowTitle(u"Forhåndsvisning"_s);

    lblSide = new QLabel(u"Side"_s, this);
    lblSide->setObjectName(u"lblSide"_s);
    cmbSide = new QComboBox(this);
    cmbSide->setObjectName(u"cmbSide"_s);
    cmbSide->setMinimumContentsLength(6);
    lblSide->setBuddy(cmbSide);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Not auto-default: otherwise a button that took focus would become the one that Enter
        // presses.
        b->setAutoDefault(false);
        // Out of the tab order: Tab moves between the page list and the page.
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    cmdPrint = button("cmdPrint", u"Utskrift (F2)"_s);
    cmdPdf = button("cmdPdf", u"Lagre PDF"_s);
    cmdCsv = button("cmdCsv", u"Eksporter CSV"_s);
    cmdExit = button("cmdExit", u"Avslutt"_s);

    VP = new PrintDocument(this);
    // The preview starts at 100 % zoom, and the window size set below is chosen to fit that.
    VP->setZoom(100);

    auto *top = new QHBoxLayout;
    top->addWidget(lblSide);
    top->addWidget(cmbSide);
    top->addStretch(1);
    top->addWidget(cmdPrint);
    top->addWidget(cmdPdf);
    top->addWidget(cmdCsv);
    top->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(VP, 1);

    connect(cmdPrint, &QPushButton::clicked, this, &frmQP::printDocument);
    connect(cmdPdf, &QPushButton::clicked, this, &frmQP::savePdf);
    connect(cmdCsv, &QPushButton::clicked, this, &frmQP::saveCsv);
    // Avslutt accepts rather than rejects the dialog; keyPressEvent routes Esc to this button, so
    // both end the same way.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // WindowShortcut lets F2 fire from any widget in this window, not only from a focused button.
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &frmQP::printDocument);

    connect(cmbSide, &QComboBox::currentIndexChanged, this, &frmQP::pageListChosen);
    connect(VP, &PrintDocument::previewPageChanged, this, &frmQP::previewPaged);
    // While the report is written, the text of every new page starts below its header area.
    connect(VP, &PrintDocument::newPageStarted, this, [this](int) {
        // When m_pageTop is 0 or less, VP keeps its own starting position on the new page.
        if (m_pageTop > 0)
            VP->setCurrentY(m_pageTop);
    });

    // A page at 100 % fits the window's width; as high as the screen allows.
    QSize size(900, 1000);
    // Without a primary screen the 900 by 1000 default stands; otherwise it shrinks to 90 % of the
    // available area, so an area 800 high allows 720.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    // Centring comes after the resize, so the final size is the one that gets centred.
    CenterForm(*this);
}

void frmQP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs only on the first show; later show events leave the page the user chose in place.
    if (m_activated)
        return;
    m_activated = true;
    if (cmbSide->count() > 0) {
        // setCurrentIndex(0) emits no signal when 0 is already current, so in that case the first
        // page is shown by calling the handler directly.
        if (cmbSide->currentIndex() == 0)
            pageListChosen(0);
        else
            cmbSide->setCurrentIndex(0);
    }
    VP->setFocus();
}

void frmQP::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the preview like Avslutt: nothing in it can be lost.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdExit->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmQP::pageListChosen(int index)
{
    // Index -1 arrives when the list is cleared or empty, and then there is no page to show.
    if (index < 0)
        return;
    bool ok = false;
    const int page = cmbSide->itemText(index).toInt(&ok);
    if (ok) // an entry that is not a page number shows nothing new
        VP->setPreviewPage(page);
    // Focus returns to the page after every choice, so keyboard input goes to the document.
    VP->setFocus();
}

void frmQP::previewPaged(int page)
{
    // Pages outside 1..count have no entry; page n sits at index n-1, so page 3 is at index 2.
    if (page < 1 || page > cmbSide->count())
        return;
    // Blocked so that the index change does not call pageListChosen, which would set the page
    // again and move the focus.
    const QSignalBlocker blocker(cmbSide);
    cmbSide->setCurrentIndex(page - 1);
}

void frmQP::printDocument()
{
    const int pages = VP->PageCount();
    // An empty document opens no printer dialog.
    if (pages == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(u"BRX"_s);
    // The pages carry their own margins: painted from the paper's corner.
    printer.setFullPage(true);
    // Preselects the full range 1..pages in the printer dialog.
    printer.setFromTo(1, pages);
    // A false answer, such as a cancelled dialog, ends here without printing.
    if (!printerSystem().choosePrinter(printer, pages, this))
        return;
    int from = 1;
    int to = pages;
    // Only an explicit page range overrides 1..pages, and a to-page of 0 means up to the last
    // page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage();
        to = printer.toPage() > 0 ? printer.toPage() : pages;
    }
    // The preview is not repainted while the pages go to the printer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VP->viewport()->setUpdatesEnabled(false);
    const bool printed = VP->printTo(printer, from, to);
    // Updates and the cursor are restored before any error message, whether printing worked or
    // not.
    VP->viewport()->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!printed)
        ShowError(u"Rapporten kunne ikke skrives ut."_s);
}

void frmQP::savePdf()
{
    // An empty document offers no PDF; the CSV export has no such check.
    if (VP->PageCount() == 0)
        return;
    QString name = saveFileChooser().saveFileName(
        this, u"Lagre PDF"_s, suggestedFileName(u"pdf"_s), u"PDF-filer (*.pdf)"_s);
    if (name.isEmpty())
        return;
    // The suffix is checked ignoring case, so "Rapport.PDF" is kept as it is, while "Rapport"
    // becomes "Rapport.pdf".
    if (!name.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        name += u".pdf"_s;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = VP->savePdf(name);
    QApplication::restoreOverrideCursor();
    if (!saved)
        ShowError(u"Kunne ikke lagre filen %1."_s.arg(name));
}

void frmQP::saveCsv()
{
    QString name = saveFileChooser().saveFileName(
        this, u"Eksporter CSV"_s, suggestedFileName(u"csv"_s), u"CSV-filer (*.csv)"_s);
    if (name.isEmpty())
        return;
    if (!name.endsWith(u".csv"_s, Qt::CaseInsensitive))
        name += u".csv"_s;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any existing file as it was.
    QSaveFile file(name);
    const QByteArray text = csv();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        ShowError(u"Kunne ikke lagre filen %1."_s.arg(name));
}
