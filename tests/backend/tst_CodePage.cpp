// The server's own Windows-1252 unit and the undoing of the client's wire replacement.
#include "protocol/CodePage.h"
#include "protocol/WireText.h"

#include <QTest>

using namespace brxserver;

// Each *_data slot fills a table whose rows the slot of the same name runs one by one.
class tst_CodePage : public QObject
{
    Q_OBJECT

private slots:
    void decodesByte_data();
    void decodesByte();
    void everyByteSurvivesARoundTrip();
    void encodesCharacterTheCodePageLacksAsQuestionMark_data();
    void encodesCharacterTheCodePageLacksAsQuestionMark();
    void undoesWireReplacement_data();
    void undoesWireReplacement();
};

void tst_CodePage::decodesByte_data()
{
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<char16_t>("character");
    QTest::newRow("plain letter") << QByteArray("A") << u'A';
    QTest::newRow("field separator") << QByteArray("\xB9") << u'\u00B9';
    QTest::newRow("empty marker") << QByteArray("\xB3") << u'\u00B3';
    QTest::newRow("o slash") << QByteArray("\xF8") << u'\u00F8';
    QTest::newRow("A ring") << QByteArray("\xC5") << u'\u00C5';
    QTest::newRow("pound sign") << QByteArray("\xA3") << u'\u00A3';
    QTest::newRow("euro sign") << QByteArray("\x80") << u'\u20AC';
    QTest::newRow("right quote") << QByteArray("\x92") << u'\u2019';
    QTest::newRow("em dash") << QByteArray("\x97") << u'\u2014';
    // 0x80 to 0x9F is the block where Windows-1252 differs from Latin-1; 0x9F ends it.
    QTest::newRow("Y diaeresis, last of the high block") << QByteArray("\x9F") << u'\u0178';
    // The rows require bytes with no Windows-1252 character to decode to the control of the same
    // number, so they too come back unchanged.
    QTest::newRow("undefined 0x81 kept as C1 control") << QByteArray("\x81") << u'\u0081';
    QTest::newRow("undefined 0x9D kept as C1 control") << QByteArray("\x9D") << u'\u009D';
    QTest::newRow("no-break space") << QByteArray("\xA0") << u'\u00A0';
    QTest::newRow("y diaeresis") << QByteArray("\xFF") << u'\u00FF';
}

void tst_CodePage::decodesByte()
{
    QFETCH(QByteArray, byte);
    QFETCH(char16_t, character);
    // Each row checks decodeCp1252() and encodeCp1252() both ways.
    QCOMPARE(decodeCp1252(byte), QString(QChar(character)));
    QCOMPARE(encodeCp1252(QString(QChar(character))), byte);
}

void tst_CodePage::everyByteSurvivesARoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    // One character per byte, none dropped or merged, and the encoding must give back the very
    // same bytes.
    QCOMPARE(text.size(), 256);
    QCOMPARE(encodeCp1252(text), all);
}

void tst_CodePage::encodesCharacterTheCodePageLacksAsQuestionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("greek letter") << QStringLiteral("a\u03B1b") << QByteArray("a?b");
    // U+1F600 takes two UTF-16 units, yet the pair must give one question mark.
    QTest::newRow("emoji is one question mark")
        << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    // A high surrogate with no partner still gives one.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void tst_CodePage::encodesCharacterTheCodePageLacksAsQuestionMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeCp1252(text), bytes);
}

void tst_CodePage::undoesWireReplacement_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QByteArray>("text");
    // Only plus, 0xB8 and 0xB6 are turned back; other bytes pass as they are.
    QTest::newRow("plus is a blank") << QByteArray("A+B++C") << QByteArray("A B  C");
    // The literal is split so that B is not read into the hex escape.
    QTest::newRow("cedilla is an ampersand") << QByteArray("A\xB8"
                                                           "B")
                                             << QByteArray("A&B");
    QTest::newRow("pilcrow is a percent sign") << QByteArray("50\xB6") << QByteArray("50%");
    QTest::newRow("percent escapes are not decoded")
        << QByteArray("%41%2B") << QByteArray("%41%2B");
    QTest::newRow("separators untouched") << QByteArray("\xB9\xB3<>/") << QByteArray("\xB9\xB3<>/");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_CodePage::undoesWireReplacement()
{
    QFETCH(QByteArray, wire);
    QFETCH(QByteArray, text);
    QCOMPARE(undoWireReplacement(wire), text);
}

// Runs the slots with no GUI; the moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_CodePage)
#include "tst_CodePage.moc"
