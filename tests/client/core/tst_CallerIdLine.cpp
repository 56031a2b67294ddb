/*
 * Checks the functions and line buffer that turn a caller-ID server's byte stream into calls, and
 * its "ncid" setting into a host and port. Each *_data slot fills a table whose rows QTest runs
 * through the paired slot, which calls one function and compares the result column by column.
 * Bytes go through CallerIdLineBuffer::append, which cuts them into lines. ParseCallerIdLine reads
 * those lines, and its number field comes out as NormaliseCallerNumber gives it. The two slots
 * without tables check the state the buffer keeps between append calls and what clear drops.
 */
#include "core/CallerIdLine.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The caller-ID server's lines: which are calls, the number the search gets, the lines cut from
// the bytes as they arrive, and the "ncid" setting.
class tst_CallerIdLine : public QObject
{
    Q_OBJECT
private slots:
    void normalise_data();
    void normalise();
    void parse_data();
    void parse();
    void lines_data();
    void lines();
    void overlongThenNormal();
    void clearForgetsUnfinishedLine();
    void address_data();
    void address();
};

// Rows fix the number rules. Blanks of any kind are removed. A leading +47 or 0047 is dropped only
// when exactly 8 digits follow, so +47405060701 stays whole. What is left must be 3 to 20 ASCII
// digits, with a plus allowed only at the start. Letters, dashes, an inner plus, non-ASCII digits
// and withheld markers all give an empty string.
void tst_CallerIdLine::normalise_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("number");
    QTest::newRow("8 digits") << u"40506070"_s << u"40506070"_s;
    QTest::newRow("blanks inside and around") << u" 405 06 070 "_s << u"40506070"_s;
    QTest::newRow("tab and no-break space") << u"405\t06\u00a0070"_s << u"40506070"_s;
    QTest::newRow("+47 and 8 digits") << u"+4740506070"_s << u"40506070"_s;
    QTest::newRow("+47 with blanks") << u"+47 405 06 070"_s << u"40506070"_s;
    QTest::newRow("0047 and 8 digits") << u"004740506070"_s << u"40506070"_s;
    QTest::newRow("+47 and 9 digits stays whole") << u"+47405060701"_s << u"+47405060701"_s;
    QTest::newRow("0047 and 7 digits stays whole") << u"00474050607"_s << u"00474050607"_s;
    QTest::newRow("47 without + is not a prefix") << u"4740506070"_s << u"4740506070"_s;
    QTest::newRow("another country's prefix stays") << u"+46812345678"_s << u"+46812345678"_s;
    QTest::newRow("+47 alone has too few digits") << u"+47"_s << QString();
    QTest::newRow("three digits") << u"113"_s << u"113"_s;
    QTest::newRow("two digits") << u"12"_s << QString();
    QTest::newRow("20 digits") << QString(20, u'9') << QString(20, u'9');
    QTest::newRow("21 digits") << QString(21, u'9') << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << u"   "_s << QString();
    QTest::newRow("withheld") << u"PRIVATE"_s << QString();
    QTest::newRow("out of area") << u"OUT-OF-AREA"_s << QString();
    QTest::newRow("dash for no number") << u"-"_s << QString();
    QTest::newRow("dashes inside") << u"405-06-070"_s << QString();
    QTest::newRow("plus inside") << u"4050+6070"_s << QString();
    QTest::newRow("plus alone") << u"+"_s << QString();
    QTest::newRow("+47 and 8 characters with a letter") << u"+474050607A"_s << QString();
    QTest::newRow("other digits than ASCII") << u"٤٠٥٠٦٠٧٠"_s << QString();
}

void tst_CallerIdLine::normalise()
{
    QFETCH(QString, raw);
    QFETCH(QString, number);
    // An empty expected string means there is no number to search for; a null and an empty QString
    // compare equal here.
    QCOMPARE(NormaliseCallerNumber(raw), number);
}

