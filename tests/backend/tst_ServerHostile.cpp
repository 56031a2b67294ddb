// What a hostile or broken client may send once it is past the HTTP head: tag-like text that
// would be read back as the answer's own tags, bytes the code page leaves undefined, SQL
// meta-characters, numbers of 400 digits, negative keys and forged login references. The server
// answers each with a plain refusal or stores the text as it came, and stays usable.
#include "ServerProcess.h"

#include <QTest>

namespace {

const QByteArray Done = "<1></1>!+!+!+";
const QByteArray NotLoggedIn
    = "<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+";
const QByteArray Nines(400, '9');

QByteArray value(const QByteArray &text)
{
    return "<1><3>" + text + "</3></1>!+!+!+";
}

QByteArray refusal(const QByteArray &message)
{
    return "<1><4>" + message + "</4></1>!+!+!+";
}

} // namespace

class tst_ServerHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storesTextAsItCame_data();
    void storesTextAsItCame();
    void neverSendsStoredTextAsAnswerTags();
    void refusesHostileNumbers_data();
    void refusesHostileNumbers();
    void searchesWithSqlMetaCharacters();
    void refusesForgedLogin_data();
    void refusesForgedLogin();

private:
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_adm.tail()); }

    ServerProcess m_server;
    Login m_adm{"1000", "ADM", "ADM"};
};

void tst_ServerHostile::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_adm));
}

// A setting is written and read back; what is read is what was written, byte for byte.
void tst_ServerHostile::storesTextAsItCame_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("SQL meta-characters") << QByteArray("O'Brien\";+DROP+TABLE+SETTINGS;--+/*");
    QTest::newRow("bytes the code page leaves undefined") << QByteArray("\x81\x8D\x8F\x90\x9D");
    QTest::newRow("tags of the request") << QByteArray("</e><i>x</i><c>5</c>");
    QTest::newRow("percent and backslash") << QByteArray("100%25+\\x00+%00");
}

void tst_ServerHostile::storesTextAsItCame()
{
    QFETCH(QByteArray, text);
    QCOMPARE(ask("<a><c>5</c><d>PUTSYSSTR</d><e>COMP_ADR\xB9" + text + "</e>"), Done);
    QByteArray stored = text;
    stored.replace('+', ' ');
    QCOMPARE(ask("<a><c>5</c><d>GETSYSSTR</d><e>COMP_ADR</e>"), value(stored));
}

// The client looks for the answer's tags anywhere in the body. A stored "<6>1</6>" sent as it is
// would end the program of everyone who reads it, and a "<4>" would show as a refusal; such
// tags go out with "‹" (0x8B) in place of their "<", in values, records and rows alike.
void tst_ServerHostile::neverSendsStoredTextAsAnswerTags()
{
    QCOMPARE(ask("<a><c>5</c><d>PUTSYSSTR</d><e>COMP_ADR\xB9<6>1</6><4>Stengt</4>+<9>+<1</e>"),
             Done);
    QCOMPARE(ask("<a><c>5</c><d>GETSYSSTR</d><e>COMP_ADR</e>"),
             value("\x8B" "6>1\x8B/6>\x8B" "4>Stengt\x8B/4> <9> <1"));

    const QByteArray saved = ask("<a><c>7</c><g>DRIV</g><h>0</h><i>77\xB9"
                                 "A</5><6>1</6>\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9T\xB9</i>");
    QVERIFY2(saved.startsWith("<1><2>") && saved.endsWith("</2></1>!+!+!+"), saved);
    const QByteArray key = saved.mid(6, saved.indexOf("</2>") - 6);
    const QByteArray record = ask("<a><c>6</c><g>DRIV</g><h>" + key + "</h><i></i>");
    QVERIFY2(record.contains("\xB9" "A\x8B/5>\x8B" "6>1\x8B/6>\xB9"), record);
    const QByteArray list = ask("<a><c>2</c><d>DRIV</d>");
    QVERIFY2(list.contains("A\x8B/5>\x8B" "6>1\x8B/6>"), list);
    for (const QByteArray &answer : {record, list})
        QVERIFY2(!answer.contains("<6>") && answer.count("<5>") <= 1, answer);
}

