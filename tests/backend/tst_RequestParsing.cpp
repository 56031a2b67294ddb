// Reading what the client sends: the HTTP head, the tagged request, numbers and record texts.
#include "http/RequestHead.h"
#include "protocol/Numbers.h"
#include "protocol/RecordText.h"
#include "protocol/Request.h"

#include <QTest>

using namespace brxserver;

namespace {

// The always-present elements that follow each request's own part: company 1000, user ADM,
// password pw, client type C, version 1.07A, login reference "ref" and user number 7, then the
// closing a. readsTaggedRequest expects these same fields on every row, and the malformed rows
// build their faults around it.
const QString Tail
    = QStringLiteral("<k>1000</k><l>ADM</l><m>pw</m><o>C</o><p>1.07A</p><q>ref</q><r>7</r></a>");

} // namespace

// Each test slot runs once for every row its _data slot adds, and QTEST compares a value with the
// column of the same name in the current row.
class tst_RequestParsing : public QObject
{
    Q_OBJECT

private slots:
    void readsTaggedRequest_data();
    void readsTaggedRequest();
    void refusesMalformedRequest_data();
    void refusesMalformedRequest();
    void readsKind_data();
    void readsKind();
    void findsHeadEnd_data();
    void findsHeadEnd();
    void readsRequestHead_data();
    void readsRequestHead();
    void readsForwardedAddress_data();
    void readsForwardedAddress();
    void parsesNumber_data();
    void parsesNumber();
    void parsesWholeNumber_data();
    void parsesWholeNumber();
    void readsLeadingNumber_data();
    void readsLeadingNumber();
    void formatsNumber_data();
    void formatsNumber();
    void splitsRecordText_data();
    void splitsRecordText();
};

// The rows cover the kind in c, the command in d, its parameters in e, and the table, key and
// record in g, h and i. hasTable is true only when all three of g, h and i are present. A value
// may hold "<", other elements' tags or even its own closing tag. The rows therefore need the
// parser to end a value at the closing tag followed by the next expected element, not at the first
// closing tag it meets.
void tst_RequestParsing::readsTaggedRequest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("hasTable");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("record");

    // A login sends only the kind before the tail, so command, parameters and the table fields
    // come back empty.
    QTest::newRow("login: only the always-present elements")
        << u"<a><c>1</c>" + Tail << QString() << QString() << false << QString() << QString()
        << QString();
    QTest::newRow("command and parameters")
        << u"<a><c>5</c><d>GETSYSSTR</d><e>COMP_TEL</e>" + Tail << QStringLiteral("GETSYSSTR")
        << QStringLiteral("COMP_TEL") << false << QString() << QString() << QString();
    QTest::newRow("command without parameters")
        << u"<a><c>5</c><d>LOGOUT</d>" + Tail << QStringLiteral("LOGOUT") << QString() << false
        << QString() << QString() << QString();
    // An empty i still counts as a table request. The key stays the text "0" and is not turned
    // into a number here.
    QTest::newRow("record fetch with empty record")
        << u"<a><c>6</c><g>DRIV</g><h>0</h><i></i>" + Tail << QString() << QString() << true
        << QStringLiteral("DRIV") << QStringLiteral("0") << QString();
    QTest::newRow("record save")
        << u"<a><c>7</c><g>DRIV</g><h>12</h><i>\u00B9OLA\u00B9\u00B3\u00B9</i>" + Tail << QString()
        << QString() << true << QStringLiteral("DRIV") << QStringLiteral("12")
        << QStringLiteral("\u00B9OLA\u00B9\u00B3\u00B9");
    QTest::newRow("a value holding <")
        << u"<a><c>5</c><d>PUTSYSSTR</d><e>COMP_ADR\u00B9a<b <5 <e></e>" + Tail
        << QStringLiteral("PUTSYSSTR") << QStringLiteral("COMP_ADR\u00B9a<b <5 <e>") << false
        << QString() << QString() << QString();
    // Here the first "</e>" is followed by "b", not by an element tag, so it belongs to the value.
    QTest::newRow("a value holding its own closing tag")
        << u"<a><c>5</c><d>PUTSYSSTR</d><e>X\u00B9a</e>b</e>" + Tail << QStringLiteral("PUTSYSSTR")
        << QStringLiteral("X\u00B9a</e>b") << false << QString() << QString() << QString();
    QTest::newRow("a record holding tags of other elements")
        << u"<a><c>7</c><g>CHOICE</g><h>0</h><i><k>x</k></h>\u00B9</i>" + Tail << QString()
        << QString() << true << QStringLiteral("CHOICE") << QStringLiteral("0")
        << QStringLiteral("<k>x</k></h>\u00B9");
}