// A call line starts exactly with "CID:", then an optional blank, then a star, then LABEL*value*
// pairs. Labels match in upper case only, and the first of a repeated label wins. NMBR must be
// closed by its star and be non-empty after normalising, or there is no call. TIME must be four
// digits making a valid clock time and comes back as HH:MM; otherwise it is left empty while the
// call still counts.
void tst_CallerIdLine::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isCall");
    QTest::addColumn<CallerIdCall>("call");
    const auto call = [](const char16_t *number, const char16_t *time, const char16_t *line) {
        return CallerIdCall{
            QString::fromUtf16(number), QString::fromUtf16(time), QString::fromUtf16(line)};
    };
    // Rejected rows carry a default call that parse() never compares.
    const CallerIdCall none;

    QTest::newRow("a call")
        << u"CID: *DATE*12122026*TIME*1830*LINE*1*NMBR*40506070*MESG*NONE*NAME*NO NAME*"_s << true
        << call(u"40506070", u"18:30", u"1");
    QTest::newRow("number normalised")
        << u"CID: *DATE*12122026*TIME*0905*LINE*POTS*NMBR*+47 405 06 070*MESG*NONE*NAME*-*"_s
        << true << call(u"40506070", u"09:05", u"POTS");
    QTest::newRow("fields in another order, no blank after the colon")
        << u"CID:*NMBR*22446688*NAME*PER*LINE*HOME*TIME*2359*"_s << true
        << call(u"22446688", u"23:59", u"HOME");
    QTest::newRow("number only") << u"CID: *NMBR*22446688*"_s << true
                                 << call(u"22446688", u"", u"");
    QTest::newRow("invalid time left out")
        << u"CID: *TIME*2460*LINE*1*NMBR*22446688*"_s << true << call(u"22446688", u"", u"1");
    QTest::newRow("time of 3 digits left out")
        << u"CID: *TIME*930*NMBR*22446688*"_s << true << call(u"22446688", u"", u"");
    QTest::newRow("first of a repeated label counts")
        << u"CID: *NMBR*22446688*LINE*1*NMBR*91234567*LINE*2*"_s << true
        << call(u"22446688", u"", u"1");
    QTest::newRow("a star in the name after the number")
        << u"CID: *LINE*1*NMBR*22446688*NAME*A*B*"_s << true << call(u"22446688", u"", u"1");
    QTest::newRow("blanks after the last star")
        << u"CID: *NMBR*22446688*  "_s << true << call(u"22446688", u"", u"");

    QTest::newRow("withheld number")
        << u"CID: *DATE*12122026*TIME*1830*LINE*1*NMBR*PRIVATE*MESG*NONE*NAME*NO NAME*"_s << false
        << none;
    QTest::newRow("no number") << u"CID: *DATE*12122026*TIME*1830*LINE*1*NAME*OLA*"_s << false
                               << none;
    QTest::newRow("number label without its value") << u"CID: *LINE*1*NMBR*"_s << false << none;
    // Without the closing star the number is unfinished, so a line cut mid-stream gives no call
    // rather than a partial number.
    QTest::newRow("cut short before the last star")
        << u"CID: *DATE*12122026*TIME*1830*LINE*1*NMBR*40506070"_s << false << none;
    QTest::newRow("cut short inside the number") << u"CID: *NMBR*4050"_s << false << none;
    QTest::newRow("no star after the colon") << u"CID: NMBR*40506070*"_s << false << none;
    QTest::newRow("stars only") << u"CID: **"_s << false << none;
    QTest::newRow("one star") << u"CID: *"_s << false << none;
    QTest::newRow("prefix only") << u"CID:"_s << false << none;
    // Fields are taken two at a time, so the extra star in A*B makes B a label and NMBR its value.
    // No NMBR label is left, unlike the row where NMBR comes before the name.
    QTest::newRow("a star shifts the labels")
        << u"CID: *NAME*A*B*NMBR*22446688*"_s << false << none;
    QTest::newRow("the call log replayed after a connect")
        << u"CIDLOG: *DATE*12122026*TIME*1830*LINE*1*NMBR*40506070*MESG*NONE*NAME*NO NAME*"_s
        << false << none;
    QTest::newRow("ring information")
        << u"CIDINFO: *LINE*1*RING*1*TIME*18:30:00*"_s << false << none;
    QTest::newRow("greeting") << u"200 Server: ncidd (NCID) 1.13"_s << false << none;
    QTest::newRow("lower case prefix") << u"cid: *NMBR*40506070*"_s << false << none;
    QTest::newRow("blank before the prefix") << u" CID: *NMBR*40506070*"_s << false << none;
    QTest::newRow("label in lower case") << u"CID: *nmbr*40506070*"_s << false << none;
    QTest::newRow("garbage") << u"\u0001\u0002xyz*NMBR*40506070*"_s << false << none;
    QTest::newRow("empty") << QString() << false << none;
}

