/*
 * Drives each print-setup window of the client through a scripted server fixture and checks what
 * it shows and which report it asks for. init installs a requester on ReportDialog that records
 * "command arguments" into m_reports and returns m_outcome, so reports never reach the server
 * except in requestOnTheWire, which clears the requester. Each test queues the answers to the
 * opening fetches with queueOpening before open, because the window consumes queued answers in
 * order as it opens. The tests then compare the recorded reports, the messages taken from the
 * fixture, and the visibility and focus of the dialog. cleanup removes the requester, drops the
 * fixture and unregisters the windows, and the next init starts afresh.
 */
#include "../registers/RegisterFixture.h"

#include "controls/DateBox.h"
#include "controls/NumberBox.h"
#include "printing/ReportDialog.h"
#include "printing/ReportWindows.h"
#include "state/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The report windows opened by name from the main menu against the scripted server: their
// captions, fields and lists, the period from the server's date, the argument text of every
// report, the keys, and the rules of the VAT, single-settlement and reminder windows.
class tst_ReportWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windows_data();
    void windows();
    void f12_data();
    void f12();
    void f12WithHalfTypedDate();
    void closeWithoutReport_data();
    void closeWithoutReport();
    void periodBackwards_data();
    void periodBackwards();
    void taxReportNeedsDepartment_data();
    void taxReportNeedsDepartment();
    void settlementZeroSendsNothing_data();
    void settlementZeroSendsNothing();
    void reminderWindowStaysOpen();
    void unansweredReportKeepsWindow_data();
    void unansweredReportKeepsWindow();
    void openingWithoutServerCloses_data();
    void openingWithoutServerCloses();
    void serverDateNotADate();
    void requestOnTheWire();

private:
    // Queues the answers to the window's opening fetches: "DEPA", "MGROUP", "USER", "DRIV" and
    // "date" for the server's date (10 March 2026).
    void queueOpening(const QStringList &fetches);
    // Opens the window by its name and runs the action once its opening fetches are done.
    void open(const QString &window, std::function<void(QDialog &)> action);

    // Rebuilt in each init, so queued answers, recorded requests and messages never carry over
    // from one test row to the next.
    std::unique_ptr<RegisterFixture> m_fx;
    QStringList m_reports; // "command arguments", one per report asked for
    // Returned by the requester for every report asked for; tests set Failed or Refused to
    // simulate a report that was not shown, and init puts it back to Answered.
    Exchange m_outcome = Exchange::Answered;
};

namespace {

// Canned answer for each opening fetch. A list row is a <2> element holding an id and a name
// separated by ¹, so "3¹MAJORSTUEN" is entry MAJORSTUEN whose id 3 goes into the report arguments.
QByteArray listAnswer(const QString &table)
{
    if (table == u"DEPA")
        return w(u"<2>3¹MAJORSTUEN</2><2>5¹TØYEN</2>");
    if (table == u"MGROUP")
        return w(u"<2>1¹PIZZA</2><2>4¹DRIKKE</2>");
    if (table == u"USER")
        return w(u"<2>12¹KARI</2><2>15¹OLA</2>");
    if (table == u"DRIV")
        return w(u"<2>7¹PER</2><2>9¹NILS</2>");
    // Every other name, "date" included, gets the server date 20260310, so a misspelt fetch name
    // still yields a date here.
    return "<3>20260310</3>";
}

// The request an opening fetch is expected to send: a list fetch is kind 3 with the table name in
// <d>, and the server date is kind 5 with GETDBDATSTR in <d>.
QByteArray fetchRequest(const QString &table)
{
    if (table == u"date")
        return "<c>5</c><d>GETDBDATSTR</d>";
    // The table names are plain ASCII, so toLatin1 keeps them byte for byte.
    return "<c>3</c><d>" + table.toLatin1() + "</d>";
}

// The window's fields in order: a list as its entries and the selected position, a date or
// number box as the text it shows.
QStringList fieldTexts(const QDialog &dialog)
{
    QStringList out;
    // Direct children come back in the order they were added to the dialog, and the expected lists
    // in windows_data must follow that order; a field placed inside a container widget would be
    // left out.
    for (QWidget *field : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (auto *box = qobject_cast<QComboBox *>(field)) {
            QStringList entries;
            for (int i = 0; i < box->count(); ++i)
                entries << box->itemText(i);
            // For example "cmbDepa <Alle>|MAJORSTUEN|TØYEN @0"; @-1 means nothing is selected yet,
            // as in the VAT windows.
            out << box->objectName() + u' ' + entries.join(u'|') + u" @"
                       + QString::number(box->currentIndex());
        } else if (auto *box = qobject_cast<QAbstractSpinBox *>(field)) {
            // An empty box gives its name followed by a trailing space, as in "tdbnZID ".
            out << box->objectName() + u' ' + box->text();
        }
    }
    return out;
}

// The label captions in child order, compared with the labels column of windows_data.
QStringList labelTexts(const QDialog &dialog)
{
    QStringList out;
    for (QLabel *label : dialog.findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        out << label->text();
    return out;
}

// Steps "name=value": a list's entry by position, or a date or number typed into its box.
void fillIn(QDialog &dialog, const QStringList &steps)
{
    for (const QString &step : steps) {
        // The name is the text before the first '=', and the value is everything after it.
        const QString name = step.section(u'=', 0, 0);
        const QString value = step.section(u'=', 1);
        auto *field = dialog.findChild<QWidget *>(name);
        // The failure names the missing field and returns from fillIn only; the calling test
        // carries on but is already marked failed.
        QVERIFY2(field, qPrintable(name));
        if (auto *box = qobject_cast<QComboBox *>(field))
            box->setCurrentIndex(value.toInt());
        else
            typeOver(field, value);
    }
}

// The server date 20260310 as the date boxes display it; it is the default of every period in the
// rows.
const QString kToday = u"10.03.2026"_s;

} // namespace

void tst_ReportWindows::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    m_reports.clear();
    m_outcome = Exchange::Answered;
    // Stands in for sending, so every report the dialogs ask for lands in m_reports in order; the
    // returned Exchange decides whether the dialog treats the report as shown.
    ReportDialog::setRequester([this](const QString &command, const QString &arguments) {
        m_reports << command + u' ' + arguments;
        return m_outcome;
    });
    RegisterReportWindows();
}

