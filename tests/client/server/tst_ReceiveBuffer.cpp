/*
 * Checks that ReceiveBuffer, fed an answer in pieces through append(), reports the end marker or
 * an error page only once the bytes received so far complete it, and keeps the right bytes. The
 * answers are cut at every position, fed one byte at a time, and fed as scripted lists of pieces.
 * Each case starts from a fresh buffer.
 */
#include "core/ReceiveBuffer.h"

#include <QTest>

// Finding the end marker and the error page in an answer that arrives in pieces.
class tst_ReceiveBuffer : public QObject
{
    Q_OBJECT
private slots:
    void seenAtEverySplit_data();
    void seenAtEverySplit();
    void oneByteAtATime();
    void pieces_data();
    void pieces();
};

using Seen = ReceiveBuffer::Seen;
// Registered so that Seen can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ReceiveBuffer::Seen)

void tst_ReceiveBuffer::seenAtEverySplit_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<Seen>("seen");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("end marker") << QByteArray("HTTP/1.1 200 OK\r\n\r\n<1><2>a</2></1>\r\n!+!+!+")
                                << Seen::EndMarker
                                << QByteArray("HTTP/1.1 200 OK\r\n\r\n<1><2>a</2></1>\r\n!+!+!+");
    // The title tag opens in capitals and closes in small letters. The kept column is not read for
    // this row, because bytes() is compared only when the end marker is expected.
    QTest::newRow("error page, any letter case")
        << QByteArray("<HTML><HEAD><TITLE>500 Internal Server error</title>") << Seen::ErrorPage
        << QByteArray();
}

// Wherever TCP cuts the answer in two, the second piece completes it.
void tst_ReceiveBuffer::seenAtEverySplit()
{
    QFETCH(QByteArray, answer);
    QFETCH(Seen, seen);
    QFETCH(QByteArray, kept);
    // The cut runs from 1 to size-1, so neither piece is ever empty. At cut = size-1 the first
    // piece lacks only the final byte, so that byte alone must complete the marker or the error
    // title.
    for (qsizetype cut = 1; cut < answer.size(); ++cut) {
        ReceiveBuffer buffer;
        QCOMPARE(buffer.append(answer.first(cut)), Seen::Nothing);
        QCOMPARE(buffer.append(answer.sliced(cut)), seen);
        if (seen == Seen::EndMarker)
            QCOMPARE(buffer.bytes(), kept);
    }
}

void tst_ReceiveBuffer::oneByteAtATime()
{
    // The answer is 17 bytes long: the first 16 single-byte appends must report Nothing, and the
    // closing '+' completes the marker.
    const QByteArray answer("<1><2>x</2>!+!+!+");
    ReceiveBuffer buffer;
    for (qsizetype i = 0; i + 1 < answer.size(); ++i)
        QCOMPARE(buffer.append(answer.sliced(i, 1)), Seen::Nothing);
    QCOMPARE(buffer.append(answer.last(1)), Seen::EndMarker);
    QCOMPARE(buffer.bytes(), answer);
}

void tst_ReceiveBuffer::pieces_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<Seen>("seen");
    QTest::addColumn<QByteArray>("kept");
    // "!+!+" is only two thirds of the marker, so nothing is reported, and every byte is kept.
    QTest::newRow("no marker yet") << QList<QByteArray>{"<1><2>a", "</2>!+!+"} << Seen::Nothing
                                   << QByteArray("<1><2>a</2>!+!+");
    // The first three bytes of the second piece complete the marker. What follows them in the same
    // piece is left out of bytes().
    QTest::newRow("what follows the marker is not read")
        << QList<QByteArray>{"<1><2>a</2>!+!", "+!+<2>late</2>"} << Seen::EndMarker
        << QByteArray("<1><2>a</2>!+!+!+");
    // A single piece holds both an error title and the marker; the marker is what gets reported.
    QTest::newRow("marker wins over an error text in the same piece")
        << QList<QByteArray>{"<1><2>ERROR</TITLE></2>!+!+!+"} << Seen::EndMarker
        << QByteArray("<1><2>ERROR</TITLE></2>!+!+!+");
    // The 'x' breaks the partial marker "!+!+!" from the first piece. Only the full "!+!+!+" at
    // the end of the second piece counts.
    QTest::newRow("an earlier almost-marker does not count")
        << QList<QByteArray>{"!+!+!", "x!+!+!+"} << Seen::EndMarker << QByteArray("!+!+!x!+!+!+");
    QTest::newRow("marker split over three pieces")
        << QList<QByteArray>{"<1>!+", "!+", "!+"} << Seen::EndMarker << QByteArray("<1>!+!+!+");
    QTest::newRow("error text split over three pieces")
        << QList<QByteArray>{"<title>Err", "or</tI", "TLE>"} << Seen::ErrorPage
        << QByteArray("<title>Error</tITLE>");
    // Empty pieces report Nothing and add no bytes.
    QTest::newRow("empty pieces change nothing")
        << QList<QByteArray>{"", "<1>", ""} << Seen::Nothing << QByteArray("<1>");
}

void tst_ReceiveBuffer::pieces()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(Seen, seen);
    QFETCH(QByteArray, kept);
    ReceiveBuffer buffer;
    Seen last = Seen::Nothing;
    for (const QByteArray &piece : pieces) {
        // Every piece before the last must report Nothing, so each row's result comes from its
        // final piece alone.
        QCOMPARE(last, Seen::Nothing);
        last = buffer.append(piece);
    }
    QCOMPARE(last, seen);
    QCOMPARE(buffer.bytes(), kept);
}

// No application object is built, because the buffer needs no event loop.
QTEST_APPLESS_MAIN(tst_ReceiveBuffer)
#include "tst_ReceiveBuffer.moc"
