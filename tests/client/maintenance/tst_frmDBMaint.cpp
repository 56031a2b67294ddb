/*
 * Tests the two database clean-up dialogs, and the menu dialog that opens them, against the
 * scripted server held by RegisterFixture. Each test gets a fresh fixture and queues the server's
 * replies before a window is shown, because each clean-up window asks for the server's date as it
 * opens. The test then drives keys and buttons and compares the requests, opened windows and
 * messages the fixture recorded. The deleting rows carry the typed date, the answers to each
 * question, the server's reply, the expected command and the expected messages. A row that lists
 * no questions therefore expects no request beyond the date fetch.
 */
#include "../registers/RegisterFixture.h"

#include "controls/DateBox.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/frmDelCanceled.h"
#include "maintenance/frmDelOld.h"
#include "state/WindowRegistry.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The database clean-up windows against the scripted server: the date each proposes, the years
// they accept (up to the server's, not a fixed one), the questions with No as the default, the
// request bytes, and "Sletting ferdig !" only after a deletion the server answered with its
// count.
class tst_frmDBMaint : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuWindowOpensBoth_data();
    void menuWindowOpensBoth();
    void opening_data();
    void opening();
    void deleting_data();
    void deleting();
    void closeWithoutSending_data();
    void closeWithoutSending();
    void openingWithoutServerDateCloses_data();
    void openingWithoutServerDateCloses();

private:
    // Replaced in init and reset in cleanup, so each data row starts with an empty reply queue,
    // request log and message seam.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// The request a clean-up window sends on opening; every test expects it as the first request, and
// in most tests as the only one.
const QByteArray kServerDate = "<c>5</c><d>GETDBDATSTR</d>";
// Queued as a whole HTML page in place of an answer body, so the window sees no usable answer and
// reports the internal error instead.
const QByteArray kErrorPage = "<html><TITLE>Error</TITLE></html>";
const QString kFinished = u"Sletting ferdig !"_s;
// Both questions end with the chosen date in dd.mm.yyyy, so the rows append it, e.g.
// kCancelledQuestion + "06.12.2026".
const QString kCancelledQuestion
    = u"Er du sikker på at du vil slette annulerte bestillinger t.o.m. "_s;
const QString kOldQuestion = u"Er du sikker på at du vil slette gamle bestillinger t.o.m. "_s;
// In the rows, this follows kOldQuestion for frmDelOld only; frmDelCanceled asks a single
// question.
const QString kSure = u"ER DU ABSULUTT HELT SIKKER ?"_s;

// Any name other than "frmDelCanceled" yields frmDelOld, so a misspelt window name in a row runs
// the old-orders window.
std::unique_ptr<QDialog> makeWindow(const QString &name)
{
    if (name == u"frmDelCanceled")
        return std::make_unique<frmDelCanceled>();
    return std::make_unique<frmDelOld>();
}

} // namespace

void tst_frmDBMaint::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_frmDBMaint::cleanup()
{
    m_fx.reset();
    // menuWindowOpensBoth registers the maintenance windows by name; unregistering keeps those
    // registrations from reaching the next test.
    unregisterAllWindows();
}

void tst_frmDBMaint::menuWindowOpensBoth_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("window");
    // Each row pairs a button's object name in the menu with the window that button must open.
    QTest::newRow("cancelled orders") << QByteArray("cmdDelCanceled") << u"frmDelCanceled"_s;
    QTest::newRow("old orders") << QByteArray("cmdDelOld") << u"frmDelOld"_s;
}

// Opened by its name, the window opens each task's window; Esc and Avslutt close it.
void tst_frmDBMaint::menuWindowOpensBoth()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, window);
    // Registration lets openWindow find "frmDBMaint" by name, and lets the menu's buttons open the
    // task windows by name.
    RegisterMaintenanceWindows();
    // The task's window fetches the server's date, and is closed.
    m_fx->answer("<3>20261207</3>");
    // Rejects the task window as soon as it opens, so the button press returns to the menu and the
    // checks below run with the menu still shown.
    m_fx->act(window, [](QDialog &d) { d.reject(); });
    // The menu runs modally, so the checks are placed in a handler that runs inside its modal
    // loop, while it is on screen.
    m_fx->seams.modal->on(u"frmDBMaint"_s, [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Database vedlikehold"_s);
        QCOMPARE(child<QPushButton>(d, "cmdDelCanceled")->text(),
                 u"Slett annulerte bestillinger"_s);
        QCOMPARE(child<QPushButton>(d, "cmdDelOld")->text(), u"Slett gamle bestillinger"_s);
        QCOMPARE(child<QPushButton>(d, "cmdExit")->text(), u"Avslutt"_s);
        QVERIFY(press(d, button.constData()));
        // The fixture lists windows in the order they opened: the menu, then the task window the
        // button chose.
        QCOMPARE(m_fx->opened(), (QStringList{u"frmDBMaint"_s, window}));
        QVERIFY(d.isVisible());
        QVERIFY(activate(d));
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    });
    // Returns only after the menu's modal loop has ended, so all checks in the handler above have
    // run by then.
    QVERIFY(openWindow(u"frmDBMaint"_s));
    // A single request shows that only the task window's date fetch reached the server.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kServerDate});
}