void tst_CallerIdLine::parse()
{
    QFETCH(QString, line);
    QFETCH(bool, isCall);
    QFETCH(CallerIdCall, call);
    const std::optional<CallerIdCall> parsed = ParseCallerIdLine(line);
    QCOMPARE(parsed.has_value(), isCall);
    if (isCall) {
        QCOMPARE(parsed->number, call.number);
        QCOMPARE(parsed->time, call.time);
        QCOMPARE(parsed->line, call.line);
    }
}

// Lines end at LF, one CR just before it is removed, and empty lines are dropped. A line longer
// than kMaxLine bytes, counting that CR, is discarded up to its next LF, even across pieces. Bytes
// after the last LF wait and are not returned.
void tst_CallerIdLine::lines_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<QByteArray>>("lines");
    using Bytes = QList<QByteArray>;
    const QByteArray longest(CallerIdLineBuffer::kMaxLine, 'x');
    const QByteArray tooLong(CallerIdLineBuffer::kMaxLine + 1, 'x');

    QTest::newRow("one line with CR LF") << Bytes{"CID: *NMBR*1*\r\n"} << Bytes{"CID: *NMBR*1*"};
    QTest::newRow("LF alone") << Bytes{"a\n"} << Bytes{"a"};
    QTest::newRow("two lines in one piece") << Bytes{"a\r\nb\r\n"} << Bytes{"a", "b"};
    QTest::newRow("a line in three pieces")
        << Bytes{"CI", "D: *NM", "BR*1*\r\n"} << Bytes{"CID: *NMBR*1*"};
    QTest::newRow("CR and LF in separate pieces") << Bytes{"a\r", "\nb\r", "\n"} << Bytes{"a", "b"};
    QTest::newRow("unfinished line waits") << Bytes{"a\r\nb"} << Bytes{"a"};
    QTest::newRow("empty lines skipped") << Bytes{"\r\n\n\r\na\n\n"} << Bytes{"a"};
    QTest::newRow("only the last CR removed") << Bytes{"a\r\r\n"} << Bytes{"a\r"};
    QTest::newRow("CR inside stays") << Bytes{"a\rb\n"} << Bytes{"a\rb"};
    QTest::newRow("longest line") << Bytes{longest + "\n"} << Bytes{longest};
    // kMaxLine x's plus the CR make kMaxLine + 1 bytes before the LF, so the line is dropped,
    // while the b after it still comes out.
    QTest::newRow("longest line with its CR is too long")
        << Bytes{longest + "\r\n", "b\n"} << Bytes{"b"};
    QTest::newRow("too long in one piece") << Bytes{tooLong + "\nb\n"} << Bytes{"b"};
    // The overlong line has no LF until the end of the CID text, so that text is the tail of the
    // dropped line and never reaches the parser.
    QTest::newRow("too long over pieces, its end is no line")
        << Bytes{tooLong.left(300), tooLong.mid(300), "CID: *NMBR*40506070*\n", "b\n"}
        << Bytes{"b"};
    QTest::newRow("a megabyte without a line end, then a line")
        << Bytes{QByteArray(1 << 20, 'y'), "\nb\n"} << Bytes{"b"};
}

