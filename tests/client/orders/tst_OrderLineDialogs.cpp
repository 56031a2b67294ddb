/*
 * Tests the four modal windows an order line opens: the size picker, the choice list, and the
 * group and merchandise pickers. Each test first sets the global Dlg* values, queues a scripted
 * server answer through the fixture, and registers a callback with act() that runs while the
 * window is shown. It then builds the window and runs it modally. The helper perform() turns a
 * step string into key presses and mouse clicks inside that callback. Afterwards the test checks
 * the global the window wrote, the modal result and the exact requests the fixture saw.
 */
#include "../registers/RegisterFixture.h"

#include "orders/frmSelMGroup.h"
#include "orders/frmSelMerc.h"
#include "orders/frmXSelMercCh.h"
#include "orders/frmXSelSize.h"
#include "server/GenericCalls.h"
#include "server/TransportSettings.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include "LiveServer.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

// The small windows an order line asks through: the size, a choice of list 1 or 2, and the
// group and merchandise pickers. Driven with keys and the mouse as an operator does, against the
// scripted server, and the choice lists against the real brx-server's demo company.
class tst_OrderLineDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void size_data();
    void size();
    void choice_data();
    void choice();
    void picker_data();
    void picker();
    void failedFetchClosesWindow_data();
    void failedFetchClosesWindow();
    void choicesOfDemoMerchandise();

private:
    // Made fresh in init() and dropped in cleanup(), so each data row starts with an empty request
    // log and no leftover queued answers or callbacks.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// Each window as the order line makes it.
std::unique_ptr<RegisterDialog> make(const QString &name)
{
    // Any other name gives nullptr; each data table here passes only one of these four names, so
    // runModal always gets a window.
    if (name == u"frmXSelSize")
        return std::make_unique<frmXSelSize>();
    if (name == u"frmXSelMercCh")
        return std::make_unique<frmXSelMercCh>();
    if (name == u"frmSelMGroup")
        return std::make_unique<frmSelMGroup>();
    if (name == u"frmSelMerc")
        return std::make_unique<frmSelMerc>();
    return nullptr;
}

// The group and merchandise pickers share the list name lstList, and so does any name not matched
// above.
const char *listName(const QString &window)
{
    return window == u"frmXSelSize"     ? "lstSize"
           : window == u"frmXSelMercCh" ? "lstChoice"
                                        : "lstList";
}

// What an operator does in the window, step by step, separated by ", ": "Enter", "Esc", "F12",
// "Down" (keys), "OK", "Avbryt" (mouse clicks on the buttons), "click N", "double-click N" (on
// row N of the list), "still open" (checks that the window has not closed). The last step must
// close the window.
void perform(QDialog &window, QListWidget *list, const QString &steps)
{
    // The window is made active first, so that key clicks sent to it or its focus widget are
    // delivered.
    QVERIFY(activate(window));
    // An empty step string yields no steps, so the final check fails unless something else closed
    // the window.
    for (const QString &step : steps.split(u", "_s, Qt::SkipEmptyParts)) {
        // "click 2" splits into two words; single-word steps give one word, so first() and last()
        // are then the same.
        const QStringList words = step.split(u' ');
        if (step == u"Enter" || step == u"Esc" || step == u"F12" || step == u"Down") {
            const Qt::Key key = step == u"Enter" ? Qt::Key_Return
                                : step == u"Esc" ? Qt::Key_Escape
                                : step == u"F12" ? Qt::Key_F12
                                                 : Qt::Key_Down;
            // Keys go to whichever child has focus (the list, as layout() checks), or to the
            // dialog itself when nothing has focus.
            QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, key);
        } else if (step == u"OK") {
            QVERIFY(press(window, "cmdOK"));
        } else if (step == u"Avbryt") {
            QVERIFY(press(window, "cmdCancel"));
        } else if (words.first() == u"click" || words.first() == u"double-click") {
            // The row number is the last word, so "double-click 3" picks row 3; a row past the end
            // gives a null item and fails the step.
            QListWidgetItem *item = list->item(words.last().toInt());
            QVERIFY(item);
            // The click lands in the middle of the row's rectangle, given in viewport coordinates,
            // which is what the viewport's mouse events expect.
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // The single click comes first and makes the row current, then the double-click
            // follows on the same point.
            if (words.first() == u"double-click")
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else if (step == u"still open") {
            // Used for the pickers' empty list, where OK and Enter must leave the window waiting.
            QVERIFY(window.isVisible());
        } else {
            QFAIL(qPrintable(u"unknown step "_s + step));
        }
    }
    // The steps themselves close the window; the cancelling of a window left open must not
    // pass for Avbryt or Esc.
    QVERIFY2(!window.isVisible(), "the steps left the window open");
}

} // namespace