// The variable fields come from the row, and the tail fields are checked against the fixed values
// in Tail.
void tst_RequestParsing::readsTaggedRequest()
{
    QFETCH(QString, text);
    const std::optional<Request> r = parseRequest(text);
    QVERIFY(r);
    QTEST(r->command, "command");
    QTEST(r->parameters, "parameters");
    QTEST(r->hasTable, "hasTable");
    QTEST(r->table, "table");
    QTEST(r->keyText, "key");
    QTEST(r->record, "record");
    QCOMPARE(r->companyId, QStringLiteral("1000"));
    QCOMPARE(r->userId, QStringLiteral("ADM"));
    QCOMPARE(r->password, QStringLiteral("pw"));
    QCOMPARE(r->clientType, QStringLiteral("C"));
    QCOMPARE(r->clientVersion, QStringLiteral("1.07A"));
    QCOMPARE(r->loginRef, QStringLiteral("ref"));
    QCOMPARE(r->userNoText, QStringLiteral("7"));
}

// Every row must make parseRequest return no value. Elements must come in the order c, d, e, g, h,
// i, and a table needs both key and record. r is required, the unused element b is refused, and
// nothing may follow the closing a.
void tst_RequestParsing::refusesMalformedRequest_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("no a element") << u"<c>1</c>" + Tail;
    QTest::newRow("no kind") << u"<a>" + Tail;
    QTest::newRow("elements out of order") << u"<a><c>5</c><e>X</e><d>GETSYSSTR</d>" + Tail;
    QTest::newRow("table without key and record") << u"<a><c>6</c><g>DRIV</g>" + Tail;
    QTest::newRow("key without record") << u"<a><c>6</c><g>DRIV</g><h>1</h>" + Tail;
    QTest::newRow("user number missing")
        << QStringLiteral("<a><c>1</c><k>1</k><l>A</l><m>B</m><o>C</o><p>1.07A</p><q></q></a>");
    QTest::newRow("unclosed value") << QStringLiteral("<a><c>5</c><d>GETSYSSTR");
    QTest::newRow("text after the end") << u"<a><c>1</c>" + Tail + u"x";
    QTest::newRow("unused element b") << u"<a><c>1</c><b>x</b>" + Tail;
    // chopped(4) removes the final "</a>" and leaves the rest of the tail intact.
    QTest::newRow("no closing a") << u"<a><c>1</c>" + Tail.chopped(4);
}

void tst_RequestParsing::refusesMalformedRequest()
{
    QFETCH(QString, text);
    QVERIFY(!parseRequest(text));
}

// kind() yields 0 for any text that is not plain unsigned decimal digits fitting the result.
// Examples are letters, a sign, a point, empty text and an 11-digit number past int range. A
// leading zero is allowed, so "05" gives 5.
void tst_RequestParsing::readsKind_data()
{
    QTest::addColumn<QString>("kindText");
    QTest::addColumn<int>("kind");
    QTest::newRow("one") << QStringLiteral("1") << 1;
    QTest::newRow("eight") << QStringLiteral("8") << 8;
    QTest::newRow("leading zero") << QStringLiteral("05") << 5;
    QTest::newRow("letters") << QStringLiteral("x") << 0;
    QTest::newRow("negative") << QStringLiteral("-1") << 0;
    QTest::newRow("decimal") << QStringLiteral("5.0") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("huge") << QStringLiteral("99999999999") << 0;
}

void tst_RequestParsing::readsKind()
{
    QFETCH(QString, kindText);
    // Only kindText is set, so kind() is shown to depend on that field alone.
    Request r;
    r.kindText = kindText;
    QTEST(r.kind(), "kind");
}

// findHeadEnd returns the index just past the blank line that ends the head, or -1 if that line is
// not complete. For crlf, the request line is 16 bytes and "A: b\r\n" is 6, giving 22; the blank
// line's two bytes give 24, where "rest" begins.
void tst_RequestParsing::findsHeadEnd_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("end");
    QTest::newRow("crlf") << QByteArray("GET / HTTP/1.1\r\nA: b\r\n\r\nrest") << qsizetype(0)
                          << qsizetype(24);
    // Bare line feeds also end a head: 15 + 5 + 1 gives 21, the whole buffer.
    QTest::newRow("bare lf") << QByteArray("GET / HTTP/1.1\nA: b\n\n") << qsizetype(0)
                             << qsizetype(21);
    QTest::newRow("not yet") << QByteArray("GET / HTTP/1.1\r\nA: b\r\n") << qsizetype(0)
                             << qsizetype(-1);
    // A carriage return of the blank line without its line feed is not yet an end, so the caller
    // must wait for more bytes.
    QTest::newRow("cr of the blank line not yet followed by lf")
        << QByteArray("GET / HTTP/1.1\r\n\r") << qsizetype(0) << qsizetype(-1);
    // The buffer is 18 bytes long. Searching from 15 still sees the line feed at 15 followed by
    // "\r\n", so a terminator split across two reads is found and the result is 18.
    QTest::newRow("search resumed two bytes back finds a split end")
        << QByteArray("GET / HTTP/1.1\r\n\r\n") << qsizetype(15) << qsizetype(18);
}

