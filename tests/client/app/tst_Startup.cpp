/*
 * Runs the start-up steps against a temporary folder and checks the global state they leave
 * behind: the app path, server and hosts, remembered IDs, development and special-company flags,
 * caller ID, TLS settings, the overview filter and control registration. Each test fills a folder
 * with chosen files, sets some globals to stale values, and calls RunStartupSteps with the folder
 * path, while TestSeams collects any message shown. Files maps a name to its bytes, and a name
 * ending in / asks for a folder instead.
 */
#include "app/Startup.h"
#include "state/FollowupState.h"
#include "state/GlobalState.h"

#include "ScriptedSeams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Files = QMap<QString, QByteArray>;

class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void startupState_data();
    void startupState();
    void callerIdSetting_data();
    void callerIdSetting();
    void tlsSettings_data();
    void tlsSettings();
    void resetsEarlierLoginState();
    void resetsOverviewFilter();
    void controlRegistration();
};

void tst_Startup::startupState_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("devMode");
    QTest::addColumn<bool>("special");

    // With an empty folder the server defaults to localhost and no IDs are remembered.
    QTest::newRow("empty folder") << Files{} << "localhost"
                                  << ""
                                  << "" << false << false;
    // The server value, port included, comes from QNS_C.INI, and the [BRX] heading line does not
    // hide it.
    QTest::newRow("server with port")
        << Files{{"QNS_C.INI", "[BRX]\r\nserver=brx.example:8080\r\n"}} << "brx.example:8080"
        << ""
        << "" << false << false;
    QTest::newRow("empty server keeps default")
        << Files{{"QNS_C.INI", "server=\r\n"}} << "localhost"
        << ""
        << "" << false << false;
    // QNS_C.001 and QNS_C.002 hold the company and user IDs under keys 1 and 2, the layout
    // SaveLoginIDs writes.
    QTest::newRow("remembered IDs")
        << Files{{"QNS_C.001", "1=1000\r\n\r\n"}, {"QNS_C.002", "2=ADM\r\n\r\n"}} << "localhost"
        << "1000"
        << "ADM" << false << false;
    // Company 3018 or 3014 sets the special-company flag.
    QTest::newRow("3018 is special") << Files{{"QNS_C.001", "1=3018\r\n\r\n"}} << "localhost"
                                     << "3018"
                                     << "" << false << true;
    QTest::newRow("3014 is special") << Files{{"QNS_C.001", "1=3014\r\n\r\n"}} << "localhost"
                                     << "3014"
                                     << "" << false << true;
    // The presence of BRX.VBP alone, even empty, turns on development mode.
    QTest::newRow("development copy") << Files{{"BRX.VBP", ""}} << "localhost"
                                      << ""
                                      << "" << true << false;
    // Folders with these names count as absent.
    QTest::newRow("folders are not files")
        << Files{{"BRX.VBP/", ""}, {"QNS_C.INI/", ""}, {"QNS_C.001/", ""}} << "localhost"
        << ""
        << "" << false << false;
    QTest::newRow("ID file without the key") << Files{{"QNS_C.001", "x=1\r\n"}} << "localhost"
                                             << ""
                                             << "" << false << false;
}

void tst_Startup::startupState()
{
    QFETCH(Files, files);
    QFETCH(QString, server);
    QFETCH(QString, company);
    QFETCH(QString, user);
    QFETCH(bool, devMode);
    QFETCH(bool, special);

    QTemporaryDir dir;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().endsWith(u'/')) {
            QVERIFY(QDir(dir.path()).mkdir(it.key().chopped(1)));
            continue;
        }
        QFile file(dir.filePath(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    TestSeams seams;
    RunStartupSteps(dir.path());

    // gAppPath gets native separators and exactly one trailing separator.
    QCOMPARE(gAppPath, QDir::toNativeSeparators(dir.path()) + QDir::separator());
    QCOMPARE(gServerHost, server);
    QCOMPARE(gFtpHost, QStringLiteral("localhost"));
    QCOMPARE(gCompanyID, company);
    QCOMPARE(gUserID, user);
    // The at-start IDs equal the loaded ones, so saving writes nothing until an ID changes.
    QCOMPARE(gCompanyIDAtStart, company);
    QCOMPARE(gUserIDAtStart, user);
    QCOMPARE(gDevMode, devMode);
    QCOMPARE(gSpecialCompany, special);
    QVERIFY(gLogEnabled);
    QVERIFY(gCheckStreets);
    QCOMPARE(seams.messages->shown, QStringList());
}

void tst_Startup::callerIdSetting_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("callerId");
    QTest::newRow("no ini file") << QByteArray() << QString();
    QTest::newRow("server only") << QByteArray("server=brx\r\n") << QString();
    QTest::newRow("host and port")
        << QByteArray("server=brx\r\nncid=pbx.example:3334\r\n") << "pbx.example:3334";
    // The ncid key matches in any letter case, and its value is trimmed.
    QTest::newRow("any letter case, blanks trimmed") << QByteArray("NCID= pbx \r\n") << "pbx";
    QTest::newRow("empty value") << QByteArray("ncid=\r\n") << QString();
}