void tst_ReportWindows::cleanup()
{
    // Removes the lambda that captures this test's list, so ReportDialog does not keep recording
    // into it after the test.
    ReportDialog::setRequester({});
    m_fx.reset();
    // Undoes RegisterReportWindows from init, so the next init registers the windows afresh.
    unregisterAllWindows();
}

void tst_ReportWindows::queueOpening(const QStringList &fetches)
{
    // Answers are consumed one per request in queue order, so the list must follow the window's
    // own fetch order, e.g. DEPA, MGROUP, USER, date for frmPrSalMerc.
    for (const QString &fetch : fetches)
        m_fx->answer(listAnswer(fetch));
}

void tst_ReportWindows::open(const QString &window, std::function<void(QDialog &)> action)
{
    // The action is handed to the fixture before the window is opened, since it has to be in place
    // by the time the window appears.
    m_fx->act(window, std::move(action));
    QVERIFY(openWindow(window));
}

// One row per window and input; the report column must match the recorded "command arguments"
// exactly, with ¹ between the arguments.
void tst_ReportWindows::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("fetches");
    QTest::addColumn<QStringList>("fields"); // as the window opens, the first one focused
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QString>("report"); // the command and the argument text

    // The <Alle> entry sits at position 0 and stands for id 0 in the arguments, as in "R_SALDEP
    // 20260310¹20260310¹0".
    const QString depaAll = u"cmbDepa <Alle>|MAJORSTUEN|TØYEN @0"_s;
    const QStringList period = {u"tdbdFrom "_s + kToday, u"tdbdTo "_s + kToday};
    const QStringList periodLabels = {u"Periode"_s, u"--"_s};
    const QStringList depaPeriod = QStringList{depaAll} + period;
    const QStringList depaLabels = QStringList{u"Avdeling"_s} + periodLabels;
    const QStringList depaFetches = {u"DEPA"_s, u"date"_s};
    const QStringList dateOnly = {u"date"_s};

    // The customer and driver windows make no opening fetch; their list position itself is the
    // argument, so private at position 2 gives "R_CUST 2".
    QTest::newRow("customers, all")
        << u"frmPrCust"_s << u"Utskrift av kunder"_s << QStringList{u"Utvalg"_s} << QStringList()
        << QStringList{u"cmbType Alle|Firma|Privat @0"_s} << QStringList() << u"R_CUST 0"_s;
    QTest::newRow("customers, private")
        << u"frmPrCust"_s << u"Utskrift av kunder"_s << QStringList{u"Utvalg"_s} << QStringList()
        << QStringList{u"cmbType Alle|Firma|Privat @0"_s} << QStringList{u"cmbType=2"_s}
        << u"R_CUST 2"_s;
    QTest::newRow("drivers by name")
        << u"frmPrDriv"_s << u"Utskrift av sjåfører"_s << QStringList{u"Sortering"_s}
        << QStringList() << QStringList{u"cmbSort Nr|Navn @0"_s} << QStringList{u"cmbSort=1"_s}
        << u"R_DRIV 1"_s;
    // The sort position is sent as it stands and the group as its id: position 1 with <Alle> gives
    // "1¹0", while PIZZA... position 2 gives DRIKKE, id 4, as "0¹4".
    QTest::newRow("merchandise by code, all groups")
        << u"frmPrMerc"_s << u"Utskrift av varer"_s << QStringList{u"Sortering"_s, u"Varegruppe"_s}
        << QStringList{u"MGROUP"_s}
        << QStringList{u"cmbSort Navn|Kode @0"_s, u"cmbMGroup <Alle>|PIZZA|DRIKKE @0"_s}
        << QStringList{u"cmbSort=1"_s} << u"R_MERC 1¹0"_s;
    QTest::newRow("merchandise by name, one group")
        << u"frmPrMerc"_s << u"Utskrift av varer"_s << QStringList{u"Sortering"_s, u"Varegruppe"_s}
        << QStringList{u"MGROUP"_s}
        << QStringList{u"cmbSort Navn|Kode @0"_s, u"cmbMGroup <Alle>|PIZZA|DRIKKE @0"_s}
        << QStringList{u"cmbMGroup=2"_s} << u"R_MERC 0¹4"_s;
    // Position 1 in the department and user lists gives ids 3 and 12; the groups stay at <Alle>
    // and are sent as 0.
    QTest::newRow("sales per merchandise: department 3, all groups, user 12, one day")
        << u"frmPrSalMerc"_s << u"Salg pr. vare"_s
        << QStringList{u"Avdeling"_s, u"Varegruppe"_s, u"Selger"_s} + periodLabels
        << QStringList{u"DEPA"_s, u"MGROUP"_s, u"USER"_s, u"date"_s}
        << QStringList{depaAll,
                       u"cmbMGroup <Alle>|PIZZA|DRIKKE @0"_s,
                       u"cmbUser <Alle>|KARI|OLA @0"_s}
               + period
        << QStringList{u"cmbDepa=1"_s, u"cmbUser=1"_s} << u"R_SALMERC 3¹0¹12¹20260310¹20260310"_s;
    QTest::newRow("sales per department, all")
        << u"frmPrSalDep"_s << u"Utskrift av salg per avdeling"_s << depaLabels << depaFetches
        << depaPeriod << QStringList() << u"R_SALDEP 20260310¹20260310¹0"_s;
    // cmbDepa=2 picks TØYEN, id 5, and the typed from date goes out as 20260301; this report puts
    // the period first and the department last, while R_DEPAZLIST puts the department first.
    QTest::newRow("sales per department, one, from the first")
        << u"frmPrSalDep"_s << u"Utskrift av salg per avdeling"_s << depaLabels << depaFetches
        << depaPeriod << QStringList{u"cmbDepa=2"_s, u"tdbdFrom=01032026"_s}
        << u"R_SALDEP 20260301¹20260310¹5"_s;
    // The VAT windows have no <Alle> entry and start with nothing selected, so cmbDepa=0 means
    // MAJORSTUEN (3) and cmbDepa=1 TØYEN (5).
    const QString noDepa = u"cmbDepa MAJORSTUEN|TØYEN @-1"_s;
    QTest::newRow("VAT detailed") << u"frmPrTaxRepDet"_s << u"Utskrift av MVA rapport - detaljert"_s
                                  << depaLabels << depaFetches << QStringList{noDepa} + period
                                  << QStringList{u"cmbDepa=1"_s}
                                  << u"R_TAXREP 5¹20260310¹20260310"_s;
    QTest::newRow("VAT summary") << u"frmPrTaxRepSum"_s << u"Utskrift av MVA rapport - sammendrag"_s
                                 << depaLabels << depaFetches << QStringList{noDepa} + period
                                 << QStringList{u"cmbDepa=0"_s, u"tdbdTo=31032026"_s}
                                 << u"R_TAXREPSUM 3¹20260310¹20260331"_s;
    QTest::newRow("driver settlements, all")
        << u"frmPrDrivZList"_s << u"Ansattoppgjør - Liste"_s << depaLabels << depaFetches
        << depaPeriod << QStringList() << u"R_DRIVZLIST 0¹20260310¹20260310"_s;
    // No opening fetch, so windows() expects no request at all before the report.
    QTest::newRow("one driver settlement")
        << u"frmPrDrivZOne"_s << u"Et ansattoppgjør"_s << QStringList{u"Oppgjør ID"_s}
        << QStringList() << QStringList{u"tdbnZID "_s} << QStringList{u"tdbnZID=42"_s}
        << u"R_DRIVZONE 42"_s;
    QTest::newRow("department settlements of department 5")
        << u"frmPrDepaZList"_s << u"Avdelingsoppgjør - Liste"_s << depaLabels << depaFetches
        << depaPeriod << QStringList{u"cmbDepa=2"_s, u"tdbdFrom=01032026"_s}
        << u"R_DEPAZLIST 5¹20260301¹20260310"_s;
    // An emptied from date leaves an empty argument between two separators: "5¹¹20260310".
    QTest::newRow("department settlements, from date emptied")
        << u"frmPrDepaZList"_s << u"Avdelingsoppgjør - Liste"_s << depaLabels << depaFetches
        << depaPeriod << QStringList{u"cmbDepa=2"_s, u"tdbdFrom="_s}
        << u"R_DEPAZLIST 5¹¹20260310"_s;
    QTest::newRow("one department settlement")
        << u"frmPrDepaZOne"_s << u"Et avdelingsoppgjør"_s << QStringList{u"Oppgjør nr"_s}
        << QStringList() << QStringList{u"tdbnZNumber "_s} << QStringList{u"tdbnZNumber=7"_s}
        << u"R_DEPAZONE 7"_s;
    QTest::newRow("kilometres, first driver")
        << u"frmPrKMList"_s << u"Kilometer liste"_s << QStringList{u"Sjåfør"_s} + periodLabels
        << QStringList{u"DRIV"_s, u"date"_s} << QStringList{u"cmbDriv PER|NILS @0"_s} + period
        << QStringList() << u"R_KMLIST 7¹20260310¹20260310"_s;
    QTest::newRow("kilometres, second driver")
        << u"frmPrKMList"_s << u"Kilometer liste"_s << QStringList{u"Sjåfør"_s} + periodLabels
        << QStringList{u"DRIV"_s, u"date"_s} << QStringList{u"cmbDriv PER|NILS @0"_s} + period
        << QStringList{u"cmbDriv=1"_s} << u"R_KMLIST 9¹20260310¹20260310"_s;
    // An emptied to date leaves the text ending in the separator: "20260310¹".
    QTest::newRow("driver statistics, to date emptied")
        << u"frmPrDrivStat"_s << u"Sjåfør-statistikk"_s << periodLabels << dateOnly << period
        << QStringList{u"tdbdTo="_s} << u"R_DRIVSTAT 20260310¹"_s;
    QTest::newRow("card transfer")
        << u"frmPrCCSend"_s << u"Kort-overføring"_s << periodLabels << dateOnly << period
        << QStringList() << u"R_CCSEND 20260310¹20260310"_s;
    QTest::newRow("invoice journal")
        << u"frmPrInvoJo"_s << u"Utskrift av fakturajournal"_s
        << QStringList{u"Fakturadato"_s, u"--"_s} << dateOnly << period
        << QStringList{u"tdbdFrom=01012026"_s} << u"R_INVOJO 20260101¹20260310"_s;
    // A number range is sent as typed even with the first above the last; only the date windows
    // check their order. The unfocused to box shows 0, while the focused from box shows nothing.
    QTest::newRow("invoices, first above last")
        << u"frmPrInvoS"_s << u"Utskrift av fakturaer"_s << QStringList{u"Fakturanr"_s, u"--"_s}
        << QStringList() << QStringList{u"tdbnFrom "_s, u"tdbnTo 0"_s}
        << QStringList{u"tdbnFrom=120"_s, u"tdbnTo=100"_s} << u"R_INVOICE 120¹100"_s;
    QTest::newRow("invoices, both 0")
        << u"frmPrInvoS"_s << u"Utskrift av fakturaer"_s << QStringList{u"Fakturanr"_s, u"--"_s}
        << QStringList() << QStringList{u"tdbnFrom "_s, u"tdbnTo 0"_s} << QStringList()
        << u"R_INVOICE 0¹0"_s;
    // The single date defaults to the server date and is sent as typed, 31032026 as 20260331.
    QTest::newRow("reminder list") << u"frmPrRemList"_s << u"Utskrift av purreliste"_s
                                   << QStringList{u"Forfallsdato t. o. m."_s} << dateOnly
                                   << QStringList{u"tdbdDat "_s + kToday}
                                   << QStringList{u"tdbdDat=31032026"_s} << u"R_REMLIST 20260331"_s;
    QTest::newRow("one reminder") << u"frmPrOneRem"_s << u"Utskrift av Purring"_s
                                  << QStringList{u"Fakturanr"_s} << QStringList()
                                  << QStringList{u"tdbnInvoNum "_s}
                                  << QStringList{u"tdbnInvoNum=17"_s} << u"R_REM 17"_s;
    QTest::newRow("extra discount log")
        << u"frmPrXDiscLog"_s << u"X-Rabatt logg"_s << periodLabels << dateOnly << period
        << QStringList() << u"R_XDISCLOG 20260310¹20260310"_s;
    // With both dates emptied only the separator is left: "R_CANLOG ¹".
    QTest::newRow("cancellation log, both dates emptied")
        << u"frmPrCanLog"_s << u"Annulering logg"_s << periodLabels << dateOnly << period
        << QStringList{u"tdbdFrom="_s, u"tdbdTo="_s} << u"R_CANLOG ¹"_s;
}

