/*
 * Runs the settings windows against a real server process that is started once for the whole test
 * case. Before each test, init logs in again and points the client's global connection state at
 * that process. Each test opens a window through withWindow and acts on it, then checks what a
 * later opening shows, or reads the stored value straight from the server with GetSysStr or
 * GetSysDbl. The server and its company persist across tests, and QtTest runs the slots in the
 * order they are declared, so the empty-server test must stay ahead of any test that presses OK.
 */
#include "SettingsFixture.h"

#include "ServerProcess.h"

#include "server/GenericCalls.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The five settings windows against the real brx-server, with a new company that holds no
// settings yet: what an empty server shows, what OK keeps and Avbryt does not, and the stored
// form of printer names and of an hour list with nothing chosen.
class tst_SettingsServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // First: the company has no settings yet.
    void emptyServerOpensEmpty_data();
    void emptyServerOpensEmpty();
    void okKeepsAvbrytDoesNot_data();
    void okKeepsAvbrytDoesNot();
    void hourNotChosenIsKeptAsMinusOne();

private:
    // Opens the window, waits until it has read its settings, and hands it to the action.
    void withWindow(const QString &window, const std::function<void(SettingsDialog &)> &action);

    // The company and the admin user and password given here are repeated in init for the Login
    // and the globals, so they must be changed together.
    ServerProcess m_server{{u"--company"_s, u"2000"_s, u"--admin"_s, u"ADM:hemmelig"_s}};
    // Rebuilt in each init and dropped in cleanup, so no seam state carries from one test to the
    // next.
    std::unique_ptr<TestSeams> m_seams;
};

void tst_SettingsServer::initTestCase()
{
    // A failure in initTestCase skips every test, and the message is the server process's own
    // error text.
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void tst_SettingsServer::init()
{
    // Clears the globals a previous test set, before they are filled again below.
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gLogEnabled = false;
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
    // The ref and userNo read further down are taken from this login after logIn has run.
    Login login("2000", "ADM", "hemmelig");
    // If the login fails, QVERIFY returns here and the connection globals below stay unset.
    QVERIFY(logIn(m_server, login));
    // The host is the loopback address with the port the process reports, so the client reaches
    // this very server.
    gServerHost = u"127.0.0.1:"_s + QString::number(m_server.port());
    gCompanyID = u"2000"_s;
    gUserID = u"ADM"_s;
    gPassword = u"hemmelig"_s;
    gLoginRef = QString::fromLatin1(login.ref);
    gUserNo = login.userNo.toDouble();
}

void tst_SettingsServer::cleanup()
{
    // Drops the seams made in init, so a failed test leaves nothing installed for the next one.
    m_seams.reset();
}

void tst_SettingsServer::withWindow(const QString &window,
                                    const std::function<void(SettingsDialog &)> &action)
{
    // Inside this void helper, a failing QVERIFY only returns from the helper: the action is
    // skipped, the test is marked failed, and the caller goes on.
    const auto dialog = makeSettingsWindow(window);
    dialog->show();
    QVERIFY(waitActivated(*dialog));
    // The window must have read all of its settings before anything is checked or typed.
    QVERIFY(dialog->loaded());
    QVERIFY(activate(*dialog));
    action(*dialog);
}

void tst_SettingsServer::emptyServerOpensEmpty_data()
{
    QTest::addColumn<QString>("window");
    // One row per settings window, each named after the window.
    for (const QString &window : kSettingsWindows)
        QTest::newRow(qPrintable(window)) << window;
}

// Empty texts, zeros, nothing ticked, and the hour lists on "00:00".
void tst_SettingsServer::emptyServerOpensEmpty()
{
    QFETCH(QString, window);
    // Compares the text of every control, in the window's control order, with what an empty server
    // must show.
    withWindow(window,
               [&](SettingsDialog &dialog) { QCOMPARE(shownAll(dialog), emptyShown(window)); });
}

void tst_SettingsServer::okKeepsAvbrytDoesNot_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("inputs"); // per control, see typeInto()
    QTest::addColumn<QStringList>("shown");  // when the window opens again
    // Each input list has one entry per control, in controlsOf order; an empty QString leaves that
    // field blank.
    QTest::newRow("company") << u"frmCnfComp"_s
                             << QStringList{u"Øvre Slottsgate 3"_s,
                                            u"0155 OSLO"_s,
                                            u"22 11 22 33"_s,
                                            QString(),
                                            u"1234.56.78903"_s,
                                            u"NO 987 654 321 MVA"_s}
                             << QStringList{u"Øvre Slottsgate 3"_s,
                                            u"0155 OSLO"_s,
                                            u"22 11 22 33"_s,
                                            QString(),
                                            u"1234.56.78903"_s,
                                            u"NO 987 654 321 MVA"_s};
    // An "x" typed into the flag is shown as "[x]" on the next opening.
    QTest::newRow("invoicing")
        << u"frmCnfInvo"_s
        << QStringList{u"14"_s, u"35"_s, u"Takk for handelen!"_s, QString(), u"x"_s}
        << QStringList{u"14"_s, u"35"_s, u"Takk for handelen!"_s, QString(), u"[x]"_s};
    QTest::newRow("reminders") << u"frmCnfRem"_s
                               << QStringList{u"PURRING"_s,
                                              u"Linje 1"_s,
                                              QString(),
                                              QString(),
                                              QString(),
                                              u"Siste linje"_s,
                                              u"x"_s}
                               << QStringList{u"PURRING"_s,
                                              u"Linje 1"_s,
                                              QString(),
                                              QString(),
                                              QString(),
                                              u"Siste linje"_s,
                                              u"[x]"_s};
    // In source form "\\\\srv\\prn" is the share name \\srv\prn, so it contains three backslashes.
    QTest::newRow("printing") << u"frmCnfPrint"_s
                              << QStringList{u"\\\\srv\\prn"_s, u"\\\\srv\\oppgjør"_s, u"40"_s}
                              << QStringList{u"\\\\srv\\prn"_s, u"\\\\srv\\oppgjør"_s, u"40"_s};
    // Hours typed as "23", "06" and "10" are shown as whole hours, and an empty input into a flag
    // shows it unticked.
    QTest::newRow("order rules") << u"frmCnfMisc"_s
                                 << QStringList{u"49"_s,
                                                u"69"_s,
                                                u"59"_s,
                                                u"x"_s,
                                                u"150"_s,
                                                u"x"_s,
                                                QString(),
                                                u"x"_s,
                                                u"23"_s,
                                                u"06"_s,
                                                u"10"_s}
                                 << QStringList{u"49"_s,
                                                u"69"_s,
                                                u"59"_s,
                                                u"[x]"_s,
                                                u"150"_s,
                                                u"[x]"_s,
                                                u"[ ]"_s,
                                                u"[x]"_s,
                                                u"23:00"_s,
                                                u"06:00"_s,
                                                u"10:00"_s};
}

