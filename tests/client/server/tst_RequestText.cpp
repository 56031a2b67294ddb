/*
 * Builds the request as it goes on the wire and parses the server setting, with no socket
 * involved. BuildRequestText reads the login globals, which httpBytes sets for each row. It turns
 * kind, command, parameters, table, key and record into an <a>…</a> query, and HttpRequestBytes
 * wraps that in a GET line and headers. GeneralNumberText formats numbers, and ParseServerAddress
 * and ParseServerSetting split a setting into host, port and TLS flag. The default locale is
 * switched once, so every row runs with a comma decimal mark.
 */
#include "core/NumberText.h"
#include "core/ServerAddress.h"
#include "server/RequestText.h"

#include "state/GlobalState.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// The request as it goes on the wire, built without a socket; the transport tests check that
// these bytes are what the server receives.
class tst_RequestText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void httpBytes_data();
    void httpBytes();
    void generalNumber_data();
    void generalNumber();
    void serverAddress_data();
    void serverAddress();
    void serverSetting_data();
    void serverSetting();
};

// initTestCase runs once before all rows, so this default locale holds for every test in the file.
void tst_RequestText::initTestCase()
{
    // A workstation whose decimal mark is the comma must still send points.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}

void tst_RequestText::httpBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("table");
    QTest::addColumn<double>("key");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QByteArray>("query"); // between "?p=" and " HTTP/1.1"

    // With an empty command, empty parameters and no table, the d, e and g elements are left out.
    // c carries the kind, and k, l, m, o and p are filled in every row. The blank in the password
    // goes out as '+'.
    QTest::newRow("login before any login: no d, e, g; empty q, 0 in r")
        << 1 << ""
        << ""
        << "" << 0.0 << "" << false
        << QByteArray("<a><c>1</c><k>3014</k><l>ADM</l><m>hemmelig+ord</m><o>C</o><p>1.07A</p>"
                      "<q></q><r>0</r></a>");
    // When logged in, gLoginRef goes in q and gUserNo goes in r. The '&' in the reference gets the
    // same substitute byte that parameters use for '&'.
    QTest::newRow("logged in: reference and user number travel")
        << 5 << "LOGOUT"
        << ""
        << "" << 0.0 << "" << true
        << QByteArray("<a><c>5</c><d>LOGOUT</d><k>3014</k><l>ADM</l><m>hemmelig+ord</m><o>C</o>"
                      "<p>1.07A</p><q>R-77\xB8"
                      "1</q><r>12</r></a>");
    // In parameters each backslash becomes a forward slash and each blank becomes '+'. The
    // apostrophe, '&' and '%' each become the single substitute byte shown in the expected query.
    QTest::newRow("parameters: apostrophe, backslash, blanks, & and %")
        << 5 << "GETSYSSTR" << u"O'Brien \\\\srv\\lp1 & 50%"_s << "" << 0.0 << "" << false
        << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>O\xB4"
                      "Brien+//srv/lp1+\xB8+50\xB6</e>"
                      "<k>3014</k><l>ADM</l><m>hemmelig+ord</m><o>C</o><p>1.07A</p><q></q>"
                      "<r>0</r></a>");
    // Angle brackets, forward slashes and the separator character pass through parameters
    // unchanged; the separator goes out as one byte.
    QTest::newRow("parameters keep tags, slashes and the field separator")
        << 2 << "ORDLIST" << u"20261201¹<x>/y¹"_s << "" << 0.0 << "" << false
        << QByteArray("<a><c>2</c><d>ORDLIST</d><e>20261201\xB9<x>/y\xB9</e><k>3014</k><l>ADM</l>"
                      "<m>hemmelig+ord</m><o>C</o><p>1.07A</p><q></q><r>0</r></a>");
    // Once a table is given, g, h and i follow. In the record, blanks and '&' are replaced as in
    // parameters, but the apostrophe and the backslash stay as they are.
    QTest::newRow("record save: record text not touched by the parameter replacement")
        << 7 << ""
        << ""
        << "CUST" << 0.0 << u"O'HARA & CO¹C:\\¹³¹"_s << false
        << QByteArray("<a><c>7</c><g>CUST</g><h>0</h><i>O'HARA+\xB8+CO\xB9"
                      "C:\\\xB9\xB3\xB9</i>"
                      "<k>3014</k><l>ADM</l><m>hemmelig+ord</m><o>C</o><p>1.07A</p><q></q>"
                      "<r>0</r></a>");
    // An empty record still yields an empty i element, while an empty command or empty parameters
    // drop their element entirely.
    QTest::newRow("record fetch: empty i")
        << 6 << ""
        << ""
        << "DRIV" << 17.0 << "" << false
        << QByteArray("<a><c>6</c><g>DRIV</g><h>17</h><i></i><k>3014</k><l>ADM</l>"
                      "<m>hemmelig+ord</m><o>C</o><p>1.07A</p><q></q><r>0</r></a>");
    // The key is written through the general number format, so -3.0 goes out as "-3".
    QTest::newRow("negative key")
        << 7 << ""
        << ""
        << "STREET" << -3.0 << "X" << false
        << QByteArray("<a><c>7</c><g>STREET</g><h>-3</h><i>X</i><k>3014</k><l>ADM</l>"
                      "<m>hemmelig+ord</m><o>C</o><p>1.07A</p><q></q><r>0</r></a>");
    // With command, parameters and table all given, the elements appear in the order c, d, e, g,
    // h, i, k, and so on.
    QTest::newRow("command, parameters and table together")
        << 8 << "R_CUST"
        << "A"
        << "CUST" << 2.0 << "" << false
        << QByteArray("<a><c>8</c><d>R_CUST</d><e>A</e><g>CUST</g><h>2</h><i></i><k>3014</k>"
                      "<l>ADM</l><m>hemmelig+ord</m><o>C</o><p>1.07A</p><q></q><r>0</r></a>");
    // Letters that have a single-byte form go out as that byte. The Greek letter has none and
    // becomes '?'; the blank between becomes '+'.
    QTest::newRow("Norwegian letters as single bytes; others become ?")
        << 5 << u"GETMERCKEY"_s << u"blåbær€ Ω"_s << "" << 0.0 << "" << false
        << QByteArray("<a><c>5</c><d>GETMERCKEY</d><e>bl\xE5"
                      "b\xE6r\x80+?</e><k>3014</k>"
                      "<l>ADM</l><m>hemmelig+ord</m><o>C</o><p>1.07A</p><q></q><r>0</r></a>");
}