void tst_ReportWindows::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, fetches);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, input);
    QFETCH(QString, report);
    queueOpening(fetches);
    bool acted = false;
    // acted proves the action ran; a failing check inside the lambda returns from the lambda only.
    open(window, [&](QDialog &d) {
        acted = true;
        // The first field has the focus; a number box with the focus shows 0 as nothing.
        QVERIFY(activate(d));
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(labelTexts(d), labels);
        QCOMPARE(fieldTexts(d), fields);
        auto *ok = child<QPushButton>(d, "cmdOK");
        auto *cancel = child<QPushButton>(d, "cmdCancel");
        QCOMPARE(ok->text(), u"OK (F12)"_s);
        QCOMPARE(cancel->text(), u"Avbryt"_s);
        // Tab passes the buttons by.
        QVERIFY(!(ok->focusPolicy() & Qt::TabFocus));
        QVERIFY(!(cancel->focusPolicy() & Qt::TabFocus));
        fillIn(d, input);
        // m_outcome is Answered, so the report counts as shown and the window closes, frmPrOneRem
        // excepted.
        QVERIFY(press(d, "cmdOK"));
        QCOMPARE(m_reports, QStringList{report});
        // Only the reminder window stays open for the next one.
        QCOMPARE(d.isVisible(), window == u"frmPrOneRem");
    });
    QVERIFY(acted);
    QList<QByteArray> expected;
    for (const QString &fetch : fetches)
        expected << fetchRequest(fetch);
    // The opening fetches must be all the traffic and in this exact order; the report itself is
    // not among the requests because the requester took it.
    QCOMPARE(m_fx->requests(), expected);
}

