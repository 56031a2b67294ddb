// The named system settings: reading, writing, unknown names, and values that are refused.
// Built a second time to run on PostgreSQL (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QTest>

class tst_ServerSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsSetting_data();
    void readsSetting();
    void writesAndReadsBack_data();
    void writesAndReadsBack();
    void refusesWrite_data();
    void refusesWrite();
    void keepsEverySettingOfTheSettingsWindows();

private:
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_utv.tail()); }

    ServerStore m_store{OnPostgres};
    ServerProcess m_server{m_store.serverArguments(ServerProcess::demoArguments())};
    Login m_utv{"1000", "UTV", "UTV"};
};

void tst_ServerSettings::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_utv));
}

void tst_ServerSettings::readsSetting_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("text") << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>COMP_TEL</e>")
                          << QByteArray("22 11 22 33");
    QTest::newRow("number") << QByteArray("<a><c>5</c><d>GETSYSDBL</d><e>MINORDAMT</e>")
                            << QByteArray("150");
    QTest::newRow("number read as text")
        << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>DRIVCHG</e>") << QByteArray("49");
    QTest::newRow("text read as number: its leading number")
        << QByteArray("<a><c>5</c><d>GETSYSDBL</d><e>COMP_TEL</e>") << QByteArray("22");
    QTest::newRow("name in small letters")
        << QByteArray("<a><c>5</c><d>GETSYSDBL</d><e>drivchg</e>") << QByteArray("49");
    QTest::newRow("unknown name as text")
        << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>NOSUCH</e>") << QByteArray();
    QTest::newRow("unknown name as number")
        << QByteArray("<a><c>5</c><d>GETSYSDBL</d><e>NOSUCH</e>") << QByteArray("0");
    QTest::newRow("known name never written")
        << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>REM_BOTTOM3</e>") << QByteArray();
    QTest::newRow("SQL as a name")
        << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>x'+OR+'1'='1</e>") << QByteArray();
}

void tst_ServerSettings::readsSetting()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, value);
    QCOMPARE(ask(request), "<1><3>" + value + "</3></1>!+!+!+");
}

void tst_ServerSettings::writesAndReadsBack_data()
{
    QTest::addColumn<QByteArray>("put");
    QTest::addColumn<QByteArray>("get");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("decimal number") << QByteArray("PUTSYSDBL</d><e>DRIVCHG\xB9"
                                                  "12.5")
                                    << QByteArray("GETSYSDBL</d><e>DRIVCHG") << QByteArray("12.5");
    QTest::newRow("hour list with nothing chosen")
        << QByteArray("PUTSYSDBL</d><e>NIGHTPRICEFROM\xB9-1")
        << QByteArray("GETSYSDBL</d><e>NIGHTPRICEFROM") << QByteArray("-1");
    QTest::newRow("number kept in its general form")
        << QByteArray("PUTSYSDBL</d><e>MINORDAMT\xB9"
                      "200.00")
        << QByteArray("GETSYSSTR</d><e>MINORDAMT") << QByteArray("200");
    QTest::newRow("printer share with pound signs and Norwegian letters")
        << QByteArray("PUTSYSSTR</d><e>PRINTER_COPY\xB9\xA3\xA3SERVER\xA3K\xD8"
                      "1")
        << QByteArray("GETSYSSTR</d><e>PRINTER_COPY")
        << QByteArray("\xA3\xA3SERVER\xA3K\xD8"
                      "1");
    QTest::newRow("blank, ampersand and percent through the wire replacement")
        << QByteArray("PUTSYSSTR</d><e>COMP_ADR\xB9"
                      "A+B\xB8"
                      "C+50\xB6")
        << QByteArray("GETSYSSTR</d><e>COMP_ADR") << QByteArray("A B&C 50%");
    QTest::newRow("SQL meta-characters stored as they are")
        << QByteArray("PUTSYSSTR</d><e>INVOINFO1\xB9O'Neil\";+DROP+TABLE+settings;--+\\_%")
        << QByteArray("GETSYSSTR</d><e>INVOINFO1")
        << QByteArray("O'Neil\"; DROP TABLE settings;-- \\_%");
    QTest::newRow("a value holding < and a closing tag")
        << QByteArray("PUTSYSSTR</d><e>REM_TITLE\xB9<b>1+<+2</e>x")
        << QByteArray("GETSYSSTR</d><e>REM_TITLE") << QByteArray("<b>1 < 2</e>x");
    QTest::newRow("empty text") << QByteArray("PUTSYSSTR</d><e>INVOINFO2\xB9")
                                << QByteArray("GETSYSSTR</d><e>INVOINFO2") << QByteArray();
}

