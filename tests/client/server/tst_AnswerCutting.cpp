/*
 * Checks how a received answer is cut into the answer buffers and how its orders are obeyed,
 * without sockets. The data-driven cut test calls CutAnswerText directly with a report-line
 * callback, then compares each buffer and the returned orders. The other tests go through
 * CutAnswer, which fills the shared buffers read by answerRows, answerBuffers and GetAnswerPair,
 * while TestSeams records shown messages and program endings. Before each test, init resets global
 * state, points the application path at a fresh temporary directory and turns logging on so
 * countLimits can read the log.
 */
#include "core/AnswerBuffers.h"
#include "server/AnswerCutting.h"
#include "server/UpdateStart.h"

#include "ScriptedSeams.h"

#include "common/Ending.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"
#include "state/StateReset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Cutting received answers into the answer buffers, without sockets.
class tst_AnswerCutting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cut_data();
    void cut();
    void bytesOutsideTheCodePage();
    void ordersObeyed_data();
    void ordersObeyed();
    void messageComesBeforeTheEnd();
    void countLimits_data();
    void countLimits();
    void hugeSingleRow();
    void answerPair_data();
    void answerPair();

private:
    QByteArray log() const;
    // Recreated by each init, so every test writes its log into a new directory and the previous
    // one is deleted with the old pointer.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_AnswerCutting::init()
{
    ResetState();
    m_dir = std::make_unique<QTemporaryDir>();
    gAppPath = m_dir->path() + u'/';
    gLogEnabled = true;
    // The buffers are shared, so clearing them here stops rows left by an earlier test from
    // showing up in this one.
    answerBuffers().clear();
}

