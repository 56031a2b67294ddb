/*
 * Drives the order overview window, its filter dialog and its driver-change dialog against a
 * RegisterFixture whose scripted server answers each request with the next queued answer. The
 * tests then compare the requests sent, the messages raised, and the list and labels shown. Each
 * test queues every answer a step will consume before the key press or click that triggers it, in
 * the order the window asks. The filter lives in the gOv globals, so tests set them directly to
 * stand for an earlier filter, and read them back afterwards. Dialogs opened by the window are
 * handled by callbacks registered with act, which run while the dialog is up.
 */
#include "../registers/RegisterFixture.h"

#include "controls/DateBox.h"
#include "followup/FollowupWindows.h"
#include "followup/OV.h"
#include "followup/frmOV.h"
#include "records/C_ORDERS.h"
#include "state/FollowupState.h"
#include "state/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using Requests = QList<QByteArray>;
using Answers = QList<QByteArray>;

// The order overview with its filter and driver-change windows against the scripted server: the
// business day, the list's parameter text as the filter makes it, the labels, and show, print,
// cancel and driver change with every refusal.
class tst_frmOV : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void businessDay_data();
    void businessDay();
    void openingKeepsTheRestOfTheFilter();
    void labels_data();
    void labels();
    void noListIsNoCount_data();
    void noListIsNoCount();
    void noServerClockNoList();
    void nothingSelectedDoesNothing_data();
    void nothingSelectedDoesNothing();
    void showsTheSelectedOrder();
    void printsACopy_data();
    void printsACopy();
    void cancel_data();
    void cancel();
    void cancelWithoutTheOrder_data();
    void cancelWithoutTheOrder();
    void filterParameterText_data();
    void filterParameterText();
    void filterOpensReset();
    void filterHalfTypedDateWithF12();
    void filterWithoutServerClockKeepsPeriod();
    void driverChangeRefused_data();
    void driverChangeRefused();
    void driverChange_data();
    void driverChange();
    void opensByName();

private:
    // Queues the answers of the opening (server date, time, the list) and shows the window until
    // its first activation is done.
    void open(frmOV &window,
              const QByteArray &date = "20260310",
              const QByteArray &time = "12:00:00",
              const QByteArray &rows = {});
    // Holds the scripted server, the recorded requests and the seams for messages, the launcher
    // and modal dialogs. It is rebuilt for every test function and dropped after it.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// Two orders as the server lists them.
const QByteArray kRows = w(u"<2>41¹1001    ORD  SEN  22334455              STORGATA 12</2>"
                           u"<2>42¹1002    ORD  NOR  90011223              KIRKEVEIEN 3</2>");

// The first request of every opening and of every filter opening. kTime always follows it, and the
// two answers together decide the business day.
const QByteArray kOpening = "<c>5</c><d>GETDBDATSTR</d>";
const QByteArray kTime = "<c>5</c><d>GETDBTIMSTR</d>";

// Wraps one value the way the server answers single-value look-ups such as the date, the time, a
// name or a key.
QByteArray value(const QByteArray &v)
{
    return "<3>" + v + "</3>";
}

// The list's request with the parameters, every character one byte of Windows-1252.
QByteArray ordList(const QString &parameters)
{
    return "<c>2</c><d>ORDLIST</d><e>" + parameters.toLatin1() + "</e>";
}

// Lets expected parameters be written as u"" literals holding the U+00B9 separator. It goes
// through QString to the overload above.
QByteArray ordList(const char16_t *parameters)
{
    return ordList(QString::fromUtf16(parameters));
}

// An order record as the server sends it, with the given fields filled in.
QByteArray orderRecord(const QHash<int, QString> &fields)
{
    // Gives one empty string per C_ORDERS field, so fields not given stay empty but keep their
    // place. For example, three fields with only the first set join to "a¹¹¹", one separator per
    // field.
    QStringList parts(C_ORDERS::FieldCount);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts[it.key()] = it.value();
    // U+00B9 lies inside Latin-1, so toLatin1 turns every separator into the single byte 0xB9 that
    // the requests compare against.
    return w(u"<5>") + (parts.join(u'\u00B9') + u'\u00B9').toLatin1() + "</5>";
}

