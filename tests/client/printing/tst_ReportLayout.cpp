#include "app/ServerLogin.h"
#include "app/Startup.h"
#include "controls/PrintDocument.h"
#include "dialogs/RegisterDialog.h"
#include "printing/RequestReport.h"
#include "printing/frmQP.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"
#include "WidgetHelpers.h"

#include <QComboBox>
#include <QFontInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Every report as the real brx-server composes it from its demo company, rendered into the
// preview: on its first and its last page no two texts overlap, no line crosses a text, no text
// is wrapped for want of room in its column, and nothing is drawn outside the printable area.
// ctest runs it once per font set (fonts/*.conf); BRX_TEST_ARIAL names the family that stands
// in for Arial in the set.
class tst_ReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reportWindows_data();
    void reportWindows();
    void accountStatement();

private:
    // The layout problems of the preview's first and last page; the preview is closed.
    void checkPreview(QDialog &dialog);

    ServerProcess m_server{{u"--demo"_s, u"--fixed-time"_s, u"20240517123456"_s}};
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSeams> m_seams;
    QStringList m_problems;
    int m_previews = 0;
};

namespace {

// What a printer can reach of a sheet: not the outer quarter inch.
constexpr double kPaperEdge = 360;
// Rounding of positions to whole twips: boxes that share less than this do not overlap.
constexpr double kSlack = 2;

QString describe(const PrintDocument::DrawnText &text)
{
    const QRect r = text.box.toRect();
    return u"\"%1\" (%2,%3 %4x%5)"_s.arg(text.text).arg(r.left()).arg(r.top()).arg(r.width()).arg(
        r.height());
}

bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    return common.width() > kSlack && common.height() > kSlack;
}

// A border or rule is drawn across the text's box.
bool crosses(const QLineF &line, const QRectF &box)
{
    const QRectF inner = box.adjusted(kSlack, kSlack, -kSlack, -kSlack);
    if (line.y1() == line.y2()) {
        const double from = std::min(line.x1(), line.x2()), to = std::max(line.x1(), line.x2());
        return line.y1() > inner.top() && line.y1() < inner.bottom() && to > inner.left()
               && from < inner.right();
    }
    if (line.x1() == line.x2()) {
        const double from = std::min(line.y1(), line.y2()), to = std::max(line.y1(), line.y2());
        return line.x1() > inner.left() && line.x1() < inner.right() && to > inner.top()
               && from < inner.bottom();
    }
    return QRectF(line.p1(), line.p2()).normalized().intersects(inner);
}

QStringList pageProblems(const PrintDocument &vp, int page)
{
    QStringList problems;
    const QString where = u"page %1/%2: "_s.arg(page).arg(vp.PageCount());
    const QList<PrintDocument::DrawnText> texts = vp.drawnTexts(page);
    const QList<QLineF> lines = vp.drawnLines(page);
    const double bottom = vp.PageHeight() - std::max(kPaperEdge, vp.MarginBottom());
    const QRectF area(QPointF(std::max(kPaperEdge, vp.MarginLeft()), kPaperEdge),
                      QPointF(vp.PageWidth() - std::max(kPaperEdge, vp.MarginRight()), bottom));
    if (texts.isEmpty())
        problems << where + u"no text"_s;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const PrintDocument::DrawnText &a = texts[i];
        if (!area.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(a.box))
            problems << where + describe(a) + u" outside the printable area"_s;
        if (a.broken)
            problems << where + describe(a) + u" wrapped in its column"_s;
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            if (overlap(a.box, texts[j].box))
                problems << where + describe(a) + u" overlaps "_s + describe(texts[j]);
        }
        for (const QLineF &line : lines) {
            if (crosses(line, a.box)) {
                problems << where + describe(a) + u" crossed by a line"_s;
                break;
            }
        }
    }
    return problems;
}

bool ready(QDialog &dialog)
{
    return static_cast<RegisterDialog &>(dialog).firstActivationDone();
}

// Steps "name=value": a list's entry by position, or a date or number typed over as a person
// does.
void fillIn(QDialog &dialog, const QStringList &steps)
{
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    for (const QString &step : steps) {
        const QString name = step.section(u'=', 0, 0);
        const QString value = step.section(u'=', 1);
        auto *field = dialog.findChild<QWidget *>(name);
        QVERIFY2(field, qPrintable(name));
        if (auto *box = qobject_cast<QComboBox *>(field)) {
            box->setCurrentIndex(value.toInt());
            continue;
        }
        typeOver(field, value);
    }
}

} // namespace