QByteArray tst_AnswerCutting::log() const
{
    QFile file(LocalFile(kLogFile));
    // A missing log gives an empty array, so a contains() check simply fails instead of erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_AnswerCutting::cut_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("hasBody");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("pairs"); // name=value
    QTest::addColumn<QStringList>("reportLines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("action");

    const QStringList none;
    // Without an opening <1> there is no body, so nothing is stored and even the message and the
    // action code 1 are ignored, as the zeros expected here show.
    QTest::newRow("no <1>: nothing stored")
        << u"<2>a</2><3>v</3><4>m</4><6>1</6>!+!+!+"_s << false << none << ""
        << "" << none << none << "" << 0.0;
    // All text up to <1>, HTTP headers included, is skipped, and nothing after </1> is stored; the
    // ¹ inside a row is kept, not split.
    QTest::newRow("headers thrown away, two rows in order, fields kept joined")
        << u"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<1><2>12¹Oslo</2><2>x</2></1>\r\n!+!+!+"_s
        << true << QStringList{u"12¹Oslo"_s, u"x"_s} << ""
        << "" << none << none << "" << 0.0;
    QTest::newRow("elements before <1> are not read")
        << u"<2>before</2><3>v0</3><1><2>after</2>"_s << true << QStringList{u"after"_s} << ""
        << "" << none << none << "" << 0.0;
    // CR and LF are removed before tags are matched, which is why <\r\n2> still opens a row and
    // </2\r> still closes it.
    QTest::newRow("line breaks inside a row and a tag vanish")
        << u"<1><2>ab\r\ncd</2><\r\n2>e\nf</2\r>"_s << true << QStringList{u"abcd"_s, u"ef"_s} << ""
        << "" << none << none << "" << 0.0;
    QTest::newRow("value of two parts, raw")
        << u"<1><3>A¹B</3>"_s << true << none << u"A¹B"_s << "" << none << none << "" << 0.0;
    QTest::newRow("first value only")
        << u"<1><3>first</3><3>second</3>"_s << true << none << "first"
        << "" << none << none << "" << 0.0;
    QTest::newRow("message and action code")
        << u"<1><4>Ukjent bruker !</4><6>1</6>"_s << true << none << ""
        << "" << none << none << u"Ukjent bruker !"_s << 1.0;
    QTest::newRow("action code: leading number") << u"<1><6> 2abc</6>"_s << true << none << ""
                                                 << "" << none << none << "" << 2.0;
    QTest::newRow("action code: no number is 0") << u"<1><6>x1</6>"_s << true << none << ""
                                                 << "" << none << none << "" << 0.0;
    QTest::newRow("record text") << u"<1><5>17¹OLA NORDMANN¹¹</5>"_s << true << none << ""
                                 << u"17¹OLA NORDMANN¹¹"_s << none << none << "" << 0.0;
    // Items with one or three parts are dropped, but an empty second part still counts, giving
    // ISMORNING with an empty value.
    QTest::newRow("pairs: only items of exactly two parts")
        << u"<1><8>ISNIGHT¹T</8><8>bad</8><8>A¹B¹C</8><8>ISMORNING¹</8>"_s << true << none << ""
        << "" << QStringList{u"ISNIGHT=T"_s, u"ISMORNING="_s} << none << "" << 0.0;
    QTest::newRow("report lines in order")
        << u"<1><7>H1Salg pr avdeling</7><7>L1  12,50</7><7></7>"_s << true << none << ""
        << "" << none << QStringList{u"H1Salg pr avdeling"_s, u"L1  12,50"_s, QString()} << ""
        << 0.0;
    QTest::newRow("an empty row is a row")
        << u"<1><2></2><2></2>"_s << true << QStringList{QString(), QString()} << ""
        << "" << none << none << "" << 0.0;
    // After a <2> with no closing tag the row loop stops, yet the <7> element further on is still
    // found, so each tag kind is scanned on its own.
    QTest::newRow("a missing closing tag ends that tag's loop")
        << u"<1><2>a</2><2>b<7>L1x</7>"_s << true << QStringList{u"a"_s} << ""
        << "" << none << QStringList{u"L1x"_s} << "" << 0.0;
    // An item runs from its opening tag to the next closing tag of its kind, so the text in
    // between includes the second <2>.
    QTest::newRow("an unclosed item swallows the next opening tag")
        << u"<1><2>a<2>b</2><2>c</2>"_s << true << QStringList{u"a<2>b"_s, u"c"_s} << ""
        << "" << none << none << "" << 0.0;
    QTest::newRow("closing tag with no opening tag is not read")
        << u"<1>x</2><3>v</4>m</5>"_s << true << none << ""
        << "" << none << none << "" << 0.0;
    QTest::newRow("opening tag with no closing tag is not read")
        << u"<1><3>v<4>m<5>r<6>1<8>a¹b"_s << true << none << ""
        << "" << none << none << "" << 0.0;
    QTest::newRow("closing tag before the opening one")
        << u"<1></3><3>v</3>"_s << true << none << "v"
        << "" << none << none << "" << 0.0;
    // Since each kind is scanned independently, the value runs from <3> to the first </3> and the
    // first row from <2> to the first </2>, so the two texts overlap.
    QTest::newRow("tags out of order and interleaved")
        << u"<1><3>a<2>b</3>c</2><2>d</2>"_s << true << QStringList{u"b</3>c"_s, u"d"_s}
        << u"a<2>b"_s << "" << none << none << "" << 0.0;
    QTest::newRow("everything at once")
        << u"<1><2>1¹A</2><3>v1¹v2</3><4>m</4><5>r</5><6>0</6><7>L1x</7><8>N¹V</8></1>!+!+!+"_s
        << true << QStringList{u"1¹A"_s} << u"v1¹v2"_s << "r" << QStringList{u"N=V"_s}
        << QStringList{u"L1x"_s} << "m" << 0.0;
}

void tst_AnswerCutting::cut()
{
    QFETCH(QString, answer);
    QFETCH(bool, hasBody);
    QFETCH(QStringList, rows);
    QFETCH(QString, value);
    QFETCH(QString, record);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, reportLines);
    QFETCH(QString, message);
    QFETCH(double, action);

    AnswerBuffers buffers;
    QStringList lines;
    const AnswerOrders orders
        = CutAnswerText(answer, buffers, [&lines](const QString &line) { lines << line; });
    QCOMPARE(orders.hasBody, hasBody);
    QCOMPARE(buffers.rows, rows);
    QCOMPARE(buffers.valueText, value);
    QCOMPARE(buffers.recordText, record);
    QStringList gotPairs;
    // Names and values are parallel lists; they must be the same size before they are paired by
    // index into name=value strings.
    QCOMPARE(buffers.pairValues.size(), buffers.pairNames.size());
    for (qsizetype i = 0; i < buffers.pairNames.size(); ++i)
        gotPairs << buffers.pairNames[i] + u'=' + buffers.pairValues[i];
    QCOMPARE(gotPairs, pairs);
    QCOMPARE(lines, reportLines);
    QCOMPARE(orders.message, message);
    QCOMPARE(orders.actionCode, action);
    // GetValue splits the value; the cutting leaves that to it.
    QVERIFY(buffers.value1.isEmpty() && buffers.value2.isEmpty());
}