// Clicks the row as a person does, which selects it.
void clickRow(QListWidget *list, int row)
{
    // Clicks the centre of the row's visual rectangle on the viewport. The row must be laid out,
    // and selection comes only from this click, not from the current row.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QStringList comboTexts(const QComboBox *box)
{
    // Collects the item texts in combo order, so a whole choice list can be compared as one joined
    // string.
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

void tst_frmOV::init()
{
    // Gives each test function a fresh fixture, so queued answers and recorded requests never
    // carry over from one test to the next.
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_frmOV::cleanup()
{
    m_fx.reset();
    // Also empties the window registry, so the registration made in opensByName does not outlast
    // that test.
    unregisterAllWindows();
}

void tst_frmOV::open(frmOV &window,
                     const QByteArray &date,
                     const QByteArray &time,
                     const QByteArray &rows)
{
    // The answers are queued before show because the first activation asks for the date, the time
    // and the list, in that order. Each request takes the next answer.
    m_fx->answer(value(date));
    m_fx->answer(value(time));
    // Tests isNull rather than isEmpty. The default argument gives the two rows of kRows, while an
    // explicitly empty but non-null array gives an empty list.
    m_fx->answer(rows.isNull() ? kRows : rows);
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmOV::layout()
{
    frmOV window;
    // The heading is compared character for character, padding included, because it lines up with
    // the fixed-width row texts.
    QCOMPARE(window.objectName(), u"frmOV"_s);
    QCOMPARE(child<QLabel>(window, "lblHead")->text(),
             u"Nr      Selg Avd  Kunde                 Gate                       Bestillt    "
             u"Leveres     Utkj   Lev   Beløp   Sj  St"_s);
    // Tab moves between the list and the driver change only.
    for (const char *name : {"cmdShow", "cmdPrint", "cmdCancelOrder", "cmdFilter", "cmdExit"})
        QVERIFY2(!(child<QPushButton>(window, name)->focusPolicy() & Qt::TabFocus), name);
    QVERIFY(child<QPushButton>(window, "cmdEdit")->focusPolicy() & Qt::TabFocus);
    const std::pair<const char *, QString> captions[] = {
        {"cmdShow", u"Vis (F2)"_s},
        {"cmdPrint", u"Kopi (F3)"_s},
        {"cmdCancelOrder", u"Annuler (F4)"_s},
        {"cmdFilter", u"Filter (F5)"_s},
        {"cmdEdit", u"Endre sjåfør (F6)"_s},
        {"cmdExit", u"Avslutt"_s},
    };
    // The captions name the function keys used by the key-press tests below: F2 show, F3 copy, F4
    // cancel, F5 filter and F6 driver change.
    for (const auto &[name, caption] : captions)
        QCOMPARE(child<QPushButton>(window, name)->text(), caption);
}

void tst_frmOV::businessDay_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("period");
    // The business day turns at 06:00, so a server time before then belongs to the day before. At
    // 05:59:59 on 20260310 the list asks for 20260309, and at 06:00:00 it asks for 20260310. The
    // parameter order is from¹to¹shop¹customer¹order¹driver¹user¹pick-up. Opening fills in only
    // the two dates, zeroes the keys and leaves pick-up empty.
    QTest::newRow("05:59 is the day before")
        << QByteArray("20260310") << QByteArray("05:59:59") << u"20260309¹20260309¹0¹¹¹0¹0¹"_s
        << u"09.03.2026 - 09.03.2026"_s;
    QTest::newRow("06:00 is the day")
        << QByteArray("20260310") << QByteArray("06:00:00") << u"20260310¹20260310¹0¹¹¹0¹0¹"_s
        << u"10.03.2026 - 10.03.2026"_s;
    QTest::newRow("midnight") << QByteArray("20260310") << QByteArray("00:00:00")
                              << u"20260309¹20260309¹0¹¹¹0¹0¹"_s << u"09.03.2026 - 09.03.2026"_s;
    QTest::newRow("late evening") << QByteArray("20260310") << QByteArray("23:59:59")
                                  << u"20260310¹20260310¹0¹¹¹0¹0¹"_s
                                  << u"10.03.2026 - 10.03.2026"_s;
    // The day-before rule crosses year and month ends. 02:30 on 1 January 2026 gives 31 December
    // 2025. 05:00 on 1 March 2024 gives 29 February, which exists in 2024.
    QTest::newRow("new year's night")
        << QByteArray("20260101") << QByteArray("02:30:00") << u"20251231¹20251231¹0¹¹¹0¹0¹"_s
        << u"31.12.2025 - 31.12.2025"_s;
    QTest::newRow("leap day") << QByteArray("20240301") << QByteArray("05:00:00")
                              << u"20240229¹20240229¹0¹¹¹0¹0¹"_s << u"29.02.2024 - 29.02.2024"_s;
}

void tst_frmOV::businessDay()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(QString, parameters);
    QFETCH(QString, period);
    frmOV window;
    open(window, date, time);

    // Opening sends exactly these three requests and nothing more, since no heading look-up is
    // needed with every key at 0.
    QCOMPARE(m_fx->requests(), (Requests{kOpening, kTime, ordList(parameters)}));
    auto *list = child<QListWidget>(window, "lstList");
    QCOMPARE(rowTexts(list),
             (QStringList{u"1001    ORD  SEN  22334455              STORGATA 12"_s,
                          u"1002    ORD  NOR  90011223              KIRKEVEIEN 3"_s}));
    // The row data holds the number before the first ¹ of each server row (41 and 42). The shown
    // text is the rest of the row.
    QCOMPARE(list->item(1)->data(Qt::UserRole).toDouble(), 42.0);
    // Opening leaves no row selected, and selectedKey reports that as -1.
    QCOMPARE(selectedKey(list), -1.0);
    QCOMPARE(child<QLabel>(window, "lblPeriod")->text(), period);
    QCOMPARE(child<QLabel>(window, "lblCount")->text(), u"Antall bestillinger i listen: 2"_s);
    // lblFailed appears only when the list could not be fetched. See the two failure tests below.
    QVERIFY(!child<QLabel>(window, "lblFailed")->isVisible());
}

void tst_frmOV::openingKeepsTheRestOfTheFilter()
{
    // Earlier in the run the filter was set; opening takes the period and the shop back only.
    gOvFromDate = u"20260101"_s;
    gOvToDate = u"20260131"_s;
    gOvDepaKey = 15;
    gOvDrivKey = 4;
    gOvUserKey = 2;
    gOvCustID = u"22334455"_s;
    gOvPicDel = u"D"_s;
    // The answers are, in order: date, time, list, then the driver name and the user name for the
    // heading. No shop name is asked for, because opening sets the shop key back to 0.
    m_fx->answer(value("20260310"));
    m_fx->answer(value("12:00:00"));
    m_fx->answer(kRows);
    m_fx->answer(value("11"));
    m_fx->answer(value("ORD"));
    frmOV window;
    window.show();
    QVERIFY(waitActivated(window));

    // The dates become the business day 20260310 and the shop becomes 0. Customer 22334455, driver
    // 4, user 2 and pick-up D stay from the earlier filter.
    QCOMPARE(m_fx->requests(),
             (Requests{kOpening,
                       kTime,
                       ordList(u"20260310¹20260310¹0¹22334455¹¹4¹2¹D"),
                       w(u"<c>5</c><d>GETSTRFLD</d><e>DRIV¹NUMBER¹4</e>"),
                       w(u"<c>5</c><d>GETSTRFLD</d><e>USERS¹USERID¹2</e>")}));
    QCOMPARE(child<QLabel>(window, "lblDepa")->text(), QString());
    QCOMPARE(child<QLabel>(window, "lblDriv")->text(), u"11"_s);
    QCOMPARE(child<QLabel>(window, "lblUser")->text(), u"ORD"_s);
    // Pick-up D shows as Lever, P as Hent, and B as an empty label, as the labels rows show.
    QCOMPARE(child<QLabel>(window, "lblPicDel")->text(), u"Lever"_s);
    QCOMPARE(child<QLabel>(window, "lblCustomer")->text(), u"22334455"_s);
}

void tst_frmOV::labels_data()
{
    QTest::addColumn<double>("depa");
    QTest::addColumn<QString>("orderNum");
    QTest::addColumn<QString>("picDel");
    QTest::addColumn<Answers>("answers");      // of the heading look-ups
    QTest::addColumn<Requests>("lookups");     // after the list
    QTest::addColumn<QStringList>("expected"); // period, depa, driv, user, picdel, cust, order
    // With an order number set, only lblOrderNum is filled. The period and the other labels stay
    // blank, and no name look-up goes out, even though shop key 15 is set.
    QTest::newRow("order number and nothing else")
        << 15.0 << u"1001"_s << u"P"_s << Answers{} << Requests{}
        << QStringList{{}, {}, {}, {}, {}, {}, u"1001"_s};
    QTest::newRow("shop, pick-up")
        << 15.0 << QString() << u"P"_s << Answers{value("SENTRUM")}
        << Requests{w(u"<c>5</c><d>GETSTRFLD</d><e>DEPA¹NAME¹15</e>")}
        << QStringList{
               u"01.03.2026 - 10.03.2026"_s, u"SENTRUM"_s, {}, {}, u"Hent"_s, u"KARI"_s, {}};
    // Shop key 0 means every shop, so no name look-up is sent. Pick-up B leaves its label empty.
    QTest::newRow("both") << 0.0 << QString() << u"B"_s << Answers{} << Requests{}
                          << QStringList{
                                 u"01.03.2026 - 10.03.2026"_s, {}, {}, {}, {}, u"KARI"_s, {}};
}

void tst_frmOV::labels()
{
    QFETCH(double, depa);
    QFETCH(QString, orderNum);
    QFETCH(QString, picDel);
    QFETCH(Answers, answers);
    QFETCH(Requests, lookups);
    QFETCH(QStringList, expected);
    frmOV window;
    open(window);
    // The globals are set after opening and RefreshOV is called directly, so they stand for a
    // filter change without the dialog.
    gOvFromDate = u"20260301"_s;
    gOvDepaKey = depa;
    gOvOrderNum = orderNum;
    gOvPicDel = picDel;
    gOvCustID = u"KARI"_s;
    m_fx->answer(kRows);
    for (const QByteArray &answer : answers)
        m_fx->answer(answer);
    RefreshOV(window);

    // The first three requests belong to the opening and the fourth is the refreshed list. The
    // heading look-ups therefore start at index 4.
    QCOMPARE(m_fx->requests().mid(4), lookups);
    QStringList shown;
    for (const char *name :
         {"lblPeriod", "lblDepa", "lblDriv", "lblUser", "lblPicDel", "lblCustomer", "lblOrderNum"})
        shown << child<QLabel>(window, name)->text();
    QCOMPARE(shown, expected);
    QCOMPARE(child<QLabel>(window, "lblCount")->text(), u"Antall bestillinger i listen: 2"_s);
}

void tst_frmOV::noListIsNoCount_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    // An error page gives the generic internal-error message. A <4> reply is shown with its own
    // text.
    QTest::newRow("error page") << TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]
                                << u"Intern feil 1: Kontakt systemleverandøren !"_s;
    QTest::newRow("refused") << TestServer::page("<4>Ingen tilgang.</4>") << u"Ingen tilgang."_s;
}

