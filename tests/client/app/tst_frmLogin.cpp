/*
 * Drives the login window against a local TestServer and scripted seams, checking both what the
 * window sends and what it leaves in the global state. init resets every global, points
 * gServerHost at a fresh server and sets a fixed company and user with an empty session, so each
 * test starts from the same state. Tests that press OK first give the server its reply. They then
 * type into the fields and compare the recorded request, the window's visibility, the globals and
 * the messages shown. runLoginRemembersIDs goes one level up, through RunLogin, and inspects the
 * ID files it writes into a temporary folder.
 */
#include "app/Startup.h"
#include "app/frmLogin.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"
#include "state/WindowRegistry.h"

#include "ScriptedSeams.h"
#include "TestServer.h"
#include "WidgetHelpers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The login window typed into and answered by the scripted server.
class tst_frmLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void load();
    void developmentCopyShowsServer();
    void login_data();
    void login();
    void cancelEndsProgram();
    void versionDoubleClickStartsUpdate();
    void runLoginRemembersIDs_data();
    void runLoginRemembersIDs();

private:
    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<TestServer> m_server;
};

void tst_frmLogin::init()
{
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gLogEnabled = false;
    gDevMode = false;
    gCompanyID = u"1000"_s;
    gUserID = u"ADM"_s;
    gPassword.clear();
    gLoginRef.clear();
    gUserNo = 0;
    gAccessLevel = 0;
    gUserName.clear();
    gLoggedIn = true; // the window must reset it
    m_seams = std::make_unique<TestSeams>();
    // The frmSock dialog is let run as a real modal dialog instead of being handled by the modal
    // seam.
    m_seams->modal->letRun(u"frmSock"_s);
    m_server = std::make_unique<TestServer>();
    gServerHost = m_server->address();
}

void tst_frmLogin::cleanup()
{
    // Members are dropped in the reverse order of their creation in init.
    m_server.reset();
    m_seams.reset();
}

void tst_frmLogin::load()
{
    // A fresh window shows name and version, fills company and user from gCompanyID and gUserID,
    // and leaves the password empty and masked. Outside development mode the server label is
    // blank.
    frmLogin window;
    QCOMPARE(window.findChild<QLabel *>(u"lblAppName"_s)->text(), u"BRX"_s);
    QCOMPARE(window.findChild<QLabel *>(u"lblVersion"_s)->text(), u"Versjon 1.07A"_s);
    QCOMPARE(window.findChild<QLabel *>(u"lblServer"_s)->text(), QString());
    QCOMPARE(window.findChild<QLineEdit *>(u"txtCompID"_s)->text(), u"1000"_s);
    QCOMPARE(window.findChild<QLineEdit *>(u"txtUserID"_s)->text(), u"ADM"_s);
    QCOMPARE(window.findChild<QLineEdit *>(u"txtPW"_s)->text(), QString());
    QCOMPARE(window.findChild<QLineEdit *>(u"txtPW"_s)->echoMode(), QLineEdit::Password);
    QVERIFY(!gLoggedIn);
}

void tst_frmLogin::developmentCopyShowsServer()
{
    gDevMode = true;
    // With gDevMode set, the server label reads "Server: " followed by gServerHost, which init
    // pointed at this test's server.
    frmLogin window;
    QCOMPARE(window.findChild<QLabel *>(u"lblServer"_s)->text(), u"Server: "_s + gServerHost);
}

