/*
 * Table tests for three text helpers. ParseDecimal reads a number that uses a comma as decimal
 * mark and cuts it to a given number of decimals. LuhnCheckDigit returns the check digit for a
 * string of digits, and PadRight fits text to an exact width.
 */
#include "core/Numbers.h"

#include <QTest>

class tst_Numbers : public QObject
{
    Q_OBJECT
private slots:
    void parseDecimal_data();
    void parseDecimal();
    void luhn_data();
    void luhn();
    void padRight_data();
    void padRight();
};

void tst_Numbers::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    // Blanks around the number are ignored, and the cut truncates rather than rounds, so 12,345
    // becomes 12.34. Rows that pass -1212 as decimals expect no cut at all.
    QTest::newRow("blanks, cut to 2") << " 12,345 " << 2 << 12.34;
    QTest::newRow("keep all") << " 12,345 " << -1212 << 12.345;
    QTest::newRow("no comma") << "12" << 2 << 12.0;
    QTest::newRow("empty") << "" << 2 << 0.0;
    QTest::newRow("cut truncates") << "3,456" << 2 << 3.45;
    QTest::newRow("zero decimals") << "3,99" << 0 << 3.0;
    QTest::newRow("shorter than cut") << "3,4" << 2 << 3.4;
    QTest::newRow("point read as decimal mark") << "2.5" << 2 << 2.5;
    // Only the first comma becomes a point, and reading stops at the next character that cannot
    // continue the number. So "1,5,7" reads as 1.5, and "1.234,5" becomes "1.234.5", read as
    // 1.234.
    QTest::newRow("only first comma replaced") << "1,5,7" << -1212 << 1.5;
    QTest::newRow("point before comma") << "1.234,5" << 2 << 1.234;
    QTest::newRow("letters after number") << "12,5kr" << 2 << 12.5;
    // Text that does not start with a number reads as 0. So do a lone sign, a lone comma and an
    // exponent too large to hold.
    QTest::newRow("starts with letters") << "kr 12" << 2 << 0.0;
    QTest::newRow("negative") << "-4,25" << 2 << -4.25;
    QTest::newRow("plus sign") << "+7" << 2 << 7.0;
    QTest::newRow("comma first") << ",5" << 2 << 0.5;
    QTest::newRow("lone sign") << "-" << 2 << 0.0;
    QTest::newRow("lone comma") << "," << 2 << 0.0;
    QTest::newRow("exponent") << "1E3" << 2 << 1000.0;
    QTest::newRow("exponent without digits") << "12E" << 2 << 12.0;
    QTest::newRow("overflowing exponent") << "1E999" << 2 << 0.0;
    // A blank inside the text ends the number, so "1 000" reads as 1, not 1000.
    QTest::newRow("blank inside ends number") << "1 000" << 2 << 1.0;
}

void tst_Numbers::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(ParseDecimal(text, decimals), expected);
}

void tst_Numbers::luhn_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");
    // An empty string has a digit sum of 0, so its check digit is "0".
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("published example") << "7992739871"
                                       << "3";
    QTest::newRow("card number body") << "411111111111111"
                                      << "1";
    // Counting from the right, the rightmost digit is doubled, then every second digit, each
    // reduced to one digit. Here 5 doubles to 10, which counts as 1, and 10 minus 1 gives check
    // digit 9.
    QTest::newRow("single digit") << "5"
                                  << "9";
    QTest::newRow("sum already multiple of ten") << "0"
                                                 << "0";
    // As 7992709871.
    QTest::newRow("non-digit counts as zero") << "79927a9871"
                                              << "9";
}

void tst_Numbers::luhn()
{
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    QCOMPARE(LuhnCheckDigit(digits), expected);
}

void tst_Numbers::padRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pads") << "abc" << 5 << "abc  ";
    QTest::newRow("cuts") << "abcdefg" << 5 << "abcde";
    QTest::newRow("exact") << "abcde" << 5 << "abcde";
    // A width of zero or less gives empty text.
    QTest::newRow("zero width") << "abc" << 0 << "";
    QTest::newRow("negative width") << "abc" << -3 << "";
    // Width counts characters, so the three Norwegian letters take three places and one blank is
    // added.
    QTest::newRow("Norwegian letters count once") << "ÆØÅ" << 4 << "ÆØÅ ";
}

void tst_Numbers::padRight()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(PadRight(text, width), expected);
}

QTEST_GUILESS_MAIN(tst_Numbers)
#include "tst_Numbers.moc"
