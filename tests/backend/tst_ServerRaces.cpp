// Requests that race each other: the rules that read stored rows and the login check hold when
// two clients send at the same moment. The same test is built a second time to run the races on
// PostgreSQL (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ServerRaces.h"

#include <QTest>

namespace {

constexpr int Rounds = 20;

} // namespace

class tst_ServerRaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lastAdministratorKeepsTheLevel_data();
    void lastAdministratorKeepsTheLevel();
    void administratorsDeletingEachOtherLeaveOne();
    void writeAfterLogoutIsRefused_data();
    void writeAfterLogoutIsRefused();

private:
    ServerStore m_store{OnPostgres};
    // A server (and on PostgreSQL a database) of its own for every race, so that the users one
    // race adds or deletes are not the next one's.
    std::unique_ptr<ServerProcess> m_server;
    Login m_adm{"1000", "ADM", "ADM"};
};

void tst_ServerRaces::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
}

void tst_ServerRaces::init()
{
    m_server.reset();
    m_server = std::make_unique<ServerProcess>(m_store.serverArguments(
        ServerProcess::demoArguments() + QStringList{"--workers", "4", "--quiet"}));
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    QVERIFY(logIn(*m_server, m_adm));
}

void tst_ServerRaces::lastAdministratorKeepsTheLevel_data()
{
    QTest::addColumn<bool>("themselves");
    QTest::newRow("each takes it from the other") << false;
    QTest::newRow("each takes it from himself") << true;
}

void tst_ServerRaces::lastAdministratorKeepsTheLevel()
{
    QFETCH(bool, themselves);
    ServerRaces(*m_server, m_adm).demoteEachOther(Rounds, themselves);
}

void tst_ServerRaces::administratorsDeletingEachOtherLeaveOne()
{
    ServerRaces(*m_server, m_adm).deleteEachOther(Rounds);
}

void tst_ServerRaces::writeAfterLogoutIsRefused_data()
{
    QTest::addColumn<bool>("setting");
    QTest::newRow("record save") << false;
    QTest::newRow("setting") << true;
}

void tst_ServerRaces::writeAfterLogoutIsRefused()
{
    QFETCH(bool, setting);
    ServerRaces(*m_server, m_adm).logoutDuringWrite(Rounds, setting);
}

QTEST_GUILESS_MAIN(tst_ServerRaces)
#include "tst_ServerRaces.moc"