void tst_ReportLayout::initTestCase()
{
    const QString family = qEnvironmentVariable("BRX_TEST_ARIAL", u"DejaVu Sans"_s);
    // A family found in more than one place is named with its foundry: "Nimbus Sans [UKWN]".
    QVERIFY2(QFontInfo(QFont(u"Arial"_s)).family().startsWith(family),
             qPrintable(u"Arial is drawn in "_s + QFontInfo(QFont(u"Arial"_s)).family()
                        + u", not "_s + family
                        + u": run the test through ctest, which names"
                          u" its fonts in FONTCONFIG_FILE"_s));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_ReportLayout::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_seams = startClient(m_server, m_folder->path());
    m_seams->clock->current = QDateTime(QDate(2024, 5, 17), QTime(12, 40));
    QVERIFY(logInToDemo(u"ADM"_s));
    RegisterAllWindows();
    m_problems.clear();
    m_previews = 0;
    m_seams->modal->on(u"frmQP"_s, [this](QDialog &dialog) { checkPreview(dialog); });
}

void tst_ReportLayout::cleanup()
{
    QCOMPARE(m_seams->modal->unexpected, QStringList());
    unregisterAllWindows();
    m_seams.reset();
    m_folder.reset();
}

void tst_ReportLayout::checkPreview(QDialog &dialog)
{
    ++m_previews;
    auto &window = static_cast<frmQP &>(dialog);
    const PrintDocument &vp = *window.VP;
    m_problems << pageProblems(vp, 1);
    if (vp.PageCount() > 1)
        m_problems << pageProblems(vp, vp.PageCount());
    QTest::mouseClick(window.cmdExit, Qt::LeftButton);
}

void tst_ReportLayout::reportWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("input");

    // The demo's four weeks of history before its date, 17 May 2024.
    const QStringList weeks = {u"tdbdFrom=19042024"_s};
    const QStringList day = {u"tdbdFrom=10052024"_s, u"tdbdTo=10052024"_s};
    QTest::newRow("customers") << u"frmPrCust"_s << QStringList();
    QTest::newRow("drivers") << u"frmPrDriv"_s << QStringList{u"cmbSort=1"_s};
    QTest::newRow("merchandise") << u"frmPrMerc"_s << QStringList();
    QTest::newRow("sales per merchandise") << u"frmPrSalMerc"_s << weeks;
    QTest::newRow("sales per merchandise, one department")
        << u"frmPrSalMerc"_s << QStringList{u"cmbDepa=1"_s} + weeks;
    QTest::newRow("sales per department") << u"frmPrSalDep"_s << weeks;
    QTest::newRow("sales per department, one")
        << u"frmPrSalDep"_s << QStringList{u"cmbDepa=1"_s} + weeks;
    QTest::newRow("VAT detailed, one day")
        << u"frmPrTaxRepDet"_s << QStringList{u"cmbDepa=0"_s} + day;
    QTest::newRow("VAT summary") << u"frmPrTaxRepSum"_s << QStringList{u"cmbDepa=0"_s} + weeks;
    QTest::newRow("VAT summary, a month")
        << u"frmPrTaxRepSum"_s << QStringList{u"cmbDepa=0"_s, u"tdbdFrom=17042024"_s};
    QTest::newRow("driver settlements") << u"frmPrDrivZList"_s << weeks;
    QTest::newRow("one driver settlement") << u"frmPrDrivZOne"_s << QStringList{u"tdbnZID=1"_s};
    QTest::newRow("department settlements") << u"frmPrDepaZList"_s << weeks;
    QTest::newRow("one department settlement")
        << u"frmPrDepaZOne"_s << QStringList{u"tdbnZNumber=1"_s};
    QTest::newRow("kilometres") << u"frmPrKMList"_s << weeks;
    QTest::newRow("driver statistics") << u"frmPrDrivStat"_s << weeks;
    QTest::newRow("card transfers") << u"frmPrCCSend"_s << weeks;
    QTest::newRow("invoice journal") << u"frmPrInvoJo"_s << QStringList{u"tdbdFrom=01012024"_s};
    QTest::newRow("invoices") << u"frmPrInvoS"_s << QStringList{u"tdbnFrom=1"_s, u"tdbnTo=9"_s};
    QTest::newRow("reminder list") << u"frmPrRemList"_s << QStringList();
    QTest::newRow("one reminder") << u"frmPrOneRem"_s << QStringList{u"tdbnInvoNum=1"_s};
    QTest::newRow("extra discount log") << u"frmPrXDiscLog"_s << weeks;
    QTest::newRow("cancellation log") << u"frmPrCanLog"_s << weeks;
}

void tst_ReportLayout::reportWindows()
{
    QFETCH(QString, window);
    QFETCH(QStringList, input);
    ::act(*m_seams->modal, window, ready, [&](QDialog &d) {
        fillIn(d, input);
        QVERIFY(press(d, "cmdOK"));
        // The reminder window waits for the next number.
        if (d.isVisible())
            QVERIFY(press(d, "cmdCancel"));
    });
    QVERIFY(openWindow(window));
    QCOMPARE(m_previews, 1);
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join(u'\n')));
}

// The account statement is asked for from the customer search.
void tst_ReportLayout::accountStatement()
{
    QCOMPARE(RequestReport(u"R_CUSTACCOUNT"_s, u"1"_s), Exchange::Answered);
    QCOMPARE(m_previews, 1);
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join(u'\n')));
}

QTEST_MAIN(tst_ReportLayout)
#include "tst_ReportLayout.moc"