// What OK wrote is there when the window opens again; a change left by Avbryt is not.
void tst_SettingsServer::okKeepsAvbrytDoesNot()
{
    QFETCH(QString, window);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, shown);
    // The inputs and shown lists are indexed by this list, so each must hold exactly one entry per
    // control.
    const QList<SettingControl> controls = controlsOf(window);
    withWindow(window, [&](SettingsDialog &dialog) {
        for (int i = 0; i < controls.size(); ++i)
            typeInto(dialog, controls[i], inputs[i]);
        // OK must both succeed and close the window.
        QVERIFY(press(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
    });
    withWindow(window, [&](SettingsDialog &dialog) {
        // The second opening must show what OK stored.
        QCOMPARE(shownAll(dialog), shown);
        // Every control changed, then Avbryt.
        for (const SettingControl &c : controls)
            typeInto(dialog, c, c.kind == Kind::Hour ? u"12"_s : u"8"_s);
        // Guards the Avbryt check: if nothing had changed, the third opening would prove nothing.
        QVERIFY(shownAll(dialog) != shown);
        QVERIFY(press(dialog, "cmdCancel"));
    });
    // The third opening must still show the values from OK, so nothing typed before Avbryt reached
    // the server.
    withWindow(window, [&](SettingsDialog &dialog) { QCOMPARE(shownAll(dialog), shown); });
    // The server keeps a printer name as it was given, "£" for each backslash.
    if (window == u"frmCnfPrint") {
        // Reads the stored text directly from the server, without going through the window.
        QCOMPARE(GetSysStr(u"PRINTER_COPY"_s), u"££srv£prn"_s);
        QCOMPARE(GetSysStr(u"PRINTER_Z"_s), u"££srv£oppgjør"_s);
    }
}

// An hour the server holds as -1 shows no entry, and OK keeps it -1, which the server takes.
void tst_SettingsServer::hourNotChosenIsKeptAsMinusOne()
{
    // Stores -1 straight on the server; an answered exchange with no message means the server took
    // it.
    QCOMPARE(PutSysDbl(u"MORNINGPRICEFROM"_s, -1), Exchange::Answered);
    QCOMPARE(answerMessage(), QString());
    withWindow(u"frmCnfMisc"_s, [&](SettingsDialog &dialog) {
        // currentIndex -1 is a combo box with no entry chosen.
        QCOMPARE(child<QComboBox>(dialog, "cmbMorningFrom")->currentIndex(), -1);
        QVERIFY(press(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
    });
    // After OK the value is still -1, and the last exchange, which is the window's write, was
    // answered.
    QCOMPARE(GetSysDbl(u"MORNINGPRICEFROM"_s), -1.0);
    QCOMPARE(lastExchange(), Exchange::Answered);
}

// QTEST_MAIN makes the application object and runs the private slots in their declared order.
QTEST_MAIN(tst_SettingsServer)
#include "tst_SettingsServer.moc"