void tst_frmOV::noListIsNoCount()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    m_fx->answer(value("20260310"));
    m_fx->answer(value("12:00:00"));
    // The date and time are answered, so only the list request fails.
    m_fx->server.queueReply(TestServer::answer(reply));
    frmOV window;
    window.show();
    QVERIFY(waitActivated(window));

    QCOMPARE(m_fx->seams.messages->take(), QStringList{message});
    // The list stays empty, and the count label is left blank rather than showing 0.
    QCOMPARE(child<QListWidget>(window, "lstList")->count(), 0);
    // Not "0 orders": the window says that it has no list.
    QCOMPARE(child<QLabel>(window, "lblCount")->text(), QString());
    auto *failed = child<QLabel>(window, "lblFailed");
    QVERIFY(failed->isVisible());
    QCOMPARE(failed->text(), u"Listen kunne ikke hentes fra serveren."_s);
}

void tst_frmOV::noServerClockNoList()
{
    // Without the server's time the day to show is unknown: no list is asked for.
    m_fx->answer(value("20260310"));
    // The time request gets the error page, so the date is known but the time is not.
    m_fx->server.queueReply(
        TestServer::answer(TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]));
    frmOV window;
    window.show();
    QVERIFY(waitActivated(window));

    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    // No list request follows the failed time request.
    QCOMPARE(m_fx->requests(), (Requests{kOpening, kTime}));
    QCOMPARE(child<QLabel>(window, "lblFailed")->text(),
             u"Listen kunne ikke hentes fra serveren."_s);
    QVERIFY(child<QLabel>(window, "lblFailed")->isVisible());
    QCOMPARE(child<QLabel>(window, "lblCount")->text(), QString());
    // The period global is still empty, so a later filter finds no period set by this opening.
    QCOMPARE(gOvFromDate, QString());
}

