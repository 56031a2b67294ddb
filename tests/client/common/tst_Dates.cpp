/*
 * Table tests for the date helpers that convert between QDate and eight-character yyyyMMdd text,
 * and that rewrite such text as dd.MM.yyyy for display.
 */
#include "core/Dates.h"

#include <QTest>

class tst_Dates : public QObject
{
    Q_OBJECT
private slots:
    void dateFromYmd_data();
    void dateFromYmd();
    void dateToYmd_data();
    void dateToYmd();
    void ymdToDisplay_data();
    void ymdToDisplay();
};

void tst_Dates::dateFromYmd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("real date") << "20261207" << QDate(2026, 12, 7);
    QTest::newRow("leap day") << "20240229" << QDate(2024, 2, 29);
    // Eight characters that do not form a real date give 1 January 1900. Text of any other length
    // gives kZeroDate, a different result.
    QTest::newRow("30 February") << "20260230" << QDate(1900, 1, 1);
    QTest::newRow("month 13") << "20261301" << QDate(1900, 1, 1);
    QTest::newRow("non-digits") << "2026ab07" << QDate(1900, 1, 1);
    QTest::newRow("blanks") << "        " << QDate(1900, 1, 1);
    QTest::newRow("seven characters") << "2026120" << kZeroDate;
    QTest::newRow("empty") << "" << kZeroDate;
    QTest::newRow("nine characters") << "202612070" << kZeroDate;
}

void tst_Dates::dateFromYmd()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(DateFromYmd(text), expected);
}

void tst_Dates::dateToYmd_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << QDate(2026, 1, 5) << "20260105";
    // Both kZeroDate and an invalid QDate write as empty text. 1 January 1900 gets no special
    // treatment and writes normally.
    QTest::newRow("zero date") << kZeroDate << "";
    QTest::newRow("no date") << QDate() << "";
    QTest::newRow("fall-back date is a date") << QDate(1900, 1, 1) << "19000101";
}

void tst_Dates::dateToYmd()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(DateToYmd(date), expected);
}

void tst_Dates::ymdToDisplay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << "20261207"
                          << "07.12.2026";
    // The text is only rearranged, not checked. Characters 7–8, 5–6 and 1–4 are joined by points,
    // so "abcdefgh" gives "gh.ef.abcd".
    QTest::newRow("not validated") << "abcdefgh"
                                   << "gh.ef.abcd";
    // Seven-character and empty input both give empty text.
    QTest::newRow("short") << "2026127"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Dates::ymdToDisplay()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(YmdToDisplay(text), expected);
}

QTEST_MAIN(tst_Dates)
#include "tst_Dates.moc"