void tst_frmLogin::login_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<double>("level");
    QTest::addColumn<QStringList>("messages");

    // Reply bodies hold <2> rows, whose fields are separated by the byte 0xB9, and <4> blocks
    // holding a message text. This row has six fields: acceptance flag, user name, user number,
    // user info, login reference and access level. The checks in login() compare them with
    // gUserName, gUserNo, gUserInfo, gLoginRef and gAccessLevel.
    QTest::newRow("accepted with level") << QByteArray("<2>T\xB9Kari Admin\xB9"
                                                       "7\xB9"
                                                       "Adm\xB9R77\xB9"
                                                       "2</2>")
                                         << true << true << u"Kari Admin"_s << 2.0 << QStringList();
    // With no sixth field, gAccessLevel keeps the 0 set in init, while the other fields are still
    // taken and the login succeeds.
    QTest::newRow("five fields keep the level")
        << QByteArray("<2>T\xB9Kari\xB9"
                      "7\xB9"
                      "Adm\xB9R77</2>")
        << true << true << u"Kari"_s << 0.0 << QStringList();
    // An F row closes the window without logging in, and the <4> text goes to the message seam.
    QTest::newRow("rejected: closes, not logged in")
        << QByteArray("<4>Feil passord</4><2>F\xB9\xB9"
                      "0\xB9\xB9</2>")
        << true << false << QString() << 0.0 << QStringList{u"Feil passord"_s};
    // Only an upper-case T logs in. The name and level fields are still stored, so gUserName and
    // gAccessLevel change even though gLoggedIn stays false.
    QTest::newRow("lower-case t is no acceptance")
        << QByteArray("<2>t\xB9Kari\xB9"
                      "7\xB9"
                      "Adm\xB9R77\xB9"
                      "2</2>")
        << true << false << u"Kari"_s << 2.0 << QStringList();
    // A row with fewer than five fields is not taken as an answer: the window stays open and name
    // and level stay unset.
    QTest::newRow("four fields: stays open") << QByteArray("<2>T\xB9Kari\xB9"
                                                           "7\xB9"
                                                           "Adm</2>")
                                             << false << false << QString() << 0.0 << QStringList();
    // A message alone is shown but leaves the window open for another try.
    QTest::newRow("only a message: stays open")
        << QByteArray("<4>Serveren er opptatt</4>") << false << false << QString() << 0.0
        << QStringList{u"Serveren er opptatt"_s};
    // More than one <2> row is not accepted either, even when each row would be valid on its own.
    QTest::newRow("two rows: stays open") << QByteArray("<2>T\xB9"
                                                        "A\xB9"
                                                        "1\xB9"
                                                        "B\xB9R</2><2>T\xB9"
                                                        "A\xB9"
                                                        "1\xB9"
                                                        "B\xB9R</2>")
                                          << false << false << QString() << 0.0 << QStringList();
}

void tst_frmLogin::login()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, closes);
    QFETCH(bool, loggedIn);
    QFETCH(QString, userName);
    QFETCH(double, level);
    QFETCH(QStringList, messages);
    // The reply is set before OK is pressed, because the request and its answer are complete by
    // the time press() returns and the checks below run at once.
    m_server->setReply(TestServer::answer(TestServer::page(body)));

    frmLogin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *company = window.findChild<QLineEdit *>(u"txtCompID"_s);
    auto *user = window.findChild<QLineEdit *>(u"txtUserID"_s);
    auto *password = window.findChild<QLineEdit *>(u"txtPW"_s);
    // The fields are cleared and then typed with stray blanks and a lower-case user. The request
    // below shows that company and password are trimmed and the user ID is trimmed and
    // upper-cased.
    company->clear();
    user->clear();
    QTest::keyClicks(company, u" 3026 "_s);
    QTest::keyClicks(user, u" kari"_s);
    QTest::keyClicks(password, u" Hemmelig "_s);
    QVERIFY(press(window, "cmdOK"));

    // The p parameter carries the entered company, user and password. With no session yet, q is
    // empty and r is 0.
    QCOMPARE(m_server->received().value(0),
             "GET /brx001.php?p=<a><c>1</c><k>3026</k><l>KARI</l><m>Hemmelig</m><o>C</o>"
             "<p>1.07A</p><q></q><r>0</r></a> HTTP/1.1\r\nHost: "
                 + gServerHost.toLatin1() + "\r\nConnection: Keep -Alive\r\n\r\n");
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(gLoggedIn, loggedIn);
    QCOMPARE(gUserName, userName);
    QCOMPARE(gAccessLevel, level);
    QCOMPARE(m_seams->messages->take(), messages);
    // User number, info and login reference are compared only for rows that log in.
    if (loggedIn) {
        QCOMPARE(gUserNo, 7.0);
        QCOMPARE(gUserInfo, u"Adm"_s);
        QCOMPARE(gLoginRef, u"R77"_s);
    }
    // No row, accepted or rejected, ends the program; only Cancel does, as the next test shows.
    QVERIFY(m_seams->endings.isEmpty());
}