void tst_RequestParsing::findsHeadEnd()
{
    QFETCH(QByteArray, buffer);
    QFETCH(qsizetype, from);
    QTEST(findHeadEnd(buffer, from), "end");
}

// Only GET on /brx001.php is accepted. A wrong path gives NotFound, and another method gives
// MethodNotAllowed, even lower-case "get", which is a valid token. p is taken as raw bytes:
// percent signs are not decoded, '+' stays '+', and high bytes pass through. The first p item wins
// and runs to the next '&', while "pp" does not count as p.
void tst_RequestParsing::readsRequestHead_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("p");
    const auto ok = int(RequestHead::Ok);
    // The odd blank in "Keep -Alive" does not make the head bad, since header values other than
    // X-Forwarded-For are not inspected here.
    QTest::newRow("the client's request")
        << QByteArray("GET /brx001.php?p=<a>+x\xB8y\xB6</a> HTTP/1.1\r\nHost: h\r\n"
                      "Connection: Keep -Alive\r\n\r\n")
        << ok << QByteArray("<a>+x\xB8y\xB6</a>");
    QTest::newRow("HTTP/1.0, no headers")
        << QByteArray("GET /brx001.php?p=x HTTP/1.0\r\n\r\n") << ok << QByteArray("x");
    QTest::newRow("p after other items")
        << QByteArray("GET /brx001.php?a=1&p=x=y?z&p=second HTTP/1.1\r\n\r\n") << ok
        << QByteArray("x=y?z");
    QTest::newRow("empty p") << QByteArray("GET /brx001.php?p= HTTP/1.1\r\n\r\n") << ok
                             << QByteArray();
    QTest::newRow("percent signs are bytes")
        << QByteArray("GET /brx001.php?p=%3Ca%3E HTTP/1.1\r\n\r\n") << ok << QByteArray("%3Ca%3E");
    QTest::newRow("no p") << QByteArray("GET /brx001.php?q=1 HTTP/1.1\r\n\r\n")
                          << int(RequestHead::MissingP) << QByteArray();
    QTest::newRow("pp is not p") << QByteArray("GET /brx001.php?pp=1 HTTP/1.1\r\n\r\n")
                                 << int(RequestHead::MissingP) << QByteArray();
    QTest::newRow("no query") << QByteArray("GET /brx001.php HTTP/1.1\r\n\r\n")
                              << int(RequestHead::MissingP) << QByteArray();
    QTest::newRow("other path") << QByteArray("GET /index.php?p=x HTTP/1.1\r\n\r\n")
                                << int(RequestHead::NotFound) << QByteArray();
    QTest::newRow("POST") << QByteArray("POST /brx001.php?p=x HTTP/1.1\r\n\r\n")
                          << int(RequestHead::MethodNotAllowed) << QByteArray();
    QTest::newRow("HEAD") << QByteArray("HEAD /brx001.php?p=x HTTP/1.1\r\n\r\n")
                          << int(RequestHead::MethodNotAllowed) << QByteArray();
    // The rows from here on make the head BadRequest: a missing or unknown version, a blank or
    // control byte in the target, two blanks between parts, a method with a non-token byte, a
    // header line without a colon, a folded continuation line, or a head with no request line.
    const auto bad = int(RequestHead::BadRequest);
    QTest::newRow("lower-case get") << QByteArray("get /brx001.php?p=x HTTP/1.1\r\n\r\n")
                                    << int(RequestHead::MethodNotAllowed) << QByteArray();
    QTest::newRow("no version") << QByteArray("GET /brx001.php?p=x\r\n\r\n") << bad << QByteArray();
    QTest::newRow("unknown version")
        << QByteArray("GET /brx001.php?p=x HTTP/2.0\r\n\r\n") << bad << QByteArray();
    QTest::newRow("blank in the target")
        << QByteArray("GET /brx001.php?p=a b HTTP/1.1\r\n\r\n") << bad << QByteArray();
    QTest::newRow("two blanks") << QByteArray("GET  /brx001.php?p=x HTTP/1.1\r\n\r\n") << bad
                                << QByteArray();
    QTest::newRow("method not a token")
        << QByteArray("G(T /brx001.php?p=x HTTP/1.1\r\n\r\n") << bad << QByteArray();
    QTest::newRow("control byte in the target")
        << QByteArray("GET /brx001.php?p=a\x01z HTTP/1.1\r\n\r\n") << bad << QByteArray();
    QTest::newRow("header without colon")
        << QByteArray("GET /brx001.php?p=x HTTP/1.1\r\nHost h\r\n\r\n") << bad << QByteArray();
    QTest::newRow("folded header")
        << QByteArray("GET /brx001.php?p=x HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << bad << QByteArray();
    QTest::newRow("only blank lines") << QByteArray("\r\n\r\n") << bad << QByteArray();
}