void tst_ServerSettings::writesAndReadsBack()
{
    QFETCH(QByteArray, put);
    QFETCH(QByteArray, get);
    QFETCH(QByteArray, value);
    QCOMPARE(ask("<a><c>5</c><d>" + put + "</e>"), QByteArray("<1></1>!+!+!+"));
    QCOMPARE(ask("<a><c>5</c><d>" + get + "</e>"), "<1><3>" + value + "</3></1>!+!+!+");
}

void tst_ServerSettings::refusesWrite_data()
{
    QTest::addColumn<QByteArray>("put");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown name") << QByteArray("PUTSYSSTR</d><e>NOSUCH\xB9x")
                                  << QByteArray("Ukjent innstilling: NOSUCH");
    QTest::newRow("number that does not parse")
        << QByteArray("PUTSYSDBL</d><e>DRIVCHG\xB9"
                      "12,5")
        << QByteArray("Ugyldig tall i feltet DRIVCHG: 12,5");
    QTest::newRow("empty number") << QByteArray("PUTSYSDBL</d><e>DRIVCHG\xB9")
                                  << QByteArray("Ugyldig tall i feltet DRIVCHG: ");
    QTest::newRow("text into a number setting") << QByteArray("PUTSYSSTR</d><e>DRIVCHG\xB9"
                                                              "49")
                                                << QByteArray("Innstillingen DRIVCHG er et tall.");
    QTest::newRow("number into a text setting")
        << QByteArray("PUTSYSDBL</d><e>COMP_TEL\xB9"
                      "1")
        << QByteArray("Innstillingen COMP_TEL er en tekst.");
    QTest::newRow("value holding the separator") << QByteArray("PUTSYSSTR</d><e>COMP_ADR\xB9"
                                                               "A\xB9"
                                                               "B")
                                                 << QByteArray("Feil i parametrene til PUTSYSSTR.");
    QTest::newRow("no value at all") << QByteArray("PUTSYSSTR</d><e>COMP_ADR")
                                     << QByteArray("Feil i parametrene til PUTSYSSTR.");
    QTest::newRow("read with two names") << QByteArray("GETSYSSTR</d><e>COMP_ADR\xB9"
                                                       "COMP_TEL")
                                         << QByteArray("Feil i parametrene til GETSYSSTR.");
}

void tst_ServerSettings::refusesWrite()
{
    QFETCH(QByteArray, put);
    QFETCH(QByteArray, message);
    QCOMPARE(ask("<a><c>5</c><d>" + put + "</e>"), messageAnswer(message));
}

// Every setting the five settings windows write is stored, each with its own kind of value.
void tst_ServerSettings::keepsEverySettingOfTheSettingsWindows()
{
    const QList<QByteArray> texts = {"COMP_ADR",
                                     "COMP_POSTADR",
                                     "COMP_TEL",
                                     "COMP_FAX",
                                     "COMP_BANKACC",
                                     "COMP_REG",
                                     "INVOINFO1",
                                     "INVOINFO2",
                                     "REM_TITLE",
                                     "REM_BOTTOM1",
                                     "REM_BOTTOM2",
                                     "REM_BOTTOM3",
                                     "REM_BOTTOM4",
                                     "REM_BOTTOM5",
                                     "PRINTER_COPY",
                                     "PRINTER_Z"};
    const QList<QByteArray> numbers = {"CRED_DAYS",
                                       "INVOCHG",
                                       "INVO_GIRO",
                                       "REM_GIRO",
                                       "NUMLINONRECEIPT",
                                       "DRIVCHG",
                                       "DRIVCHGNIGHT",
                                       "DRIVCHGMORNING",
                                       "HTDRIVCHG",
                                       "MINORDAMT",
                                       "REMEMBERREF",
                                       "NOCARDNUMOK",
                                       "DEFAULTPICKUP",
                                       "NIGHTPRICEFROM",
                                       "MORNINGPRICEFROM",
                                       "DAYPRICEFROM"};
    for (const QByteArray &name : texts) {
        QCOMPARE(ask("<a><c>5</c><d>PUTSYSSTR</d><e>" + name + "\xB9T-" + name + "</e>"),
                 QByteArray("<1></1>!+!+!+"));
    }
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QCOMPARE(ask("<a><c>5</c><d>PUTSYSDBL</d><e>" + numbers[i] + "\xB9"
                     + QByteArray::number(i + 1) + "</e>"),
                 QByteArray("<1></1>!+!+!+"));
    }
    for (const QByteArray &name : texts) {
        QCOMPARE(ask("<a><c>5</c><d>GETSYSSTR</d><e>" + name + "</e>"),
                 "<1><3>T-" + name + "</3></1>!+!+!+");
    }
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QCOMPARE(ask("<a><c>5</c><d>GETSYSDBL</d><e>" + numbers[i] + "</e>"),
                 "<1><3>" + QByteArray::number(i + 1) + "</3></1>!+!+!+");
    }
}

QTEST_GUILESS_MAIN(tst_ServerSettings)
#include "tst_ServerSettings.moc"