void tst_OrderLineDialogs::init()
{
    // These globals play the part of the order line that opens the window: key 17 shows up in the
    // choice request, and group key 5 shows up in the merchandise picker's request.
    m_fx = std::make_unique<RegisterFixture>();
    DlgMercName = u"Margherita"_s;
    DlgMercKey = 17;
    DlgChoiceList = 1;
    DlgMercGroupKey = 5;
}

void tst_OrderLineDialogs::cleanup()
{
    m_fx.reset();
    // Timings a test changed are put back to their defaults, so they cannot leak into the next
    // test.
    transportTimings() = TransportTimings();
}

void tst_OrderLineDialogs::layout_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label"); // the merchandise's name above the list, "" for none
    QTest::addColumn<QStringList>("rows");
    // The size rows are fixed texts that need no server; the other three windows list whatever the
    // scripted answer holds.
    QTest::newRow("size") << u"frmXSelSize"_s << u"Velg størelse"_s << u"Margherita"_s
                          << QStringList{u"Stor"_s, u"Medium"_s};
    QTest::newRow("choice") << u"frmXSelMercCh"_s << u"Velg varevalg"_s << u"Margherita"_s
                            << QStringList{u"Ekstra ost"_s, u"Ananas"_s};
    QTest::newRow("group") << u"frmSelMGroup"_s << u"Velg varegruppe"_s << QString()
                           << QStringList{u"Ekstra ost"_s, u"Ananas"_s};
    QTest::newRow("merchandise") << u"frmSelMerc"_s << u"Velg vare"_s << QString()
                                 << QStringList{u"Ekstra ost"_s, u"Ananas"_s};
}

void tst_OrderLineDialogs::layout()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QStringList, rows);
    // No answer is queued for the size window, because it asks the server nothing (size() checks
    // for an empty request log).
    if (window != u"frmXSelSize")
        m_fx->answer(w(u"<2>3¹Ekstra ost</2><2>6¹Ananas</2>"));
    // Set only inside the callback, so a window that never reached its modal loop fails at the end
    // instead of passing silently.
    bool checked = false;
    m_fx->act(window, [&](QDialog &d) {
        QVERIFY(d.isModal());
        QCOMPARE(d.windowTitle(), caption);
        auto *lblMercName = d.findChild<QLabel *>(u"lblMercName"_s);
        // A window without the label counts as the empty string, which matches the QString() in
        // the group and merchandise rows.
        QCOMPARE(lblMercName ? lblMercName->text() : QString(), label);
        auto *list = child<QListWidget>(d, listName(window));
        QCOMPARE(rowTexts(list), rows);
        // The first row is ready for Enter.
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->currentItem()->isSelected());
        QCOMPARE(d.focusWidget(), list);
        QCOMPARE(child<QPushButton>(d, "cmdOK")->text(), u"OK"_s);
        QCOMPARE(child<QPushButton>(d, "cmdCancel")->text(), u"Avbryt"_s);
        // Centred on the screen (to a pixel or two of rounding).
        const QPoint offCentre = d.frameGeometry().center() - d.screen()->geometry().center();
        QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2,
                 qPrintable(u"%1,%2"_s.arg(offCentre.x()).arg(offCentre.y())));
        checked = true;
        // Cancel ends the modal loop, so runModal below must return Rejected.
        QVERIFY(press(d, "cmdCancel"));
    });
    auto dialog = make(window);
    QCOMPARE(runModal(*dialog), int(QDialog::Rejected));
    QVERIFY(checked);
}