void tst_frmOV::nothingSelectedDoesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("button"); // instead of the key, when not empty
    QTest::newRow("F2 show") << int(Qt::Key_F2) << QByteArray();
    QTest::newRow("F3 print") << int(Qt::Key_F3) << QByteArray();
    QTest::newRow("F4 cancel") << int(Qt::Key_F4) << QByteArray();
    QTest::newRow("F6 driver") << int(Qt::Key_F6) << QByteArray();
    // Clicking cmdCancelOrder or cmdEdit with nothing selected must behave like their function
    // keys.
    QTest::newRow("Annuler clicked") << 0 << QByteArray("cmdCancelOrder");
    QTest::newRow("Endre clicked") << 0 << QByteArray("cmdEdit");
}

void tst_frmOV::nothingSelectedDoesNothing()
{
    QFETCH(int, key);
    QFETCH(QByteArray, button);
    frmOV window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    // The list has the focus and a current row, but no row is selected.
    list->setFocus();
    QCOMPARE(selectedKey(list), -1.0);
    if (button.isEmpty())
        QTest::keyClick(list, Qt::Key(key));
    else
        QVERIFY(press(window, button.constData()));
    // Only the opening's three requests have gone out: no fetch, print, save or refresh. No dialog
    // was opened, and the overview stays open.
    QCOMPARE(m_fx->requests().size(), 3);
    QCOMPARE(m_fx->opened(), QStringList());
    QVERIFY(window.isVisible());
}

void tst_frmOV::showsTheSelectedOrder()
{
    frmOV window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    // Row 1 carries key 42.
    clickRow(list, 1);
    // This answers the PRINTORD SHOW request, and its lines become the rows of frmShowOrder.
    m_fx->answer(w(u"<2>Bestilling nr: 1002</2>"));
    QStringList shown;
    // The callback runs while frmShowOrder is up. Escape closes it so that the F2 key click can
    // return.
    m_fx->act(u"frmShowOrder"_s, [&shown](QDialog &d) {
        shown = rowTexts(child<QListWidget>(d, "lstList"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::keyClick(list, Qt::Key_F2);

    QCOMPARE(m_fx->opened(), QStringList{u"frmShowOrder"_s});
    // gOrderKey carries the selected row's key to the show dialog.
    QCOMPARE(gOrderKey, 42.0);
    QCOMPARE(shown, QStringList{u"Bestilling nr: 1002"_s});
    // Looking changes nothing: no refresh afterwards.
    QCOMPARE(m_fx->requests().mid(3), Requests{w(u"<c>4</c><d>PRINTORD</d><e>42¹SHOW</e>")});
    // The selection survives, since no refresh rebuilds the list.
    QCOMPARE(selectedKey(list), 42.0);
}

void tst_frmOV::printsACopy_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("printerReply"); // whole reply to "PRINTER_COPY"
    QTest::addColumn<Requests>("requests");
    QTest::addColumn<QStringList>("lp"); // the print client's arguments; empty: nothing printed
    QTest::addColumn<QStringList>("messages");
    // The printer setting is asked for only after a Yes, as the No row shows.
    const QByteArray setting = w(u"<c>5</c><d>GETSYSSTR</d><e>PRINTER_COPY</e>");
    // After No, only the question is raised; nothing is requested and nothing is started.
    QTest::newRow("no") << false << QByteArray() << Requests{} << QStringList()
                        << QStringList{u"Vil du skrive ut kopi av denne bestillingen ?"_s};
    QTest::newRow("yes, on a printer share")
        << true << TestServer::page(w(u"<3>££prt£kopi</3>"))
        << Requests{setting, w(u"<c>4</c><d>PRINTORD</d><e>41¹PRINT</e>")}
        << QStringList{u"-h"_s, u"prt"_s, u"-d"_s, u"kopi"_s, u"-o"_s, u"raw"_s}
        << QStringList{u"Vil du skrive ut kopi av denne bestillingen ?"_s};
    // Without the setting there is no printer to print on: not lpt1, not anywhere.
    QTest::newRow("yes, setting not answered")
        << true << TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]
        << Requests{setting} << QStringList()
        << QStringList{u"Vil du skrive ut kopi av denne bestillingen ?"_s,
                       u"Intern feil 1: Kontakt systemleverandøren !"_s};
}

void tst_frmOV::printsACopy()
{
    QFETCH(bool, yes);
    QFETCH(QByteArray, printerReply);
    QFETCH(Requests, requests);
    QFETCH(QStringList, lp);
    QFETCH(QStringList, messages);
    QTemporaryDir folder;
    // gAppPath points at a temporary folder that QTemporaryDir removes when the test ends.
    gAppPath = folder.path() + u'/';
    frmOV window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    clickRow(list, 0);
    // This answers the copy question, with true meaning Yes.
    m_fx->seams.messages->answers.enqueue(yes);
    if (!printerReply.isEmpty())
        m_fx->server.queueReply(TestServer::answer(printerReply));
    if (!lp.isEmpty())
        m_fx->answer(w(u"<2>SENTRUM</2><2>Bestilling nr: 1001</2>"));
    QTest::keyClick(list, Qt::Key_F3);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    // The question is asked once, with No as its default button.
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>{true});
    QCOMPARE(m_fx->requests().mid(3), requests);
    const auto &starts = m_fx->seams.launcher->starts;
    // lp is started exactly once when a printer setting came back, and never when it did not.
    QCOMPARE(starts.size(), lp.isEmpty() ? 0 : 1);
    if (!lp.isEmpty()) {
        QCOMPARE(starts[0].program, u"lp"_s);
        // Only the first six arguments are compared. Anything after them is not pinned down here.
        QCOMPARE(starts[0].arguments.mid(0, 6), lp);
    }
}

void tst_frmOV::cancel_data()
{
    QTest::addColumn<QString>("canceled");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("answer"); // -1: no question; 0 No; 1 Yes
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("saved");
    const QString already = u"Denne bestillingen er allerede annulert !"_s;
    const QString settled = u"Bestillingen kan ikke annuleres etter ansattoppgjør"_s;
    const QString question = u"Skal denne annuleres ?"_s;
    // Status 0 and 2 lead to the question. Status 3 and 4 refuse with the settlement message. A
    // canceled flag of T refuses first, whatever the status, as the status 3 row shows.
    QTest::newRow("taken, yes") << u"F"_s << u"0"_s << 1 << QStringList{question} << true;
    QTest::newRow("driven back, no") << u"F"_s << u"2"_s << 0 << QStringList{question} << false;
    QTest::newRow("driven back, yes") << u"F"_s << u"2"_s << 1 << QStringList{question} << true;
    QTest::newRow("already cancelled") << u"T"_s << u"0"_s << -1 << QStringList{already} << false;
    QTest::newRow("cancelled and settled")
        << u"T"_s << u"3"_s << -1 << QStringList{already} << false;
    QTest::newRow("driver settlement") << u"F"_s << u"3"_s << -1 << QStringList{settled} << false;
    QTest::newRow("shop settlement") << u"F"_s << u"4"_s << -1 << QStringList{settled} << false;
}

void tst_frmOV::cancel()
{
    QFETCH(QString, canceled);
    QFETCH(QString, status);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, saved);
    frmOV window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    clickRow(list, 1);
    // The answer is queued only when the question will be asked.
    if (answer >= 0)
        m_fx->seams.messages->answers.enqueue(answer == 1);
    // The record fetched for key 42. Only its status and canceled flag decide which case applies.
    m_fx->answer(orderRecord({{C_ORDERS::i_NUMKEY, u"42"_s},
                              {C_ORDERS::i_NUMBER, u"1002"_s},
                              {C_ORDERS::i_DRIVKEY, u"4"_s},
                              {C_ORDERS::i_ORD_STATUS, status},
                              {C_ORDERS::i_CANCELED, canceled}}));
    // An empty answer to the save request.
    if (saved)
        m_fx->answer(QByteArray());
    // The refreshed list, with the order moved to the top.
    m_fx->answer(w(u"<2>42¹1002    ORD  NOR  90011223              KIRKEVEIEN 3</2>"
                   u"<2>41¹1001    ORD  SEN  22334455              STORGATA 12</2>"));
    QTest::keyClick(list, Qt::Key_F4);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    if (answer >= 0)
        QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>{true});
    // The fetch of order 42 always goes out first, with an empty field part.
    Requests expected{w(u"<c>6</c><g>ORDERS</g><h>42</h><i></i>")};
    // Only the flag goes to the server, all other fields as the server has them.
    if (saved)
        expected << w(u"<c>7</c><g>ORDERS</g><h>42</h><i>") + QByteArray(60, '\xB9') + w(u"T¹")
                        + QByteArray(5, '\xB9') + "</i>";
    // The list is refreshed in every case, including refusals and a No.
    expected << ordList(u"20260310¹20260310¹0¹¹¹0¹0¹");
    QCOMPARE(m_fx->requests().mid(3), expected);
    // gOvSelKey keeps 42. After the refresh, which puts 42 on top, row 0 is selected and current
    // rather than the old row 1.
    QCOMPARE(gOvSelKey, 42.0);
    QCOMPARE(selectedKey(list), 42.0);
    QCOMPARE(list->currentRow(), 0);
}