void tst_AnswerCutting::bytesOutsideTheCodePage()
{
    TestSeams seams;
    // Undefined Windows-1252 bytes, a NUL and letters of the upper half survive as characters.
    CutAnswer(QByteArray("<1><2>\x81\x00\xFF\xE6\xF8\xE5\x80</2>!+!+!+", 21));
    QCOMPARE(answerRows(), QStringList{QChar(0x81) + QString(QChar(0)) + u"ÿæøå€"_s});
    // Decoding odd bytes must not surface as a shown message.
    QVERIFY(seams.messages->shown.isEmpty());
}

void tst_AnswerCutting::ordersObeyed_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("endings");
    QTest::addColumn<QStringList>("updates");

    QTest::newRow("nothing to do")
        << QByteArray("<1><2>a</2>!+!+!+") << QStringList() << 0 << QStringList();
    QTest::newRow("message only") << QByteArray("<1><4>Lagret</4>!+!+!+")
                                  << QStringList{u"Lagret"_s} << 0 << QStringList();
    // An empty <4> counts as no message, so nothing is shown.
    QTest::newRow("empty message shows nothing")
        << QByteArray("<1><4></4><6>0</6>!+!+!+") << QStringList() << 0 << QStringList();
    QTest::newRow("action 1 ends the program")
        << QByteArray("<1><6>1</6>!+!+!+") << QStringList() << 1 << QStringList();
    // Action 2 hands gFtpHost, set in ordersObeyed, to the update starter, and the message is
    // still shown.
    QTest::newRow("action 2 starts the update from the update server")
        << QByteArray("<1><4>Ny versjon</4><6>2</6>!+!+!+") << QStringList{u"Ny versjon"_s} << 0
        << QStringList{u"ftp.brx.example"_s};
    QTest::newRow("other codes are ignored")
        << QByteArray("<1><6>3</6>!+!+!+") << QStringList() << 0 << QStringList();
    // Without <1> neither the message nor the action code is read, so this 1 ends nothing.
    QTest::newRow("no body: no message, no action")
        << QByteArray("<4>m</4><6>1</6>!+!+!+") << QStringList() << 0 << QStringList();
}

void tst_AnswerCutting::ordersObeyed()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, endings);
    QFETCH(QStringList, updates);

    TestSeams seams;
    gFtpHost = QStringLiteral("ftp.brx.example");
    QStringList started;
    // A recorder replaces the starter so that no real update runs; it is cleared right after so
    // nothing keeps a reference to the local list.
    setProgramUpdateStarter([&started](const QString &host) { started << host; });
    CutAnswer(answer);
    setProgramUpdateStarter({});
    QCOMPARE(seams.messages->take(), messages);
    QCOMPARE(seams.endings.size(), endings);
    QCOMPARE(started, updates);
}