void tst_frmDBMaint::opening_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown"); // the date the box shows
    // Worked case: the server answers 20261207, i.e. 07.12.2026, and the cancelled-orders window
    // proposes the day before, 06.12.2026.
    QTest::newRow("cancelled orders: the day before the server's date")
        << u"frmDelCanceled"_s << u"Slett annulerte bestillinger"_s << u"06.12.2026"_s;
    // The old-orders window proposes 01.01.2000 whatever the server's date is; the same reply is
    // still queued, since this window also fetches the date.
    QTest::newRow("old orders: 1 January 2000")
        << u"frmDelOld"_s << u"Slett gamle bestillinger"_s << u"01.01.2000"_s;
}

void tst_frmDBMaint::opening()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    const auto dialog = makeWindow(window);
    m_fx->answer("<3>20261207</3>");
    dialog->show();
    // Once the window is active its opening, date fetch included, has finished, so the box already
    // shows the proposed date.
    QVERIFY(waitActivated(*dialog));
    QCOMPARE(dialog->objectName(), window);
    QCOMPARE(dialog->windowTitle(), caption);
    auto *box = child<DateBox>(*dialog, "tdbdDate");
    QCOMPARE(box->text(), shown);
    QCOMPARE(box->inputFormat(), u"dd.mm.yyyy"_s);
    QCOMPARE(box->displayFormat(), u"dd.mm.yyyy"_s);
    QCOMPARE(box->validationMode(), 1);
    QCOMPARE(child<QPushButton>(*dialog, "cmdOK")->text(), u"OK (F12)"_s);
    QCOMPARE(child<QPushButton>(*dialog, "cmdCancel")->text(), u"Avbryt"_s);
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kServerDate});
}