void tst_frmLogin::cancelEndsProgram()
{
    frmLogin window;
    window.show();
    // Cancel ends the program with code 0, makes no connection to the server and leaves gLoggedIn
    // false.
    QVERIFY(press(window, "cmdCancel"));
    QCOMPARE(m_seams->endings, QList<int>{0});
    QCOMPARE(m_server->connectionCount(), 0);
    QVERIFY(!gLoggedIn);
}

void tst_frmLogin::versionDoubleClickStartsUpdate()
{
    int updates = 0;
    // The opener counts how often ProgUp is opened. It captures the local updates by reference.
    registerWindow(u"ProgUp"_s, [&updates] { ++updates; });
    frmLogin window;
    window.show();
    // A double-click on the version label must open ProgUp exactly once.
    QTest::mouseDClick(window.findChild<QLabel *>(u"lblVersion"_s), Qt::LeftButton);
    // The opener is removed here, before updates goes out of scope, because cleanup in this
    // fixture does not unregister windows.
    unregisterAllWindows();
    QCOMPARE(updates, 1);
}

void tst_frmLogin::runLoginRemembersIDs_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QByteArray>("companyFile");
    QTest::addColumn<QByteArray>("userFile");
    // On acceptance only the changed company is written, as "1=3026" followed by two CRLF pairs.
    // The unchanged user leaves no file.
    QTest::newRow("accepted: new company remembered, same user not rewritten")
        << QByteArray("<2>T\xB9Kari\xB9"
                      "7\xB9"
                      "Adm\xB9R77\xB9"
                      "2</2>")
        << true << QByteArray("1=3026\r\n\r\n") << QByteArray();
    // A rejected login writes neither file, even though the company differs from its start value.
    QTest::newRow("rejected: nothing remembered") << QByteArray("<2>F\xB9\xB9"
                                                                "0\xB9\xB9</2>")
                                                  << false << QByteArray() << QByteArray();
}

void tst_frmLogin::runLoginRemembersIDs()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, loggedIn);
    QFETCH(QByteArray, companyFile);
    QFETCH(QByteArray, userFile);
    // The ID files are written under gAppPath. Pointing it at a new temporary folder means read()
    // sees only what this row wrote.
    QTemporaryDir dir;
    gAppPath = dir.path() + u'/';
    // The start values equal the current IDs, so only what the dialog changes counts as new: the
    // company goes from 1000 to 3026 and the user stays ADM.
    gCompanyIDAtStart = gCompanyID;
    gUserIDAtStart = gUserID;
    m_server->setReply(TestServer::answer(TestServer::page(body)));
    // RunLogin shows frmLogin modally. This handler fills company and password and presses OK,
    // leaving the user ID untouched.
    m_seams->modal->on(u"frmLogin"_s, [](QDialog &window) {
        auto *company = window.findChild<QLineEdit *>(u"txtCompID"_s);
        company->setText(u"3026"_s);
        window.findChild<QLineEdit *>(u"txtPW"_s)->setText(u"ADM"_s);
        QVERIFY(press(window, "cmdOK"));
    });
    QCOMPARE(RunLogin(), loggedIn);
    auto read = [&dir](const char *name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        // A file that was never written reads as an empty array, which is what the rows expect for
        // IDs that are not remembered.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QCOMPARE(read(kCompanyIdFile), companyFile);
    QCOMPARE(read(kUserIdFile), userFile);
}

QTEST_MAIN(tst_frmLogin)
#include "tst_frmLogin.moc"