void tst_frmOV::cancelWithoutTheOrder_data()
{
    QTest::addColumn<QByteArray>("reply"); // the whole reply to the fetch
    QTest::addColumn<QStringList>("messages");
    // An empty page means no such order, so no message is raised. The error page raises the
    // generic internal-error message.
    QTest::newRow("no such order") << TestServer::page(QByteArray()) << QStringList();
    QTest::newRow("no answer") << TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]
                               << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s};
}

void tst_frmOV::cancelWithoutTheOrder()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, messages);
    frmOV window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    clickRow(list, 0);
    m_fx->server.queueReply(TestServer::answer(reply));
    QTest::keyClick(list, Qt::Key_F4);

    // Nothing to cancel, nothing asked, nothing refreshed.
    QCOMPARE(m_fx->seams.messages->take(), messages);
    // Only the fetch of order 41 goes out, and no save or list request follows.
    QCOMPARE(m_fx->requests().mid(3), Requests{w(u"<c>6</c><g>ORDERS</g><h>41</h><i></i>")});
    QCOMPARE(selectedKey(list), 41.0);
}

void tst_frmOV::filterParameterText_data()
{
    QTest::addColumn<QString>("from"); // digits typed over the date; empty: left alone
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<int>>("choices"); // item of cmbDepa, cmbDriv, cmbUser, cmbPicDel
    QTest::addColumn<QString>("custID");
    QTest::addColumn<QString>("orderNum");
    QTest::addColumn<bool>("f12"); // else a click on OK
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<Answers>("answers"); // of the heading look-ups
    QTest::addColumn<Requests>("lookups");
    // Traced through: cmbDepa item 2 is NORD with key 15, cmbDriv item 1 has key 4, cmbUser item 1
    // has key 2, and cmbPicDel item 2 gives D. The spaces around the customer are trimmed, and the
    // empty order number leaves its field empty. The heading then looks up the names for 15, 4 and
    // 2.
    QTest::newRow("everything") << u"01032026"_s << u"10032026"_s << QList<int>{2, 1, 1, 2}
                                << u" 22334455 "_s << QString() << true
                                << u"20260301¹20260310¹15¹22334455¹¹4¹2¹D"_s
                                << Answers{value("NORD"), value("11"), value("ORD")}
                                << Requests{w(u"<c>5</c><d>GETSTRFLD</d><e>DEPA¹NAME¹15</e>"),
                                            w(u"<c>5</c><d>GETSTRFLD</d><e>DRIV¹NUMBER¹4</e>"),
                                            w(u"<c>5</c><d>GETSTRFLD</d><e>USERS¹USERID¹2</e>")};
    // Confirming without changes writes B for pick-up, where the opening left that field empty.
    QTest::newRow("as opened") << QString() << QString() << QList<int>{0, 0, 0, 0} << QString()
                               << QString() << false << u"20260310¹20260310¹0¹¹¹0¹0¹B"_s
                               << Answers{} << Requests{};
    // In the customer text an apostrophe becomes ´ and a backslash becomes /. The order number is
    // trimmed to 1001, and item 1 gives P.
    QTest::newRow("pick-up, texts escaped")
        << QString() << QString() << QList<int>{0, 0, 0, 1} << u"o'hara\\x"_s << u"  1001 "_s
        << true << u"20260310¹20260310¹0¹o´hara/x¹1001¹0¹0¹P"_s << Answers{} << Requests{};
    // cmbDepa item 1 is SENTRUM with key 14. The period can span the year end.
    QTest::newRow("period over new year")
        << u"28122025"_s << u"03012026"_s << QList<int>{1, 0, 0, 0} << QString() << QString()
        << false << u"20251228¹20260103¹14¹¹¹0¹0¹B"_s << Answers{value("SENTRUM")}
        << Requests{w(u"<c>5</c><d>GETSTRFLD</d><e>DEPA¹NAME¹14</e>")};
}