void tst_ReportWindows::f12_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("fetches");
    QTest::addColumn<int>("modifiers");
    // On frmPrDepaZList any modifier turns F12 into no request, while frmPrSalMerc asks for its
    // report with every combination in these rows.
    QTest::addColumn<QString>("report"); // empty: none asked for

    const QStringList depaFetches = {u"DEPA"_s, u"date"_s};
    const QStringList salesFetches = {u"DEPA"_s, u"MGROUP"_s, u"USER"_s, u"date"_s};
    const QString depaZ = u"R_DEPAZLIST 0¹20260310¹20260310"_s;
    // Every list stays at <Alle>, sent as 0, and the period stays at the server date.
    const QString sales = u"R_SALMERC 0¹0¹0¹20260310¹20260310"_s;
    QTest::newRow("F12") << u"frmPrDepaZList"_s << depaFetches << 0 << depaZ;
    QTest::newRow("Shift+F12") << u"frmPrDepaZList"_s << depaFetches << int(Qt::ShiftModifier)
                               << QString();
    QTest::newRow("Ctrl+F12") << u"frmPrDepaZList"_s << depaFetches << int(Qt::ControlModifier)
                              << QString();
    QTest::newRow("Alt+F12") << u"frmPrDepaZList"_s << depaFetches << int(Qt::AltModifier)
                             << QString();
    QTest::newRow("F12 without fetches") << u"frmPrCust"_s << QStringList() << 0 << u"R_CUST 0"_s;
    QTest::newRow("sales per merchandise: F12") << u"frmPrSalMerc"_s << salesFetches << 0 << sales;
    QTest::newRow("sales per merchandise: Shift+F12")
        << u"frmPrSalMerc"_s << salesFetches << int(Qt::ShiftModifier) << sales;
    QTest::newRow("sales per merchandise: Ctrl+Alt+F12")
        << u"frmPrSalMerc"_s << salesFetches << int(Qt::ControlModifier | Qt::AltModifier) << sales;
    QTest::newRow("sales per merchandise: Alt+F12")
        << u"frmPrSalMerc"_s << salesFetches << int(Qt::AltModifier) << sales;
}

