/*
 * Tests the text helpers: ToParamText's character swaps, the backslash escape and its inverse, the
 * printer letter mapping, and the cp1252 encoder and decoder. Each case compares exact strings or
 * bytes. The encoder is checked on characters outside the code page, on a character stored as a
 * surrogate pair and on NUL, and the decoder is checked against the encoder on every byte value.
 */
#include "core/CodePage.h"
#include "core/TextConversions.h"

#include <QTest>

class tst_TextConversions : public QObject
{
    Q_OBJECT
private slots:
    void paramText();
    void backslashRoundTrip_data();
    void backslashRoundTrip();
    void printerLetters();
    void cp1252_data();
    void cp1252();
    void cp1252AllBytesRoundTrip();
};

void tst_TextConversions::paramText()
{
    // An apostrophe becomes an acute accent and a backslash becomes a forward slash; text with
    // neither passes unchanged.
    QCOMPARE(ToParamText(QStringLiteral(u"O'Neil\\Hansen")), QStringLiteral(u"O´Neil/Hansen"));
    QCOMPARE(ToParamText(QStringLiteral(u"plain")), QStringLiteral(u"plain"));
}

void tst_TextConversions::backslashRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("printer share") << QStringLiteral(u"\\\\SERVER\\PRINTER");
    QTest::newRow("none") << QStringLiteral(u"LPT1:");
    // A null string checks that the escape and its inverse both handle empty input.
    QTest::newRow("empty") << QString();
}

void tst_TextConversions::backslashRoundTrip()
{
    QFETCH(QString, text);
    const QString stored = ReplaceBackslash(text);
    // The stored form must hold no backslash at all, yet restoring it must give back the exact
    // input, even the leading double backslash of a share name.
    QVERIFY(!stored.contains(u'\\'));
    QCOMPARE(RestoreBackslash(stored), text);
}

void tst_TextConversions::printerLetters()
{
    const QString converted = ToPrinterLetters(QStringLiteral(u"Æ Ø Å æ ø å é"));
    // ToPrinterLetters returns a QString, so its result is checked through toCp1252, letter by
    // letter against the listed bytes, with the spaces kept in place.
    QCOMPARE(toCp1252(converted), QByteArray("\x92 \x9D \x8F \x91 \x9B \x86 \xE9"));
}

void tst_TextConversions::cp1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral(u"abc") << QByteArray("abc");
    QTest::newRow("Norwegian") << QStringLiteral(u"ÆØÅæøå")
                               << QByteArray("\xC6\xD8\xC5\xE6\xF8\xE5");
    QTest::newRow("separators") << QStringLiteral(u"¹³´£¶¸")
                                << QByteArray("\xB9\xB3\xB4\xA3\xB6\xB8");
    QTest::newRow("euro and quotes") << QStringLiteral(u"€‘’") << QByteArray("\x80\x91\x92");
    QTest::newRow("not in code page") << QStringLiteral(u"a\u4e2db") << QByteArray("a?b");
    // A character beyond the Basic Multilingual Plane takes two UTF-16 units, yet it must give a
    // single '?' rather than one per unit.
    QTest::newRow("surrogate pair is one ?")
        << QStringLiteral(u"a\U0001F355b") << QByteArray("a?b");
    // The expected array is built with an explicit length so that the NUL is part of it rather
    // than ending it.
    QTest::newRow("NUL kept") << QString(QChar(0)) << QByteArray(1, '\0');
}

void tst_TextConversions::cp1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toCp1252(text), bytes);
}

void tst_TextConversions::cp1252AllBytesRoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Decoding then encoding all 256 byte values must give the same bytes back, so each byte must
    // decode to a character that the encoder maps back to that byte.
    QCOMPARE(toCp1252(fromCp1252(all)), all);
}

QTEST_GUILESS_MAIN(tst_TextConversions)
#include "tst_TextConversions.moc"