void tst_RequestText::httpBytes()
{
    QFETCH(int, kind);
    QFETCH(QString, command);
    QFETCH(QString, parameters);
    QFETCH(QString, table);
    QFETCH(double, key);
    QFETCH(QString, record);
    QFETCH(bool, loggedIn);
    QFETCH(QByteArray, query);

    // The globals are set anew for each row, and the login reference and user number are emptied
    // when logged out, so no row inherits another row's login.
    gCompanyID = u"3014"_s;
    gUserID = u"ADM"_s;
    gPassword = u"hemmelig ord"_s;
    gLoginRef = loggedIn ? u"R-77&1"_s : QString();
    gUserNo = loggedIn ? 12 : 0;
    const QString request = BuildRequestText(kind, command, parameters, table, key, record);
    // The Host header carries the server setting exactly as passed, port included.
    QCOMPARE(HttpRequestBytes(request, u"brx.example:8080"_s),
             "GET /brx001.php?p=" + query
                 + " HTTP/1.1\r\nHost: brx.example:8080\r\nConnection: Keep -Alive\r\n\r\n");
}

void tst_RequestText::generalNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero prints without a sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 17.0 << "17";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("twelve and a half, point whatever the locale") << 12.5 << "12.5";
    QTest::newRow("below one") << 0.25 << "0.25";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounded to 15 significant digits it prints as
    // 0.3.
    QTest::newRow("15 significant digits, no float noise") << 0.1 + 0.2 << "0.3";
    // A whole number of 15 digits prints in full, without the group separators the Norwegian
    // locale would add.
    QTest::newRow("large key, no separators") << 123456789012345.0 << "123456789012345";
    // 1e20 needs 21 digits, more than 15, so it switches to exponent form with a capital E, a
    // signed exponent and at least two exponent digits, as in "-1.5E-07".
    QTest::newRow("beyond 15 digits") << 1e20 << "1E+20";
    QTest::newRow("tiny") << -1.5e-7 << "-1.5E-07";
}

