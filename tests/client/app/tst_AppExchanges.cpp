#include "app/ServerLogin.h"
#include "app/frmUserStatus.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include "DuringMessage.h"
#include "ScriptedSeams.h"
#include "TestServer.h"

#include <QDir>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

// The login and the user status when their exchange brings no answer, or is refused because
// another one runs.
class tst_AppExchanges : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedLoginLeavesTheLoginState();
    void refusedLoginReadsNothingOfTheRunningExchange();
    void userStatusClosesWithoutAnAnswer();

private:
    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<TestServer> m_server;
};

namespace {

const QString kErrorPage = u"Intern feil 1: Kontakt systemleverandøren !"_s;

void setLoginState()
{
    gLoggedIn = false;
    gUserName = u"before"_s;
    gUserNo = 0;
    gUserInfo.clear();
    gLoginRef.clear();
    gAccessLevel = 0;
}

} // namespace

void tst_AppExchanges::init()
{
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gLogEnabled = false;
    gCompanyID = u"1000"_s;
    gUserID = u"ADM"_s;
    gPassword = u"ADM"_s;
    setLoginState();
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
    m_server = std::make_unique<TestServer>();
    gServerHost = m_server->address();
}

void tst_AppExchanges::cleanup()
{
    m_server.reset();
    m_seams.reset();
    setLoginState();
}

void tst_AppExchanges::failedLoginLeavesTheLoginState()
{
    m_server->setReply(TestServer::answer("<TITLE>Error</TITLE>"));
    QVERIFY(!ServerLogin());
    QVERIFY(!gLoggedIn);
    QCOMPARE(gUserName, u"before"_s);
    QCOMPARE(m_seams->messages->take(), QStringList{kErrorPage});
}

// A login started while another exchange shows its message is refused, and must not take that
// exchange's row, which here looks like an accepted login, for its own.
void tst_AppExchanges::refusedLoginReadsNothingOfTheRunningExchange()
{
    // The message is answered here, on top of the scripted seams.
    m_server->setReply(TestServer::answer(TestServer::page("<2>T\xB9OTHER\xB9"
                                                           "7\xB9info\xB9R9\xB9"
                                                           "2</2><4>Hei</4>")));
    int nested = -1;
    setMessageHandler(std::make_unique<DuringMessage>([&nested] { nested = ServerLogin(); }));
    const auto restore = qScopeGuard([] { setMessageHandler(nullptr); });

    QStringList rows;
    int count = 0;
    QCOMPARE(GetRows(u"SHOW"_s, rows, QString(), count), Exchange::Answered);

    QCOMPARE(nested, 0);
    QVERIFY(!gLoggedIn);
    QCOMPARE(gUserName, u"before"_s);
    QCOMPARE(gAccessLevel, 0.0);
    QCOMPARE(m_server->connectionCount(), 1);
    QCOMPARE(rows, QStringList{u"T¹OTHER¹7¹info¹R9¹2"_s});
}

// An empty list would say that nobody is logged in.
void tst_AppExchanges::userStatusClosesWithoutAnAnswer()
{
    m_server->setReply(TestServer::answer("<TITLE>Error</TITLE>"));
    frmUserStatus window;
    window.show();
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(m_server->connectionCount(), 1);
    QCOMPARE(m_seams->messages->take(), QStringList{kErrorPage});
}

QTEST_MAIN(tst_AppExchanges)
#include "tst_AppExchanges.moc"