void tst_frmDBMaint::deleting_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");        // digits typed over the date; "-" leaves it
    QTest::addColumn<QList<bool>>("answers");  // to the questions, in order
    QTest::addColumn<QByteArray>("reply");     // the server's answer body; "error" an error page
    QTest::addColumn<QByteArray>("sent");      // the command request, empty when none
    QTest::addColumn<QStringList>("messages"); // questions and messages, in order

    const QString dc = u"frmDelCanceled"_s;
    const QString dl = u"frmDelOld"_s;
    // The chosen date is appended as yyyymmdd followed by "</e>"; e.g. 06.12.2026 is sent as
    // cancelled + "20261206</e>".
    const QByteArray cancelled = "<c>5</c><d>DEL_CANCELED</d><e>";
    // The old-orders window sends a different command from the cancelled-orders window, with the
    // same date encoding.
    const QByteArray all = "<c>5</c><d>DEL_ALL</d><e>";

    // "-" keeps the proposed date; one Yes, and a reply holding a count, give the command and then
    // the finished message.
    QTest::newRow("cancelled: the proposed date")
        << dc << u"-"_s << QList<bool>{true} << QByteArray("<3>12</3>")
        << cancelled + "20261206</e>"
        << QStringList{kCancelledQuestion + u"06.12.2026"_s, kFinished};
    // No to the question: no command is sent and no message follows, but the window still closes
    // (checked in deleting).
    QTest::newRow("cancelled: No")
        << dc << u"-"_s << QList<bool>{false} << QByteArray() << QByteArray()
        << QStringList{kCancelledQuestion + u"06.12.2026"_s};
    // Any year from 2000 up to the server's year 2026 is accepted; the rows for 2027 and 1999
    // below get no question at all.
    QTest::newRow("cancelled: a date of 2021, before the server's year")
        << dc << u"31122021"_s << QList<bool>{true} << QByteArray("<3>0</3>")
        << cancelled + "20211231</e>"
        << QStringList{kCancelledQuestion + u"31.12.2021"_s, kFinished};
    QTest::newRow("cancelled: the first day of 2000")
        << dc << u"01012000"_s << QList<bool>{true} << QByteArray("<3>0</3>")
        << cancelled + "20000101</e>"
        << QStringList{kCancelledQuestion + u"01.01.2000"_s, kFinished};
    QTest::newRow("cancelled: a later day of the server's year")
        << dc << u"31122026"_s << QList<bool>{true} << QByteArray("<3>4</3>")
        << cancelled + "20261231</e>"
        << QStringList{kCancelledQuestion + u"31.12.2026"_s, kFinished};
    // A rejected date asks nothing and sends nothing, so answers, reply, command and messages are
    // all empty.
    QTest::newRow("cancelled: the year after the server's")
        << dc << u"01012027"_s << QList<bool>{} << QByteArray() << QByteArray() << QStringList{};
    QTest::newRow("cancelled: before 2000")
        << dc << u"31121999"_s << QList<bool>{} << QByteArray() << QByteArray() << QStringList{};
    // An empty typed text leaves no date, which also stops the window before any question.
    QTest::newRow("cancelled: no date")
        << dc << QString() << QList<bool>{} << QByteArray() << QByteArray() << QStringList{};
    // Typing only "0101" does not complete a date, so the box returns to 06.12.2026 and that date
    // is asked about and sent.
    QTest::newRow("cancelled: a date typed only in part goes back to the last whole date")
        << dc << u"0101"_s << QList<bool>{true} << QByteArray("<3>1</3>")
        << cancelled + "20261206</e>"
        << QStringList{kCancelledQuestion + u"06.12.2026"_s, kFinished};
    // A reply with a message but no count shows the server's message only; the finished message
    // does not follow.
    QTest::newRow("cancelled: refused by the server: its message alone")
        << dc << u"-"_s << QList<bool>{true} << QByteArray("<4>Du har ikke tilgang til dette !</4>")
        << cancelled + "20261206</e>"
        << QStringList{kCancelledQuestion + u"06.12.2026"_s, u"Du har ikke tilgang til dette !"_s};
    // A reply with both a count and a message shows the message first and then the finished
    // message.
    QTest::newRow("cancelled: some kept: the server's message, then finished")
        << dc << u"-"_s << QList<bool>{true}
        << QByteArray("<3>3</3><4>Slettet 3 bestillinger. 1 bestilling er beholdt.</4>")
        << cancelled + "20261206</e>"
        << QStringList{kCancelledQuestion + u"06.12.2026"_s,
                       u"Slettet 3 bestillinger. 1 bestilling er beholdt."_s,
                       kFinished};
    // An empty count gives neither the finished message nor any other message after the question.
    QTest::newRow("cancelled: an answer without a count")
        << dc << u"-"_s << QList<bool>{true} << QByteArray("<3></3>") << cancelled + "20261206</e>"
        << QStringList{kCancelledQuestion + u"06.12.2026"_s};
    // "error" makes deleting queue kErrorPage for the command, which brings the internal-error
    // message.
    QTest::newRow("cancelled: no answer")
        << dc << u"-"_s << QList<bool>{true} << QByteArray("error") << cancelled + "20261206</e>"
        << QStringList{kCancelledQuestion + u"06.12.2026"_s,
                       u"Intern feil 1: Kontakt systemleverandøren !"_s};

    // The old-orders window asks twice, both with No as the default; only Yes to both sends the
    // command.
    QTest::newRow("old: the proposed date, sure twice")
        << dl << u"-"_s << QList<bool>{true, true} << QByteArray("<3>0</3>") << all + "20000101</e>"
        << QStringList{kOldQuestion + u"01.01.2000"_s, kSure, kFinished};
    QTest::newRow("old: a date of 2023, sure twice")
        << dl << u"30062023"_s << QList<bool>{true, true} << QByteArray("<3>812</3>")
        << all + "20230630</e>" << QStringList{kOldQuestion + u"30.06.2023"_s, kSure, kFinished};
    // Yes to the first question and No to the second stops before any request.
    QTest::newRow("old: No to the second question")
        << dl << u"30062023"_s << QList<bool>{true, false} << QByteArray() << QByteArray()
        << QStringList{kOldQuestion + u"30.06.2023"_s, kSure};
    QTest::newRow("old: No to the first question")
        << dl << u"30062023"_s << QList<bool>{false} << QByteArray() << QByteArray()
        << QStringList{kOldQuestion + u"30.06.2023"_s};
    QTest::newRow("old: the year after the server's")
        << dl << u"01012027"_s << QList<bool>{} << QByteArray() << QByteArray() << QStringList{};
    QTest::newRow("old: before 2000")
        << dl << u"31121999"_s << QList<bool>{} << QByteArray() << QByteArray() << QStringList{};
    QTest::newRow("old: refused by the server: its message alone")
        << dl << u"-"_s << QList<bool>{true, true}
        << QByteArray("<4>Ugyldig dato. Ingen bestillinger er slettet.</4>") << all + "20000101</e>"
        << QStringList{kOldQuestion + u"01.01.2000"_s,
                       kSure,
                       u"Ugyldig dato. Ingen bestillinger er slettet."_s};
}