void tst_frmOV::filterParameterText()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<int>, choices);
    QFETCH(QString, custID);
    QFETCH(QString, orderNum);
    QFETCH(bool, f12);
    QFETCH(QString, parameters);
    QFETCH(Answers, answers);
    QFETCH(Requests, lookups);
    frmOV window;
    open(window);
    // Row 0 is selected so the end of the test can see that the filter forgets it.
    clickRow(child<QListWidget>(window, "lstList"), 0);
    // The answers are queued in the order the dialog and the refresh consume them: date, time, the
    // shop, driver and user choice lists, the list, then the heading look-ups.
    m_fx->answer(value("20260310"));
    m_fx->answer(value("12:00:00"));
    // Choice list rows are key¹text. The combos put <Alle> first, so item 1 is the first row here,
    // as filterOpensReset shows.
    m_fx->answer(w(u"<2>14¹SENTRUM</2><2>15¹NORD</2>"));
    m_fx->answer(w(u"<2>4¹11 PER OLSEN</2><2>5¹12 KARI</2>"));
    m_fx->answer(w(u"<2>2¹ORD</2>"));
    m_fx->answer(kRows);
    for (const QByteArray &answer : answers)
        m_fx->answer(answer);
    m_fx->act(u"frmOVFilter"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        if (!from.isEmpty())
            typeOver(child<DateBox>(d, "tdbdFrom"), from);
        if (!to.isEmpty())
            typeOver(child<DateBox>(d, "tdbdTo"), to);
        const char *combos[] = {"cmbDepa", "cmbDriv", "cmbUser", "cmbPicDel"};
        for (int i = 0; i < 4; ++i)
            child<QComboBox>(d, combos[i])->setCurrentIndex(choices[i]);
        auto *cust = child<QLineEdit>(d, "txtCustID");
        cust->setFocus();
        // Text is typed key by key into the focused edit, so it arrives as a person types it,
        // spaces included.
        QTest::keyClicks(cust, custID);
        auto *order = child<QLineEdit>(d, "txtOrderNum");
        order->setFocus();
        QTest::keyClicks(order, orderNum);
        // F12 in the order field confirms the dialog just as a click on OK does.
        if (f12)
            QTest::keyClick(order, Qt::Key_F12);
        else
            QVERIFY(press(d, "cmdOK"));
        QVERIFY(!d.isVisible());
    });
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_F5);

    QCOMPARE(m_fx->opened(), QStringList{u"frmOVFilter"_s});
    const Requests sent = m_fx->requests();
    // After the opening's three requests come the filter's date and time, then the three choice
    // lists.
    QCOMPARE(
        sent.mid(3, 5),
        (Requests{
            kOpening, kTime, "<c>3</c><d>DEPA</d>", "<c>3</c><d>DRIV</d>", "<c>3</c><d>USER</d>"}));
    // value(8) returns an empty array when the request is missing, so a missing list fails the
    // comparison instead of reading past the end.
    QCOMPARE(sent.value(8), ordList(parameters));
    QCOMPARE(sent.mid(9), lookups);
    // The filter's change forgets the order last acted on.
    QCOMPARE(selectedKey(child<QListWidget>(window, "lstList")), -1.0);
}