// p is compared on the failing rows too, where it must stay empty.
void tst_RequestParsing::readsRequestHead()
{
    QFETCH(QByteArray, head);
    const RequestHead parsed = parseRequestHead(head);
    QTEST(int(parsed.status), "status");
    QTEST(parsed.p, "p");
}

// The value returned is the last entry, whether entries are comma-separated on one line or spread
// over repeated lines. Blanks around the entry are dropped.
void tst_RequestParsing::readsForwardedAddress_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("forwardedFor");
    QTest::newRow("none") << QByteArray("Host: h\r\n") << QByteArray();
    QTest::newRow("one address") << QByteArray("X-Forwarded-For: 203.0.113.7\r\n")
                                 << QByteArray("203.0.113.7");
    // A client may send the header itself; the balancer adds the address it saw at the end.
    QTest::newRow("the balancer's entry last")
        << QByteArray("X-Forwarded-For: 10.9.9.9, 203.0.113.7\r\n") << QByteArray("203.0.113.7");
    QTest::newRow("the last of two lines")
        << QByteArray("X-Forwarded-For: 10.9.9.9\r\nX-Forwarded-For: 203.0.113.7\r\n")
        << QByteArray("203.0.113.7");
    // The header name matches regardless of case, and the blank after the colon is optional. Only
    // the first colon separates name from value, so the IPv6 address keeps its own colons.
    QTest::newRow("name in small letters, no blank")
        << QByteArray("x-forwarded-for:2001:db8::7\r\n") << QByteArray("2001:db8::7");
    // The whole name must match, so a header that merely begins the same way is ignored.
    QTest::newRow("another header that starts alike")
        << QByteArray("X-Forwarded-Host: 203.0.113.7\r\n") << QByteArray();
    QTest::newRow("empty value") << QByteArray("X-Forwarded-For:\r\n") << QByteArray();
}

// The address is taken as sent; whether it is an address and whether its sender is trusted is
// the connection's business.
void tst_RequestParsing::readsForwardedAddress()
{
    QFETCH(QByteArray, headers);
    // The request line and the rows' headers are closed with the blank line, so each head parses
    // as Ok.
    const QByteArray head = "GET /brx001.php?p=x HTTP/1.1\r\n" + headers + "\r\n";
    const RequestHead parsed = parseRequestHead(head);
    QCOMPARE(int(parsed.status), int(RequestHead::Ok));
    QTEST(parsed.forwardedFor, "forwardedFor");
}

// Only a point works as the decimal mark. A sign, a leading point and an exponent are accepted,
// and surrounding blanks are ignored. Trailing text, a lone sign, inf, nan, hex and a value
// overflowing a double all fail. The value column is ignored for failing rows.
void tst_RequestParsing::parsesNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << QStringLiteral("12") << true << 12.0;
    QTest::newRow("decimal point") << QStringLiteral("12.5") << true << 12.5;
    QTest::newRow("negative") << QStringLiteral("-0.25") << true << -0.25;
    QTest::newRow("leading point") << QStringLiteral(".5") << true << 0.5;
    QTest::newRow("exponent") << QStringLiteral("1E+3") << true << 1000.0;
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << true << 7.0;
    QTest::newRow("decimal comma") << QStringLiteral("12,5") << false << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("trailing letters") << QStringLiteral("12kr") << false << 0.0;
    QTest::newRow("only a sign") << QStringLiteral("-") << false << 0.0;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("too large for a double") << QStringLiteral("1e999") << false << 0.0;
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << false << 0.0;
}