void tst_OrderLineDialogs::size_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("size"); // DlgSize afterwards: 1 large, 2 medium, 0 cancelled
    // Row 0 (Stor) gives size 1 and row 1 (Medium) gives 2; "Down, double-click 0" shows that the
    // row clicked wins over the current row.
    QTest::newRow("Enter takes Stor") << u"Enter"_s << 1;
    QTest::newRow("Down and Enter take Medium") << u"Down, Enter"_s << 2;
    QTest::newRow("F12 is OK") << u"Down, F12"_s << 2;
    QTest::newRow("OK takes Stor") << u"OK"_s << 1;
    QTest::newRow("click Medium, OK") << u"click 1, OK"_s << 2;
    QTest::newRow("click Medium, then Stor, OK") << u"click 1, click 0, OK"_s << 1;
    QTest::newRow("double-click Medium") << u"double-click 1"_s << 2;
    QTest::newRow("double-click Stor") << u"Down, double-click 0"_s << 1;
    QTest::newRow("Avbryt") << u"Down, Avbryt"_s << 0;
    QTest::newRow("Esc") << u"Down, Esc"_s << 0;
}

void tst_OrderLineDialogs::size()
{
    QFETCH(QString, steps);
    QFETCH(int, size);
    // A value no choice can give, so the check after construction proves that building the window
    // clears it to 0.
    DlgSize = 7; // from an earlier line
    m_fx->act(u"frmXSelSize"_s,
              [&](QDialog &d) { perform(d, child<QListWidget>(d, "lstSize"), steps); });
    frmXSelSize window;
    QCOMPARE(DlgSize, short(0));
    // A size of 0 stands for a cancelled window, so it expects Rejected; any other size expects
    // Accepted.
    QCOMPARE(runModal(window), size ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(DlgSize, short(size));
    QCOMPARE(m_fx->requests(), QList<QByteArray>());
}

void tst_OrderLineDialogs::choice_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("chosen");
    const QByteArray three = w(u"<2>3¹Ekstra ost</2><2>4¹Jalapeños</2><2>6¹Ananas</2>");
    QTest::newRow("Enter takes the first") << 1 << three << u"Enter"_s << u"Ekstra ost"_s;
    QTest::newRow("list 2, Down and Enter") << 2 << three << u"Down, Enter"_s << u"Jalapeños"_s;
    QTest::newRow("click the last, OK") << 1 << three << u"click 2, OK"_s << u"Ananas"_s;
    QTest::newRow("F12") << 2 << three << u"Down, Down, F12"_s << u"Ananas"_s;
    QTest::newRow("double-click") << 1 << three << u"double-click 1"_s << u"Jalapeños"_s;
    QTest::newRow("Avbryt") << 1 << three << u"Down, Avbryt"_s << QString();
    QTest::newRow("Esc") << 2 << three << u"Down, Esc"_s << QString();
    // No choices to take: OK closes the window with no text, which counts as cancelled.
    QTest::newRow("empty list, OK") << 1 << QByteArray() << u"OK"_s << QString();
    QTest::newRow("empty list, Enter") << 2 << QByteArray() << u"Enter"_s << QString();
}

void tst_OrderLineDialogs::choice()
{
    QFETCH(int, list);
    QFETCH(QByteArray, rows);
    QFETCH(QString, steps);
    QFETCH(QString, chosen);
    // Picks which of the merchandise's two lists is asked for; it appears in the request as
    // MERCCH1 or MERCCH2.
    DlgChoiceList = short(list);
    DlgChosenText = u"Tynn bunn"_s; // from an earlier line
    m_fx->answer(rows);
    // Read inside the callback, because the steps have already closed the dialog and this is where
    // its result is taken.
    bool okPressed = false;
    m_fx->act(u"frmXSelMercCh"_s, [&](QDialog &d) {
        perform(d, child<QListWidget>(d, "lstChoice"), steps);
        okPressed = d.result() == QDialog::Accepted;
    });
    frmXSelMercCh window;
    // Building the window clears the text left from the earlier line, before anything is fetched
    // or chosen.
    QCOMPARE(DlgChosenText, QString());
    // The return value is not compared; the empty-list rows end with OK or Enter yet choose
    // nothing, so the outcome is judged from okPressed and DlgChosenText instead.
    runModal(window);
    QVERIFY(!window.isVisible());
    QCOMPARE(DlgChosenText, chosen);
    // okPressed is expected for every step list without Avbryt or Esc, including the empty-list
    // rows, where DlgChosenText still stays empty.
    QCOMPARE(okPressed, !steps.contains(u"Avbryt") && !steps.contains(u"Esc"));
    QVERIFY(!window.fetchFailed());
    // Exactly one request per window: list 2, for example, gives
    // "<c>2</c><d>MERCCH2</d><e>17</e>", where 17 is the DlgMercKey set in init().
    QCOMPARE(m_fx->requests(),
             QList<QByteArray>{"<c>2</c><d>MERCCH" + QByteArray::number(list) + "</d><e>17</e>"});
}