void tst_ReportWindows::f12()
{
    QFETCH(QString, window);
    QFETCH(QStringList, fetches);
    QFETCH(int, modifiers);
    QFETCH(QString, report);
    queueOpening(fetches);
    open(window, [&](QDialog &d) {
        QVERIFY(activate(d));
        // The key goes to whichever field holds the focus after activate, so F12 has to work from
        // inside a field, not only on the dialog.
        QWidget *field = d.focusWidget();
        QVERIFY(field);
        QTest::keyClick(field, Qt::Key_F12, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_reports, report.isEmpty() ? QStringList() : QStringList{report});
        // The window closes exactly when a report was asked for, since the requester answers.
        QCOMPARE(d.isVisible(), report.isEmpty());
    });
}

// F12 leaves the focus in the date box: a date typed only in part goes back to the box's last
// whole date, as leaving the box does, instead of going out as no date.
void tst_ReportWindows::f12WithHalfTypedDate()
{
    queueOpening({u"date"_s});
    open(u"frmPrDrivStat"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        auto *to = child<DateBox>(d, "tdbdTo");
        // Four digits are only part of a date; the expected to date 20260310 shows that the box
        // fell back to its last whole date.
        typeOver(to, u"0104"_s);
        QTest::keyClick(to, Qt::Key_F12);
    });
    QCOMPARE(m_reports, QStringList{u"R_DRIVSTAT 20260310¹20260310"_s});
}