void tst_frmOV::filterOpensReset()
{
    frmOV window;
    open(window);
    // Set by an earlier filter.
    gOvFromDate = u"20260101"_s;
    gOvToDate = u"20260131"_s;
    gOvDepaKey = 15;
    gOvDrivKey = 4;
    gOvUserKey = 2;
    gOvCustID = u"22334455"_s;
    gOvOrderNum = u"1001"_s;
    gOvPicDel = u"P"_s;
    // 05:59 on 20260311 still belongs to business day 20260310, and that is the date both boxes
    // show.
    m_fx->answer(value("20260311"));
    m_fx->answer(value("05:59:00"));
    m_fx->answer(w(u"<2>14¹SENTRUM</2><2>15¹NORD</2>"));
    m_fx->answer(w(u"<2>4¹11 PER OLSEN</2>"));
    m_fx->answer(w(u"<2>2¹ORD</2>"));
    m_fx->answer(kRows);
    QHash<QString, QString> shown;
    m_fx->act(u"frmOVFilter"_s, [&](QDialog &d) {
        shown[u"from"_s] = child<DateBox>(d, "tdbdFrom")->text();
        shown[u"to"_s] = child<DateBox>(d, "tdbdTo")->text();
        for (const char *name : {"cmbDepa", "cmbDriv", "cmbUser", "cmbPicDel"}) {
            auto *box = child<QComboBox>(d, name);
            shown[QString::fromLatin1(name)]
                = comboTexts(box).join(u'|') + u" @"_s + box->currentText();
        }
        shown[u"cust"_s] = child<QLineEdit>(d, "txtCustID")->text();
        shown[u"order"_s] = child<QLineEdit>(d, "txtOrderNum")->text();
        // The dialog's contents are captured before activation, so they are exactly what it opened
        // with.
        QVERIFY(activate(d));
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    });
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_F5);

    QCOMPARE(shown.value(u"from"_s), u"10.03.2026"_s);
    QCOMPARE(shown.value(u"to"_s), u"10.03.2026"_s);
    QCOMPARE(shown.value(u"cmbDepa"_s), u"<Alle>|SENTRUM|NORD @<Alle>"_s);
    QCOMPARE(shown.value(u"cmbDriv"_s), u"<Alle>|11 PER OLSEN @<Alle>"_s);
    QCOMPARE(shown.value(u"cmbUser"_s), u"<Alle>|ORD @<Alle>"_s);
    // Of the earlier filter, only the pick-up choice survives the reset: P shows as Kun henting.
    QCOMPARE(shown.value(u"cmbPicDel"_s), u"<Alle>|Kun henting|Kun levering @Kun henting"_s);
    QCOMPARE(shown.value(u"cust"_s), QString());
    QCOMPARE(shown.value(u"order"_s), QString());
    // Cancelled: the reset stands, with the pick-up choice kept.
    QCOMPARE(m_fx->requests().value(8), ordList(u"20260310¹20260310¹0¹¹¹0¹0¹P"));
    QCOMPARE(child<QLabel>(window, "lblPeriod")->text(), u"10.03.2026 - 10.03.2026"_s);
    // The order number from the earlier filter is cleared, so the labels go back to the full
    // heading.
    QCOMPARE(child<QLabel>(window, "lblOrderNum")->text(), QString());
    QCOMPARE(child<QLabel>(window, "lblPicDel")->text(), u"Hent"_s);
}

void tst_frmOV::filterHalfTypedDateWithF12()
{
    frmOV window;
    open(window);
    m_fx->answer(value("20260310"));
    m_fx->answer(value("12:00:00"));
    // The three choice lists come back empty. Nothing in this test depends on their contents.
    m_fx->answer(QByteArray());
    m_fx->answer(QByteArray());
    m_fx->answer(QByteArray());
    m_fx->answer(kRows);
    m_fx->act(u"frmOVFilter"_s, [&](QDialog &d) {
        QVERIFY(activate(d));
        auto *from = child<DateBox>(d, "tdbdFrom");
        // Seven digits, one short of a full date.
        typeOver(from, u"0103202"_s);
        // F12 in the box: the half-typed date goes back to the box's date, as leaving it does.
        QTest::keyClick(from, Qt::Key_F12);
        QVERIFY(!d.isVisible());
    });
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_F5);
    // Both dates are the business day, so the half-typed date changed nothing.
    QCOMPARE(m_fx->requests().value(8), ordList(u"20260310¹20260310¹0¹¹¹0¹0¹B"));
}

void tst_frmOV::filterWithoutServerClockKeepsPeriod()
{
    frmOV window;
    open(window);
    gOvFromDate = u"20260301"_s;
    gOvDrivKey = 4;
    // The date request gets the error page, and no time answer is queued after it. The remaining
    // answers are the three choice lists and the list.
    m_fx->server.queueReply(
        TestServer::answer(TestServer::answer("<html><TITLE>Error</TITLE></html>").pieces[0]));
    m_fx->answer(w(u"<2>14¹SENTRUM</2>"));
    m_fx->answer(w(u"<2>4¹11 PER OLSEN</2>"));
    m_fx->answer(w(u"<2>2¹ORD</2>"));
    m_fx->answer(kRows);
    m_fx->act(u"frmOVFilter"_s, [&](QDialog &d) {
        // The from box keeps the period set before the filter opened.
        QCOMPARE(child<DateBox>(d, "tdbdFrom")->text(), u"01.03.2026"_s);
        QVERIFY(press(d, "cmdCancel"));
    });
    QTest::keyClick(child<QListWidget>(window, "lstList"), Qt::Key_F5);

    QCOMPARE(m_fx->seams.messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    // The period 20260301 to 20260310 is kept. Driver key 4 still goes out as 0, because the other
    // choices reset as usual and Cancel leaves that reset standing.
    QCOMPARE(m_fx->requests().last(), ordList(u"20260301¹20260310¹0¹¹¹0¹0¹"));
}

void tst_frmOV::driverChangeRefused_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<Requests>("requests");
    QTest::addColumn<QStringList>("messages");
    // The driver key of order 41 is asked for first. The status is asked for only after a driver
    // key other than 0.
    const QByteArray driver = w(u"<c>5</c><d>GETDBLFLD</d><e>ORDERS¹DRIVKEY¹41</e>");
    const QByteArray status = w(u"<c>5</c><d>GETDBLFLD</d><e>ORDERS¹ORD_STATUS¹41</e>");
    // Driver key 0 means the order was not driven out, and the status is never asked for.
    QTest::newRow("not driven out")
        << Answers{value("0")} << Requests{driver}
        << QStringList{u"Bestillingen er ikke utkjørt og kan derfor ikke endres"_s};
    QTest::newRow("driver settled")
        << Answers{value("4"), value("3")} << Requests{driver, status}
        << QStringList{u"Endring er ikke tillatt etter ansattoppgjør"_s};
    QTest::newRow("shop settled") << Answers{value("4"), value("4")} << Requests{driver, status}
                                  << QStringList{u"Endring er ikke tillatt etter ansattoppgjør"_s};
    // Without an answer nothing is known: no refusal of the client's own.
    QTest::newRow("refused by the server")
        << Answers{"<4>Ingen tilgang.</4>"} << Requests{driver} << QStringList{u"Ingen tilgang."_s};
}