void tst_OrderLineDialogs::picker_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<double>("key"); // DlgMGroupKey / DlgMercKeyChosen afterwards
    QTest::addColumn<QByteArray>("request");
    const QByteArray groups = w(u"<2>2¹DRIKKE</2><2>1¹PIZZA</2><2>3¹TILBEHØR</2>");
    const QByteArray merchandise = w(u"<2>21¹20 Cola 0,5 l</2><2>24¹21 Cola Zero 0,5 l</2>");
    const QByteArray groupList = "<c>2</c><d>MGROUP</d>";
    const QByteArray mercList = "<c>2</c><d>SELMERC</d><e>5</e>";
    // Each window gets the same step rows; first and second are the keys expected from rows 0 and
    // 1 of its scripted answer.
    for (const auto &[window, rows, request, first, second] :
         {std::tuple(u"frmSelMGroup"_s, groups, groupList, 2.0, 1.0),
          std::tuple(u"frmSelMerc"_s, merchandise, mercList, 21.0, 24.0)}) {
        // Names each row "window: case" and fills in the window column, so the callers add only
        // the remaining columns.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", qPrintable(window), name) << window;
        };
        row("Enter takes the first") << rows << u"Enter"_s << first << request;
        row("Down and Enter") << rows << u"Down, Enter"_s << second << request;
        row("click, OK") << rows << u"click 1, OK"_s << second << request;
        row("F12") << rows << u"Down, F12"_s << second << request;
        row("double-click") << rows << u"double-click 1"_s << second << request;
        // A key of 0.0 marks a cancelled window; picker() turns it into an expected Rejected.
        row("Avbryt") << rows << u"Down, Avbryt"_s << 0.0 << request;
        row("Esc") << rows << u"Down, Esc"_s << 0.0 << request;
        // Nothing to pick: OK and Enter wait for a row, Avbryt closes.
        row("empty list") << QByteArray() << u"OK, still open, Enter, still open, Avbryt"_s << 0.0
                          << request;
    }
}

void tst_OrderLineDialogs::picker()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, rows);
    QFETCH(QString, steps);
    QFETCH(double, key);
    QFETCH(QByteArray, request);
    // Set to 99 so the check after construction proves the window cleared its own result to 0.
    DlgMGroupKey = DlgMercKeyChosen = 99; // from an earlier line
    m_fx->answer(rows);
    m_fx->act(window, [&](QDialog &d) { perform(d, child<QListWidget>(d, "lstList"), steps); });
    auto dialog = make(window);
    // Binds to whichever global the window under test writes, so the checks before and after
    // runModal read the same variable.
    double &result = window == u"frmSelMGroup" ? DlgMGroupKey : DlgMercKeyChosen;
    QCOMPARE(result, 0.0);
    QCOMPARE(runModal(*dialog), key ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(result, key);
    // The merchandise picker's request carries group key 5 from init(); the group picker's request
    // carries no key.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{request});
}

void tst_OrderLineDialogs::failedFetchClosesWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("answer"); // empty: the web server's error page
    QTest::addColumn<QString>("message");
    for (const QString &window : {u"frmXSelMercCh"_s, u"frmSelMGroup"_s, u"frmSelMerc"_s}) {
        QTest::addRow("%s: no answer", qPrintable(window))
            << window << QByteArray() << u"Intern feil 1: Kontakt systemleverandøren !"_s;
        QTest::addRow("%s: refused", qPrintable(window))
            << window << QByteArray("<4>Ingen tilgang</4>") << u"Ingen tilgang"_s;
    }
}