void tst_RequestParsing::parsesNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> parsed = parseNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// "17.0" is accepted as 17, so the text is read as a number and then required to be whole. 1e17 is
// refused because it lies above 2^53, past which a double no longer holds every whole number
// exactly.
void tst_RequestParsing::parsesWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");
    QTest::newRow("key") << QStringLiteral("4711") << true << qint64(4711);
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0);
    QTest::newRow("written with a point") << QStringLiteral("17.0") << true << qint64(17);
    QTest::newRow("fraction") << QStringLiteral("1.5") << false << qint64(0);
    QTest::newRow("beyond exact doubles") << QStringLiteral("1e17") << false << qint64(0);
}

void tst_RequestParsing::parsesWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    const std::optional<qint64> parsed = parseWholeNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// leadingNumber never fails. It skips leading blanks, reads the longest number at the start and
// yields 0 when there is none. "12,5" stops at the comma and gives 12, and "3e" gives 3 because an
// exponent needs digits.
void tst_RequestParsing::readsLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("number") << QStringLiteral("12.5") << 12.5;
    QTest::newRow("stops at a comma") << QStringLiteral("12,5") << 12.0;
    QTest::newRow("blanks first") << QStringLiteral("  22 33 44") << 22.0;
    QTest::newRow("text") << QStringLiteral("T") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("exponent without digits is not read") << QStringLiteral("3e") << 3.0;
}

void tst_RequestParsing::readsLeadingNumber()
{
    QFETCH(QString, text);
    QTEST(leadingNumber(text), "value");
}

// The rows require whole numbers without a point and negative zero shown as "0". The sum 0.1 +
// 0.2, which is just above 0.3 in binary, must print as "0.3", and a 12-digit whole number must
// appear in full. A small value switches to an exponent with two digits, as in "1e-05".
void tst_RequestParsing::formatsNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 49.0 << QStringLiteral("49");
    QTest::newRow("half") << 12.5 << QStringLiteral("12.5");
    QTest::newRow("negative") << -1.0 << QStringLiteral("-1");
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << QStringLiteral("0.3");
    QTest::newRow("large whole") << 123456789012.0 << QStringLiteral("123456789012");
    QTest::newRow("small") << 0.00001 << QStringLiteral("1e-05");
}

void tst_RequestParsing::formatsNumber()
{
    QFETCH(double, value);
    QTEST(formatNumber(value), "text");
}

// Each value must end with a separator, and the count must match exactly. An empty value leaves
// the field alone, and a value that is exactly the marker ³ clears it with empty text. Any other
// text sets the field, including text that merely contains ³. In the driver example, the six
// values read 12 set, OLA set, ³ clear, ³ clear, empty leave and T set.
void tst_RequestParsing::splitsRecordText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("kinds"); // L leave, C clear, S set
    QTest::addColumn<QStringList>("values");
    QTest::newRow("the driver example")
        << QStringLiteral("12¹OLA¹³¹³¹¹T¹") << 6 << true << QStringLiteral("SSCCLS")
        << QStringList{"12", "OLA", "", "", "", "T"};
    QTest::newRow("all empty") << QStringLiteral("¹¹") << 2 << true << QStringLiteral("LL")
                               << QStringList{"", ""};
    QTest::newRow("marker inside a text is text")
        << QStringLiteral("a³¹³³¹") << 2 << true << QStringLiteral("SS") << QStringList{"a³", "³³"};
    // Three terminated values where two are expected fail, and so does one value where two are
    // expected.
    QTest::newRow("one value too many")
        << QStringLiteral("a¹b¹c¹") << 2 << false << QString() << QStringList();
    QTest::newRow("one value too few")
        << QStringLiteral("a¹") << 2 << false << QString() << QStringList();
    // The last value must be terminated too, and empty text cannot yield even one value.
    QTest::newRow("last separator missing")
        << QStringLiteral("a¹b") << 2 << false << QString() << QStringList();
    QTest::newRow("empty text") << QString() << 1 << false << QString() << QStringList();
}

void tst_RequestParsing::splitsRecordText()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(bool, valid);
    QFETCH(QString, kinds);
    QFETCH(QStringList, values);
    const auto split = splitRecordText(text, count);
    QCOMPARE(split.has_value(), valid);
    if (!valid)
        return;
    QString gotKinds;
    QStringList gotValues;
    for (const RecordValue &v : *split) {
        // Each kind is written as one letter so that the whole sequence compares against the row's
        // kinds string in one step.
        gotKinds += v.kind == RecordValue::Leave   ? u'L'
                    : v.kind == RecordValue::Clear ? u'C'
                                                   : u'S';
        gotValues.append(v.text);
    }
    QCOMPARE(gotKinds, kinds);
    QCOMPARE(gotValues, values);
}

QTEST_GUILESS_MAIN(tst_RequestParsing)
#include "tst_RequestParsing.moc"