void tst_AnswerCutting::messageComesBeforeTheEnd()
{
    TestSeams seams;
    qsizetype messagesAtEnd = -1;
    // The end handler records how many messages had been shown at the moment of ending, which
    // proves the message came first.
    setEndProgramHandler([&](int) { messagesAtEnd = seams.messages->shown.size(); });
    CutAnswer("<1><2>row</2><4>Lisensen er utl\xF8pt</4><6>1</6></1>!+!+!+");
    QCOMPARE(messagesAtEnd, 1);
    QCOMPARE(seams.messages->take(), QStringList{u"Lisensen er utløpt"_s});
    QCOMPARE(answerRows(), QStringList{u"row"_s}); // stored before the message
}

void tst_AnswerCutting::countLimits_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("rows") << QByteArray("<2>%1</2>") << QByteArray("32767 rows");
    QTest::newRow("pairs") << QByteArray("<8>N%1\xB9V</8>") << QByteArray("32767 pairs");
}

void tst_AnswerCutting::countLimits()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, logged);
    QByteArray answer = "<1>";
    // Builds 32770 numbered items, three past the limit, so the checks show that the first 32767
    // are kept and the later ones are dropped.
    for (int i = 1; i <= 32770; ++i)
        answer += QByteArray(item).replace("%1", QByteArray::number(i));
    answer += "!+!+!+";

    TestSeams seams;
    CutAnswer(answer);
    const AnswerBuffers &b = answerBuffers();
    // Each item kind fills only one of the two lists, so whichever list is not empty is the one
    // under test.
    const QStringList &kept = b.rows.isEmpty() ? b.pairNames : b.rows;
    QCOMPARE(kept.size(), 32767);
    QCOMPARE(kept.first(), item.startsWith("<2>") ? u"1"_s : u"N1"_s);
    QCOMPARE(kept.last(), item.startsWith("<2>") ? u"32767"_s : u"N32767"_s);
    QCOMPARE(b.pairValues.size(), b.pairNames.size());
    // The log enabled in init must report the kept count; on failure the whole log is printed.
    QVERIFY2(log().contains(logged), log().constData());
}

void tst_AnswerCutting::hugeSingleRow()
{
    TestSeams seams;
    // The field is 4194304 x characters; with the separator and y the row must be 4194306
    // characters long, so no length cap cuts a single row.
    const QByteArray field(4 * 1024 * 1024, 'x');
    CutAnswer("<1><2>" + field + "\xB9y</2>!+!+!+");
    QCOMPARE(answerRows().size(), 1);
    QCOMPARE(answerRows().first().size(), field.size() + 2);
}

void tst_AnswerCutting::answerPair_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // Lookup ignores letter case, and when two pairs share a name (TOTAMT and totamt) the first
    // one stored wins.
    QTest::newRow("exact") << "ISNIGHT"
                           << "T";
    QTest::newRow("other letter case") << "isNight"
                                       << "T";
    QTest::newRow("first of two with the same name") << "TOTAMT"
                                                     << "100.5";
    QTest::newRow("unknown name") << "REST"
                                  << "";
    // The name arrives as a single byte in the answer and is compared after decoding, so case
    // folding also covers letters beyond ASCII.
    QTest::newRow("Norwegian letters ignore case too") << u"prevårname"_s << "2025";
}

void tst_AnswerCutting::answerPair()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    TestSeams seams;
    CutAnswer("<1><8>ISNIGHT\xB9T</8><8>TOTAMT\xB9"
              "100.5</8><8>totamt\xB9"
              "7</8>"
              "<8>PREV\xC5RNAME\xB9"
              "2025</8>!+!+!+");
    QCOMPARE(GetAnswerPair(name), value);
}

QTEST_MAIN(tst_AnswerCutting)
#include "tst_AnswerCutting.moc"