// OK by F12 in the date box; the window closes whatever happened.
void tst_frmDBMaint::deleting()
{
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, messages);
    const auto dialog = makeWindow(window);
    // Replies are queued in the order the requests go out: the date while the window opens, then
    // the reply to the command.
    m_fx->answer("<3>20261207</3>");
    if (reply == "error")
        m_fx->server.queueReply(TestServer::answer(kErrorPage));
    else if (!reply.isEmpty())
        m_fx->answer(reply);
    dialog->show();
    QVERIFY(waitActivated(*dialog));
    QVERIFY(activate(*dialog));
    auto *box = child<DateBox>(*dialog, "tdbdDate");
    // The rows use "-" to mean the proposed date is left as it is.
    if (typed != u"-")
        typeOver(box, typed);
    // Answers are queued before F12, because the questions are asked and answered in order within
    // that key press.
    m_fx->seams.messages->answers.append(answers);
    // F12 pressed in the date box works as OK.
    QTest::keyClick(box, Qt::Key_F12);

    QCOMPARE(m_fx->seams.messages->take(), messages);
    // Every question has No as its default.
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>(answers.size(), true));
    // The expected log is the date fetch, plus the command only in rows where one goes out.
    QList<QByteArray> requests{kServerDate};
    if (!sent.isEmpty())
        requests << sent;
    QCOMPARE(m_fx->requests(), requests);
    // The window must have closed, whether or not anything was deleted.
    QVERIFY(!dialog->isVisible());
}

void tst_frmDBMaint::closeWithoutSending_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("escape"); // Esc, or a click on Avbryt
    // Four rows: each window closed by Esc and by Avbryt, named e.g. "frmDelOld: Esc".
    for (const QString &window : {u"frmDelCanceled"_s, u"frmDelOld"_s}) {
        QTest::addRow("%s: Esc", qPrintable(window)) << window << true;
        QTest::addRow("%s: Avbryt", qPrintable(window)) << window << false;
    }
}

void tst_frmDBMaint::closeWithoutSending()
{
    QFETCH(QString, window);
    QFETCH(bool, escape);
    const auto dialog = makeWindow(window);
    m_fx->answer("<3>20261207</3>");
    dialog->show();
    QVERIFY(waitActivated(*dialog));
    QVERIFY(activate(*dialog));
    // Esc is sent to the date box, which has focus, so this checks that the key reaches the
    // window's reject.
    if (escape)
        QTest::keyClick(child<DateBox>(*dialog, "tdbdDate"), Qt::Key_Escape);
    else
        QVERIFY(press(*dialog, "cmdCancel"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Closing without OK sends nothing beyond the date fetch made on opening.
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kServerDate});
}

void tst_frmDBMaint::openingWithoutServerDateCloses_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("answered"); // an answer that is no date, or none at all
    QTest::addColumn<QString>("message");
    for (const QString &window : {u"frmDelCanceled"_s, u"frmDelOld"_s}) {
        // With no usable answer to the date request, the window shows the internal-error message.
        QTest::addRow("%s: no answer", qPrintable(window))
            << window << false << u"Intern feil 1: Kontakt systemleverandøren !"_s;
        // With an answer that holds no valid date, the window shows this message naming the date
        // request.
        QTest::addRow("%s: no date", qPrintable(window))
            << window << true << u"FEIL I: SrvGetDatStr"_s;
    }
}

// Without the server's date the years cannot be checked: the window closes, and nothing can
// be deleted.
void tst_frmDBMaint::openingWithoutServerDateCloses()
{
    QFETCH(QString, window);
    QFETCH(bool, answered);
    QFETCH(QString, message);
    const auto dialog = makeWindow(window);
    if (answered)
        m_fx->answer("<3>2026127</3>");
    else
        m_fx->server.queueReply(TestServer::answer(kErrorPage));
    dialog->show();
    QVERIFY(waitActivated(*dialog));
    // Exactly one message, and no question, since the window stops before the user can choose a
    // date.
    QCOMPARE(m_fx->seams.messages->take(), QStringList{message});
    // The window closes by itself during opening, with no key or click from the test.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kServerDate});
}

QTEST_MAIN(tst_frmDBMaint)
#include "tst_frmDBMaint.moc"