void tst_ReportWindows::closeWithoutReport_data()
{
    QTest::addColumn<bool>("escape"); // Esc, or a click on Avbryt
    QTest::newRow("Esc") << true;
    QTest::newRow("Avbryt") << false;
}

void tst_ReportWindows::closeWithoutReport()
{
    QFETCH(bool, escape);
    queueOpening({u"DEPA"_s, u"date"_s});
    open(u"frmPrDepaZList"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        if (escape)
            QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
        else
            QVERIFY(press(d, "cmdCancel"));
        QVERIFY(!d.isVisible());
        // Both ways end as Rejected, and no report is asked for.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    });
    QCOMPARE(m_reports, QStringList());
}

void tst_ReportWindows::periodBackwards_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("fetches");
    QTest::addColumn<QStringList>("choices"); // before the dates
    QTest::addColumn<QString>("report");      // once the to date is put right
    const QStringList depaFetches = {u"DEPA"_s, u"date"_s};
    // The from date typed in the test, 11032026, is one day after the default to date 10.03.2026;
    // the report column holds the arguments once the to date is changed to 31032026.
    QTest::newRow("period only") << u"frmPrDrivStat"_s << QStringList{u"date"_s} << QStringList()
                                 << u"R_DRIVSTAT 20260311¹20260331"_s;
    QTest::newRow("department and period")
        << u"frmPrSalDep"_s << depaFetches << QStringList() << u"R_SALDEP 20260311¹20260331¹0"_s;
    // A department is picked first so that only the period can be refused, not the missing
    // department of the VAT window.
    QTest::newRow("VAT, department chosen")
        << u"frmPrTaxRepSum"_s << depaFetches << QStringList{u"cmbDepa=0"_s}
        << u"R_TAXREPSUM 3¹20260311¹20260331"_s;
    QTest::newRow("sales per merchandise")
        << u"frmPrSalMerc"_s << QStringList{u"DEPA"_s, u"MGROUP"_s, u"USER"_s, u"date"_s}
        << QStringList() << u"R_SALMERC 0¹0¹0¹20260311¹20260331"_s;
    QTest::newRow("kilometres") << u"frmPrKMList"_s << QStringList{u"DRIV"_s, u"date"_s}
                                << QStringList() << u"R_KMLIST 7¹20260311¹20260331"_s;
    QTest::newRow("invoice journal") << u"frmPrInvoJo"_s << QStringList{u"date"_s} << QStringList()
                                     << u"R_INVOJO 20260311¹20260331"_s;
}

// A from date after the to date is refused in the window, which stays open with the from date
// focused; put right, the report is asked for.
void tst_ReportWindows::periodBackwards()
{
    QFETCH(QString, window);
    QFETCH(QStringList, fetches);
    QFETCH(QStringList, choices);
    QFETCH(QString, report);
    queueOpening(fetches);
    open(window, [&](QDialog &d) {
        QVERIFY(activate(d));
        fillIn(d, choices);
        auto *from = child<DateBox>(d, "tdbdFrom");
        typeOver(from, u"11032026"_s);
        QTest::keyClick(from, Qt::Key_F12);
        // take() empties the message list, so the check after the OK button sees only the message
        // raised by that press.
        QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Fra-dato er etter til-dato."_s});
        QCOMPARE(m_reports, QStringList());
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), from);
        // The button is refused the same way as F12.
        QVERIFY(press(d, "cmdOK"));
        QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Fra-dato er etter til-dato."_s});
        QCOMPARE(m_reports, QStringList());
        // With the to date moved to 31.03.2026, the from date 11.03.2026 comes before it and the
        // report goes out.
        typeOver(child<DateBox>(d, "tdbdTo"), u"31032026"_s);
        QVERIFY(press(d, "cmdOK"));
        QCOMPARE(m_reports, QStringList{report});
        QVERIFY(!d.isVisible());
    });
}

void tst_ReportWindows::taxReportNeedsDepartment_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("command");
    QTest::newRow("detailed") << u"frmPrTaxRepDet"_s << u"R_TAXREP"_s;
    QTest::newRow("summary") << u"frmPrTaxRepSum"_s << u"R_TAXREPSUM"_s;
}