void tst_frmOV::driverChangeRefused()
{
    QFETCH(Answers, answers);
    QFETCH(Requests, requests);
    QFETCH(QStringList, messages);
    frmOV window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    clickRow(list, 0);
    for (const QByteArray &answer : answers)
        m_fx->answer(answer);
    m_fx->answer(kRows);
    // The window runs for real and closes by itself.
    m_fx->seams.modal->letRun(u"frmOVEdit"_s);
    QTest::keyClick(list, Qt::Key_F6);

    QCOMPARE(m_fx->opened(), QStringList{u"frmOVEdit"_s});
    QCOMPARE(m_fx->seams.messages->take(), messages);
    // The list is refreshed after every refusal.
    QCOMPARE(m_fx->requests().mid(3), requests + Requests{ordList(u"20260310¹20260310¹0¹¹¹0¹0¹")});
    // gOrderKey holds 41, the key of row 0.
    QCOMPARE(gOrderKey, 41.0);
    QCOMPARE(selectedKey(list), 41.0);
}

void tst_frmOV::driverChange_data()
{
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<int>("choice"); // item to choose; -1: leave as opened
    QTest::addColumn<bool>("f12");
    QTest::addColumn<QString>("shownAtOpen");
    QTest::addColumn<Requests>("sent"); // after the driver list, before the refresh
    QTest::addColumn<bool>("closes");
    // The driver list has keys 3, 4 and 5 in combo order, so item 2 is key 5 and item 0 is key 3.
    // The save sends the order key, then the new driver key.
    QTest::newRow("another driver, F12")
        << QByteArray("4") << 2 << true << u"11 PER OLSEN"_s
        << Requests{w(u"<c>5</c><d>C_OVEDITSAVE</d><e>41¹5</e>")} << true;
    QTest::newRow("another driver, OK clicked")
        << QByteArray("5") << 0 << false << u"12 KARI"_s
        << Requests{w(u"<c>5</c><d>C_OVEDITSAVE</d><e>41¹3</e>")} << true;
    // Choosing the current driver saves nothing, but the dialog still closes.
    QTest::newRow("the same driver")
        << QByteArray("4") << -1 << true << u"11 PER OLSEN"_s << Requests{} << true;
    // The current driver has left the list: nothing is chosen, and OK waits for a choice.
    QTest::newRow("current driver not listed")
        << QByteArray("9") << -1 << true << QString() << Requests{} << false;
}

void tst_frmOV::driverChange()
{
    QFETCH(QByteArray, current);
    QFETCH(int, choice);
    QFETCH(bool, f12);
    QFETCH(QString, shownAtOpen);
    QFETCH(Requests, sent);
    QFETCH(bool, closes);
    frmOV window;
    open(window);
    auto *list = child<QListWidget>(window, "lstList");
    clickRow(list, 0);
    // The answers are, in order: the current driver key, status 2 so the change is allowed, the
    // driver list, T for the save when one is expected, and the refreshed list.
    m_fx->answer(value(current));
    m_fx->answer(value("2"));
    m_fx->answer(w(u"<2>3¹10 OLA</2><2>4¹11 PER OLSEN</2><2>5¹12 KARI</2>"));
    if (!sent.isEmpty())
        m_fx->answer(value("T"));
    m_fx->answer(kRows);
    QString opened;
    bool stayed = false;
    m_fx->act(u"frmOVEdit"_s, [&](QDialog &d) {
        auto *box = child<QComboBox>(d, "cmbDriv");
        // Read before any choice is made. It is the current driver's text, or empty when that
        // driver is not in the list.
        opened = box->currentText();
        if (choice >= 0)
            box->setCurrentIndex(choice);
        QVERIFY(activate(d));
        if (f12)
            QTest::keyClick(box, Qt::Key_F12);
        else
            QVERIFY(press(d, "cmdOK"));
        // Records whether F12 or OK left the dialog open.
        stayed = d.isVisible();
    });
    QTest::keyClick(list, Qt::Key_F6);

    QCOMPARE(opened, shownAtOpen);
    QCOMPARE(stayed, !closes);
    // The driver key, the status and the driver list are always the three requests after the
    // opening.
    QCOMPARE(m_fx->requests().mid(3, 3),
             (Requests{w(u"<c>5</c><d>GETDBLFLD</d><e>ORDERS¹DRIVKEY¹41</e>"),
                       w(u"<c>5</c><d>GETDBLFLD</d><e>ORDERS¹ORD_STATUS¹41</e>"),
                       "<c>3</c><d>DRIV</d>"}));
    // A refresh follows in every row, whether or not a save was sent.
    QCOMPARE(m_fx->requests().mid(6), sent + Requests{ordList(u"20260310¹20260310¹0¹¹¹0¹0¹")});
    QCOMPARE(selectedKey(list), 41.0);
}

void tst_frmOV::opensByName()
{
    // Registration puts frmOV into the registry, which openWindow then opens by name.
    RegisterFollowupWindows();
    QVERIFY(registeredWindows().contains(u"frmOV"_s));
    m_fx->answer(value("20260310"));
    m_fx->answer(value("06:00:00"));
    m_fx->answer(kRows);
    int rows = -1;
    m_fx->act(u"frmOV"_s, [&rows](QDialog &d) {
        // Counted inside the callback, once the opening's list is in.
        rows = child<QListWidget>(d, "lstList")->count();
        QVERIFY(activate(d));
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    });
    QVERIFY(openWindow(u"frmOV"_s));
    QCOMPARE(m_fx->opened(), QStringList{u"frmOV"_s});
    QCOMPARE(rows, 2);
}

QTEST_MAIN(tst_frmOV)
#include "tst_frmOV.moc"
