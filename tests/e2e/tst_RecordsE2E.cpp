#include "records/C_DRIV.h"

#include "LiveClient.h"
#include "ScriptedSeams.h"
#include "ServerProcess.h"

#include "app/ServerLogin.h"
#include "state/GlobalState.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Record classes against the real brx-server: a save changes only the fields it assigned.
class tst_RecordsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unsentFieldsKeepOtherClientsValues();
    void missingRowReadsKeyZero();

private:
    ServerProcess m_server;
    std::unique_ptr<TestSeams> m_seams;
};

void tst_RecordsE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    const std::unique_ptr<TestSeams> seams = startClient(m_server, QDir::tempPath());
    QVERIFY(logInToDemo(u"UTV"_s));
}

// Each test has seams of its own, so that what one leaves unchecked fails that one.
void tst_RecordsE2E::init()
{
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
}

void tst_RecordsE2E::cleanup()
{
    m_seams.reset();
}

void tst_RecordsE2E::unsentFieldsKeepOtherClientsValues()
{
    C_DRIV created;
    created.ClearRecord();
    created.NUMBER(77);
    created.NAME(u"ÅSE ØSTBY"_s);
    created.MOBTEL(u"900 00 000"_s);
    created.ACTIVE(u"T"_s);
    created.Update();
    const double key = created.NUMKEY();
    QVERIFY(key > 0);

    // Two clients hold the row; each changes a different field.
    C_DRIV first;
    C_DRIV second;
    QCOMPARE(first.GetRecord(key), Record::Fetch::Fetched);
    QCOMPARE(second.GetRecord(key), Record::Fetch::Fetched);
    QCOMPARE(first.NAME(), u"ÅSE ØSTBY"_s);
    second.MOBTEL(u"911 11 111"_s);
    second.Update();
    first.NAME(u"ÅSE NORDBY"_s);
    first.ADR1(QString()); // assigned empty: stored empty
    first.Update();

    C_DRIV check;
    QCOMPARE(check.GetRecord(key), Record::Fetch::Fetched);
    QCOMPARE(check.NAME(), u"ÅSE NORDBY"_s);
    QCOMPARE(check.MOBTEL(), u"911 11 111"_s);
    QCOMPARE(check.NUMBER(), 77.0);
    QCOMPARE(check.ADR1(), QString());
    QCOMPARE(check.ACTIVE(), u"T"_s);
}

void tst_RecordsE2E::missingRowReadsKeyZero()
{
    C_DRIV driver;
    QCOMPARE(driver.GetRecord(1), Record::Fetch::Fetched);
    QVERIFY(driver.NUMKEY() != 0);
    QCOMPARE(driver.GetRecord(987654), Record::Fetch::NotFound);
    QCOMPARE(driver.NUMKEY(), 0.0);
}

QTEST_MAIN(tst_RecordsE2E)
#include "tst_RecordsE2E.moc"