void tst_ReportWindows::taxReportNeedsDepartment()
{
    QFETCH(QString, window);
    QFETCH(QString, command);
    queueOpening({u"DEPA"_s, u"date"_s});
    open(window, [&](QDialog &d) {
        QVERIFY(activate(d));
        auto *depa = child<QComboBox>(d, "cmbDepa");
        auto *to = child<DateBox>(d, "tdbdTo");
        // A valid to date leaves the missing department as the only reason for refusal.
        typeOver(to, u"31032026"_s);
        QTest::keyClick(to, Qt::Key_F12);
        QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Du må velge avdeling"_s});
        QCOMPARE(m_reports, QStringList());
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), depa);
        // The person picks the first department with the keyboard and asks again.
        QTest::keyClick(depa, Qt::Key_Down);
        // Down from no selection (-1) moves to position 0, MAJORSTUEN, whose id 3 leads the
        // arguments.
        QCOMPARE(depa->currentIndex(), 0);
        QVERIFY(press(d, "cmdOK"));
        QCOMPARE(m_reports, QStringList{command + u" 3¹20260310¹20260331"_s});
        QVERIFY(!d.isVisible());
    });
}

void tst_ReportWindows::settlementZeroSendsNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("command");
    QTest::newRow("driver") << u"frmPrDrivZOne"_s << u"tdbnZID"_s << u"R_DRIVZONE"_s;
    QTest::newRow("department") << u"frmPrDepaZOne"_s << u"tdbnZNumber"_s << u"R_DEPAZONE"_s;
}

void tst_ReportWindows::settlementZeroSendsNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, command);
    // These windows make no opening fetch, so nothing is queued.
    open(window, [&](QDialog &d) {
        QVERIFY(activate(d));
        auto *number = d.findChild<NumberBox *>(field);
        QVERIFY(number);
        QCOMPARE(d.focusWidget(), number);
        // OK and F12 on the empty box both send nothing and leave the window open.
        QVERIFY(press(d, "cmdOK"));
        QTest::keyClick(number, Qt::Key_F12);
        QCOMPARE(m_reports, QStringList());
        QVERIFY(d.isVisible());
        // An explicit 0 is refused the same way, with the focus kept in the box.
        typeOver(number, u"0"_s);
        QTest::keyClick(number, Qt::Key_F12);
        QCOMPARE(m_reports, QStringList());
        QCOMPARE(d.focusWidget(), number);
        // A settlement number other than 0 is sent and the window closes.
        typeOver(number, u"305"_s);
        QTest::keyClick(number, Qt::Key_F12);
        QCOMPARE(m_reports, QStringList{command + u" 305"_s});
        QVERIFY(!d.isVisible());
    });
}

void tst_ReportWindows::reminderWindowStaysOpen()
{
    open(u"frmPrOneRem"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        auto *number = child<NumberBox>(d, "tdbnInvoNum");
        typeOver(number, u"1017"_s);
        QVERIFY(press(d, "cmdOK"));
        QVERIFY(d.isVisible());
        // After an answered report the number goes back to 0 and the box keeps the focus, ready
        // for the next invoice number.
        QCOMPARE(number->value(), 0.0);
        QCOMPARE(d.focusWidget(), number);
        // The next one straight away, by the keyboard alone.
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(number, u"1018"_s);
        QTest::keyClick(number, Qt::Key_F12);
        QVERIFY(d.isVisible());
        // 0 is asked for too.
        QTest::keyClick(number, Qt::Key_F12);
        QCOMPARE(m_reports, (QStringList{u"R_REM 1017"_s, u"R_REM 1018"_s, u"R_REM 0"_s}));
        QVERIFY(press(d, "cmdCancel"));
        QVERIFY(!d.isVisible());
    });
    // Avbryt adds no report to the three already asked for.
    QCOMPARE(m_reports.size(), 3);
}

void tst_ReportWindows::unansweredReportKeepsWindow_data()
{
    QTest::addColumn<int>("outcome");
    QTest::newRow("failed") << int(Exchange::Failed);
    QTest::newRow("refused") << int(Exchange::Refused);
}

// No report was shown: the window stays for another try, and the reminder window keeps its
// number.
void tst_ReportWindows::unansweredReportKeepsWindow()
{
    QFETCH(int, outcome);
    // Set before either window opens, so both see the unanswered outcome on their first report.
    m_outcome = Exchange(outcome);
    open(u"frmPrCust"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        QVERIFY(press(d, "cmdOK"));
        QVERIFY(d.isVisible());
        // After a report that was not shown the OK button is still enabled, so the report can be
        // asked for again.
        QVERIFY(child<QPushButton>(d, "cmdOK")->isEnabled());
    });
    open(u"frmPrOneRem"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        auto *number = child<NumberBox>(d, "tdbnInvoNum");
        typeOver(number, u"1017"_s);
        QTest::keyClick(number, Qt::Key_F12);
        // The number is kept after the unanswered report, so the retry sends 1017 again.
        QCOMPARE(number->value(), 1017.0);
        // Switched inside the window, so the second F12 counts as shown and clears the number.
        m_outcome = Exchange::Answered;
        QTest::keyClick(number, Qt::Key_F12);
        QCOMPARE(number->value(), 0.0);
    });
    QCOMPARE(m_reports, (QStringList{u"R_CUST 0"_s, u"R_REM 1017"_s, u"R_REM 1017"_s}));
}