void tst_RequestText::generalNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(GeneralNumberText(value), text);
}

// A port is taken only when the text after the colon is a number from 1 to 65535. Otherwise the
// whole trimmed setting stays the host and the port is 80. An empty port is the exception: its
// colon is dropped.
void tst_RequestText::serverAddress_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host alone: port 80") << "brx.example"
                                         << "brx.example" << 80;
    QTest::newRow("host and port") << "brx.example:8080"
                                   << "brx.example" << 8080;
    QTest::newRow("address and port") << "10.0.0.5:81"
                                      << "10.0.0.5" << 81;
    QTest::newRow("blanks around") << " brx.example:81 "
                                   << "brx.example" << 81;
    QTest::newRow("empty port: 80") << "brx.example:"
                                    << "brx.example" << 80;
    QTest::newRow("letters are no port") << "brx.example:http"
                                         << "brx.example:http" << 80;
    QTest::newRow("port out of range") << "brx.example:65536"
                                       << "brx.example:65536" << 80;
    QTest::newRow("port 0 is no port") << "brx.example:0"
                                       << "brx.example:0" << 80;
}

void tst_RequestText::serverAddress()
{
    QFETCH(QString, setting);
    QFETCH(QString, host);
    QFETCH(int, port);
    const ServerAddress address = ParseServerAddress(setting);
    QCOMPARE(address.host, host);
    // The port is converted to int so that it compares against the int data column.
    QCOMPARE(int(address.port), port);
}

void tst_RequestText::serverSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("tls");
    // Expected Host text for a TLS connection; this column is empty for plain rows and is checked
    // only when tls is true.
    QTest::addColumn<QString>("hostLine"); // over TLS
    QTest::newRow("plain as before") << "brx.example:8080"
                                     << "brx.example" << 8080 << false << QString();
    QTest::newRow("https: port 443") << "https://brx.example"
                                     << "brx.example" << 443 << true << "brx.example";
    QTest::newRow("https with port") << "https://brx.example:8443"
                                     << "brx.example" << 8443 << true << "brx.example:8443";
    QTest::newRow("https, port 443 named") << "https://brx.example:443"
                                           << "brx.example" << 443 << true << "brx.example";
    QTest::newRow("https, empty port") << "https://brx.example:"
                                       << "brx.example" << 443 << true << "brx.example";
    // A port named explicitly stays as given even under TLS. Only port 443 is left out of the Host
    // text, so ":80" remains.
    QTest::newRow("https, port 80 named") << "https://10.0.0.5:80"
                                          << "10.0.0.5" << 80 << true << "10.0.0.5:80";
    QTest::newRow("capitals, blanks, a slash after")
        << " HTTPS://brx.example:8443/ "
        << "brx.example" << 8443 << true << "brx.example:8443";
    // Nothing but https is understood; the rest stays the host name and fails to connect.
    QTest::newRow("http is no scheme") << "http://brx.example"
                                       << "http://brx.example" << 80 << false << QString();
}

void tst_RequestText::serverSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, tls);
    QFETCH(QString, hostLine);
    const ServerAddress address = ParseServerSetting(setting);
    QCOMPARE(address.host, host);
    QCOMPARE(int(address.port), port);
    QCOMPARE(address.tls, tls);
    // TlsHostLine is compared only for TLS rows, because plain rows carry no expected host line.
    if (tls)
        QCOMPARE(TlsHostLine(address), hostLine);
}

QTEST_APPLESS_MAIN(tst_RequestText)
#include "tst_RequestText.moc"