void tst_ServerHostile::refusesHostileNumbers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    const QByteArray forty(40, '9');
    QTest::newRow("record key of 400 digits")
        << "<a><c>6</c><g>DRIV</g><h>" + Nines + "</h><i></i>"
        << refusal("Ugyldig n\xF8kkel: " + forty);
    QTest::newRow("setting of 400 digits")
        << "<a><c>5</c><d>PUTSYSDBL</d><e>DRIVCHG\xB9" + Nines + "</e>"
        << refusal("Ugyldig tall i feltet DRIVCHG: " + forty);
    QTest::newRow("order number of 400 digits")
        << "<a><c>5</c><d>XDISC</d><e>" + Nines + "\xB9" "10</e>"
        << refusal("Feil i parametrene til XDISC.");
    QTest::newRow("discount of 400 digits")
        << "<a><c>5</c><d>XDISC</d><e>1\xB9" + Nines + "</e>"
        << refusal("Ugyldig rabatt: " + forty);
    QTest::newRow("merchandise code of 400 digits: no such merchandise")
        << "<a><c>5</c><d>GETMERCKEY</d><e>" + Nines + "</e>" << value("0");
    QTest::newRow("negative order number, extra discount")
        << QByteArray("<a><c>5</c><d>XDISC</d><e>-1\xB9" "10</e>")
        << refusal("Feil i parametrene til XDISC.");
    QTest::newRow("negative order number, drive-out")
        << QByteArray("<a><c>5</c><d>DRIVEOUT</d><e>-1\xB9" "1</e>")
        << refusal("Feil i parametrene til DRIVEOUT.");
    QTest::newRow("negative order number, lines")
        << QByteArray("<a><c>4</c><d>ORDELINES</d><e>-1</e>")
        << refusal("Feil i parametrene til ORDELINES.");
    QTest::newRow("negative invoice number")
        << QByteArray("<a><c>5</c><d>INVOPAYSRCH</d><e>-1</e>")
        << refusal("Feil i parametrene til INVOPAYSRCH.");
    QTest::newRow("negative key, delete")
        << QByteArray("<a><c>5</c><d>DELETERECORD</d><e>DRIV\xB9-5</e>")
        << refusal("Ugyldig n\xF8kkel: -5");
}

void tst_ServerHostile::refusesHostileNumbers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QCOMPARE(ask(request), answer);
    // Nothing was changed by the refused request.
    QCOMPARE(ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>"), value("49"));
}

void tst_ServerHostile::searchesWithSqlMetaCharacters()
{
    const QByteArray before = ask("<a><c>2</c><d>CUST</d><e>0\xB9" "22\xB9</e>");
    QCOMPARE(ask("<a><c>2</c><d>CUST</d><e>0\xB9';+DROP+TABLE+CUST;+--\xB9</e>"), Done);
    QCOMPARE(ask("<a><c>2</c><d>CUST</d><e>1\xB9%25'+OR+'1'='1\xB9</e>"), Done);
    QCOMPARE(ask("<a><c>2</c><d>CUST</d><e>0\xB9" "22\xB9</e>"), before);
}

void tst_ServerHostile::refusesForgedLogin_data()
{
    QTest::addColumn<QByteArray>("ref");
    QTest::addColumn<QByteArray>("userNo");
    QTest::newRow("made-up reference") << QByteArray(32, '0') << QByteArray();
    QTest::newRow("empty reference") << QByteArray() << QByteArray();
    QTest::newRow("reference with SQL") << QByteArray("x'+OR+'1'='1") << QByteArray();
    QTest::newRow("reference of 400 digits") << Nines << QByteArray();
    QTest::newRow("user number of 400 digits") << QByteArray() << Nines;
    QTest::newRow("negative user number") << QByteArray() << QByteArray("-1");
}

void tst_ServerHostile::refusesForgedLogin()
{
    QFETCH(QByteArray, ref);
    QFETCH(QByteArray, userNo);
    // A row that forges the user number keeps the real reference.
    Login forged = m_adm;
    if (!ref.isEmpty() || userNo.isEmpty())
        forged.ref = ref;
    if (!userNo.isEmpty())
        forged.userNo = userNo;
    QCOMPARE(m_server.ask("<a><c>5</c><d>GETDBDATSTR</d>" + forged.tail()), NotLoggedIn);
    // The real login goes on working.
    QCOMPARE(ask("<a><c>5</c><d>GETSYSDBL</d><e>DRIVCHG</e>"), value("49"));
}

QTEST_GUILESS_MAIN(tst_ServerHostile)
#include "tst_ServerHostile.moc"