void tst_OrderLineDialogs::failedFetchClosesWindow()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    // An empty answer is queued as a raw HTML page rather than through answer().
    if (answer.isEmpty())
        m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
    else
        m_fx->answer(answer);
    // The message the window must show; the messages seam checks that it appears.
    m_fx->seams.messages->expect(message);
    DlgChosenText = u"Tynn bunn"_s;
    DlgMGroupKey = DlgMercKeyChosen = 99;
    // The window runs for real: it must close by itself, with nothing chosen.
    m_fx->seams.modal->letRun(window);
    auto dialog = make(window);
    QCOMPARE(runModal(*dialog), int(QDialog::Rejected));
    // Exactly one of the three casts matches the window made, so each row checks only its own
    // window's flag and global.
    if (auto *choice = qobject_cast<frmXSelMercCh *>(dialog.get())) {
        QVERIFY(choice->fetchFailed());
        QCOMPARE(DlgChosenText, QString());
    }
    if (auto *groups = qobject_cast<frmSelMGroup *>(dialog.get())) {
        QVERIFY(groups->fetchFailed());
        QCOMPARE(DlgMGroupKey, 0.0);
    }
    if (auto *merchandise = qobject_cast<frmSelMerc *>(dialog.get())) {
        QVERIFY(merchandise->fetchFailed());
        QCOMPARE(DlgMercKeyChosen, 0.0);
    }
    // One connection in all: the failed fetch is not retried.
    QCOMPARE(m_fx->server.connectionCount(), 1);
}

void tst_OrderLineDialogs::choicesOfDemoMerchandise()
{
    LiveServer live;
    // Starts a real server process; the test stops here with the process's error text if it does
    // not start.
    QVERIFY2(live.process.start(), qPrintable(live.process.error()));
    QVERIFY(live.logInClient(u"ORD"_s));

    // The pizza numbered 1 has both lists; the cola numbered 20 has none.
    QCOMPARE(GetValue(u"GETMERCKEY"_s, u"1"_s), Exchange::Answered);
    // The answer is read right after each GetValue, before the next call is made.
    const double pizza = answerValue1().toDouble();
    QCOMPARE(GetValue(u"GETMERCKEY"_s, u"20"_s), Exchange::Answered);
    const double cola = answerValue1().toDouble();
    // Both merchandise numbers must resolve to positive keys before any window is opened.
    QVERIFY(pizza > 0 && cola > 0);

    // One window run: the merchandise key and list to ask for, the operator's steps, the rows the
    // window must list and the text it must leave chosen.
    struct Case
    {
        double merc;
        short list;
        const char *steps;
        QStringList rows;
        QString chosen;
    };
    const QList<Case> cases{
        {pizza,
         1,
         "Down, Down, Enter",
         {u"Ekstra ost"_s, u"Ekstra skinke"_s, u"Jalapeños"_s, u"Ananas"_s},
         u"Jalapeños"_s},
        {pizza,
         2,
         "double-click 3",
         {u"Glutenfri bunn"_s, u"Tynn bunn"_s, u"Uten løk"_s, u"Hvitløksdressing"_s},
         u"Hvitløksdressing"_s},
        {cola, 1, "Enter", {}, QString()},
    };
    for (const Case &c : cases) {
        // Set before the window is built, so the window asks for this merchandise's list.
        DlgMercKey = c.merc;
        DlgChoiceList = c.list;
        QStringList listed;
        m_fx->act(u"frmXSelMercCh"_s, [&](QDialog &d) {
            auto *list = child<QListWidget>(d, "lstChoice");
            // Rows are captured before the steps run, because the steps close the window.
            listed = rowTexts(list);
            perform(d, list, QString::fromLatin1(c.steps));
        });
        frmXSelMercCh window;
        runModal(window);
        QCOMPARE(listed, c.rows);
        QCOMPARE(DlgChosenText, c.chosen);
    }
    // The server process must exit with code 0.
    QCOMPARE(live.process.stop(), 0);
}

QTEST_MAIN(tst_OrderLineDialogs)
#include "tst_OrderLineDialogs.moc"