void tst_ReportWindows::openingWithoutServerCloses_data()
{
    QTest::addColumn<QString>("window");
    // The answered fetches come before the error page; e.g. "users" answers DEPA and MGROUP, and
    // the USER fetch gets the page.
    QTest::addColumn<QStringList>("answered"); // the fetches answered before the error page
    QTest::newRow("departments") << u"frmPrDepaZList"_s << QStringList();
    QTest::newRow("server date") << u"frmPrDepaZList"_s << QStringList{u"DEPA"_s};
    QTest::newRow("users") << u"frmPrSalMerc"_s << QStringList{u"DEPA"_s, u"MGROUP"_s};
    QTest::newRow("date only") << u"frmPrCCSend"_s << QStringList();
}

// Lists or a period that never came are not guessed at: the window closes without a report.
void tst_ReportWindows::openingWithoutServerCloses()
{
    QFETCH(QString, window);
    QFETCH(QStringList, answered);
    queueOpening(answered);
    // Queued after the answered fetches, so the error page meets the first fetch left unanswered.
    m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
    bool acted = false;
    // Hooked straight onto the modal seam instead of through open(), because the window closes by
    // itself and the action only waits for that.
    m_fx->seams.modal->on(window, [&](QDialog &d) {
        acted = true;
        QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }));
        QCOMPARE(d.result(), int(QDialog::Rejected));
    });
    QVERIFY(openWindow(window));
    QVERIFY(acted);
    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    // One connection per answered fetch plus the failing one, so no fetch is tried after the
    // failure; "users" gives 3.
    QCOMPARE(m_fx->server.connectionCount(), answered.size() + 1);
    QCOMPARE(m_reports, QStringList());
}

// An answer that is no date leaves the period empty; the window stays usable.
void tst_ReportWindows::serverDateNotADate()
{
    m_fx->answer(listAnswer(u"DEPA"_s));
    // The answers follow the fetch order, DEPA first and the date second; "2026" is not a whole
    // date.
    m_fx->answer("<3>2026</3>");
    open(u"frmPrDepaZList"_s, [&](QDialog &d) {
        QCOMPARE(m_fx->seams.messages->take(), QStringList{u"FEIL I: SrvGetDatStr"_s});
        QCOMPARE(
            fieldTexts(d),
            (QStringList{u"cmbDepa <Alle>|MAJORSTUEN|TØYEN @0"_s, u"tdbdFrom "_s, u"tdbdTo "_s}));
        // OK still asks for the report, with <Alle> as 0 and both dates empty: "0¹¹".
        QVERIFY(press(d, "cmdOK"));
    });
    QCOMPARE(m_reports, QStringList{u"R_DEPAZLIST 0¹¹"_s});
}

// Through RequestReport to the server: a report request of kind 8, the command in <d> and the
// argument text in <e>, every character one byte of Windows-1252.
void tst_ReportWindows::requestOnTheWire()
{
    // With no requester the report goes out through the fixture's server, so its bytes can be
    // inspected.
    ReportDialog::setRequester({});
    // The preview, where there is one, is closed at once.
    m_fx->seams.modal->on(u"frmQP"_s, [](QDialog &d) { d.reject(); });
    queueOpening({u"DEPA"_s, u"date"_s});
    // The answer to the report request itself, queued after the two opening answers.
    m_fx->answer("");
    open(u"frmPrDepaZList"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        child<QComboBox>(d, "cmbDepa")->setCurrentIndex(2);
        typeOver(child<DateBox>(d, "tdbdFrom"), u"01032026"_s);
        QVERIFY(press(d, "cmdOK"));
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(m_fx->opened(), (QStringList{u"frmPrDepaZList"_s, u"frmQP"_s}));
    // Requests 0 and 1 are the DEPA and date fetches, so the report is request 2; value() returns
    // an empty array if there are fewer, and the comparison then fails instead of reading out of
    // range.
    QCOMPARE(m_fx->requests().value(2), w(u"<c>8</c><d>R_DEPAZLIST</d><e>5¹20260301¹20260310</e>"));
}

// The dialogs are widgets, so the test runs inside a QApplication set up by QTEST_MAIN.
QTEST_MAIN(tst_ReportWindows)
#include "tst_ReportWindows.moc"