void tst_CallerIdLine::lines()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<QByteArray>, lines);
    CallerIdLineBuffer buffer;
    QList<QByteArray> out;
    // Each append returns only the lines it completed; joining them checks that nothing is lost or
    // repeated at a piece boundary.
    for (const QByteArray &piece : pieces)
        out << buffer.append(piece);
    QCOMPARE(out, lines);
}

void tst_CallerIdLine::overlongThenNormal()
{
    // The pending text never grows past the limit, however long the line.
    CallerIdLineBuffer buffer;
    // A million bytes arrive with no LF. tail\r\n closes that overlong line and is dropped with
    // it, after which the CID line comes out whole.
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(buffer.append(QByteArray(1000, 'z')), QList<QByteArray>());
    QCOMPARE(buffer.append("tail\r\nCID: *NMBR*40506070*\r\n"),
             QList<QByteArray>{"CID: *NMBR*40506070*"});
}

void tst_CallerIdLine::clearForgetsUnfinishedLine()
{
    // What a dropped connection left unfinished is no start of the next connection's line.
    CallerIdLineBuffer buffer;
    // clear drops both kinds of pending state. The unfinished CID: *NMBR*4050 is not joined to
    // 6070*, and a after the overlong run is returned rather than swallowed.
    QCOMPARE(buffer.append("CID: *NMBR*4050"), QList<QByteArray>());
    buffer.clear();
    QCOMPARE(buffer.append("6070*\r\n"), QList<QByteArray>{"6070*"});
    QCOMPARE(buffer.append(QByteArray(CallerIdLineBuffer::kMaxLine + 1, 'x')), QList<QByteArray>());
    buffer.clear();
    QCOMPARE(buffer.append("a\n"), QList<QByteArray>{"a"});
}

// The setting is trimmed, and a trailing :port is split off only when the port is 1 to 65535.
// Otherwise the whole trimmed text is the host and the port is 3333. A bare trailing colon is
// removed from the host, and the port stays 3333.
void tst_CallerIdLine::address_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host") << u"ncid.example.com"_s << u"ncid.example.com"_s << 3333;
    QTest::newRow("host and port") << u"ncid.example.com:4000"_s << u"ncid.example.com"_s << 4000;
    QTest::newRow("port 80 named") << u"10.0.0.5:80"_s << u"10.0.0.5"_s << 80;
    QTest::newRow("blanks around") << u"  10.0.0.5:3334 "_s << u"10.0.0.5"_s << 3334;
    QTest::newRow("colon without port") << u"10.0.0.5:"_s << u"10.0.0.5"_s << 3333;
    QTest::newRow("port not a number stays in the host")
        << u"10.0.0.5:ab"_s << u"10.0.0.5:ab"_s << 3333;
    QTest::newRow("port 0 stays in the host") << u"10.0.0.5:0"_s << u"10.0.0.5:0"_s << 3333;
    QTest::newRow("port too large stays in the host")
        << u"10.0.0.5:65536"_s << u"10.0.0.5:65536"_s << 3333;
    QTest::newRow("one-letter host") << u"h"_s << u"h"_s << 3333;
}

void tst_CallerIdLine::address()
{
    QFETCH(QString, setting);
    QFETCH(QString, host);
    QFETCH(int, port);
    const ServerAddress address = ParseCallerIdAddress(setting);
    QCOMPARE(address.host, host);
    // The port is converted to int to match the table's int column, as QCOMPARE needs both sides
    // of one type.
    QCOMPARE(int(address.port), port);
}

QTEST_APPLESS_MAIN(tst_CallerIdLine)
#include "tst_CallerIdLine.moc"