void tst_Startup::callerIdSetting()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, callerId);
    QTemporaryDir dir;
    if (!ini.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("QNS_C.INI")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // A value left from an earlier start never survives.
    gCallerIdHost = QStringLiteral("elsewhere");
    TestSeams seams;
    RunStartupSteps(dir.path());
    QCOMPARE(gCallerIdHost, callerId);
}

void tst_Startup::tlsSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("caFile");
    // Without an ini file the server is localhost and there is no CA file.
    QTest::newRow("no ini file") << QByteArray() << "localhost" << QString();
    QTest::newRow("https with a private authority")
        << QByteArray("server=https://brx.example:8443\r\ncafile=brx-ca.pem\r\n")
        << "https://brx.example:8443"
        << "brx-ca.pem";
    QTest::newRow("https, the system's authorities only")
        << QByteArray("server=https://brx.example\r\n") << "https://brx.example" << QString();
}

void tst_Startup::tlsSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, server);
    QFETCH(QString, caFile);
    QTemporaryDir dir;
    if (!ini.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("QNS_C.INI")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // A value left from an earlier start never survives.
    gServerCaFile = QStringLiteral("elsewhere.pem");
    TestSeams seams;
    RunStartupSteps(dir.path());
    QCOMPARE(gServerHost, server);
    QCOMPARE(gServerCaFile, caFile);
}

void tst_Startup::resetsEarlierLoginState()
{
    QTemporaryDir dir;
    gCompanyID = QStringLiteral("9999");
    gUserID = QStringLiteral("OLD");
    gUserNo = 7;
    gAccessLevel = 2;
    gServerHost = QStringLiteral("elsewhere");
    TestSeams seams;
    RunStartupSteps(dir.path() + u'/'); // a folder already ending with the separator
    // One separator only, even when the path passed in already ends with one.
    QCOMPARE(gAppPath, QDir::toNativeSeparators(dir.path()) + QDir::separator());
    QCOMPARE(gCompanyID, QString());
    QCOMPARE(gUserID, QString());
    // Numeric login state returns to zero and the server to localhost.
    QCOMPARE(gUserNo, 0.0);
    QCOMPARE(gAccessLevel, 0.0);
    QCOMPARE(gServerHost, QStringLiteral("localhost"));
}

void tst_Startup::resetsOverviewFilter()
{
    QTemporaryDir dir;
    gOvFromDate = QStringLiteral("20260301");
    gOvToDate = QStringLiteral("20260310");
    gOvDepaKey = 15;
    gOvCustID = QStringLiteral("22334455");
    gOvOrderNum = QStringLiteral("1001");
    gOvDrivKey = 4;
    gOvUserKey = 2;
    gOvPicDel = QStringLiteral("P");
    TestSeams seams;
    RunStartupSteps(dir.path());
    QCOMPARE(gOvFromDate, QString());
    QCOMPARE(gOvToDate, QString());
    QCOMPARE(gOvDepaKey, 0.0);
    QCOMPARE(gOvCustID, QString());
    QCOMPARE(gOvOrderNum, QString());
    QCOMPARE(gOvDrivKey, 0.0);
    QCOMPARE(gOvUserKey, 0.0);
    // Empty until the filter window is confirmed: neither pick-up, delivery nor both.
    QCOMPARE(gOvPicDel, QString());
}

void tst_Startup::controlRegistration()
{
    QTemporaryDir dir;
    TestSeams seams;
    QStringList tried;
    // The registrar gets each control file name in turn and returns whether it succeeded; here
    // tinumb6.ocx fails.
    setControlRegistrar([&tried](const QString &file) {
        tried << file;
        return file != u"tinumb6.ocx";
    });
    RunStartupSteps(dir.path());
    // Removes the registrar, whose lambda captures the local list tried.
    setControlRegistrar({});
    // All three files are tried in this order even after the second fails, and the failure gives
    // one message naming that file.
    QCOMPARE(tried, (QStringList{"tishare6.dll", "tinumb6.ocx", "vsprint8.ocx"}));
    QCOMPARE(seams.messages->take(), QStringList{"Kunne ikke registrere: tinumb6.ocx"});
    // Start-up went on after the failure.
    QCOMPARE(gServerHost, QStringLiteral("localhost"));
}

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_Startup.moc"
