/*
 * Checks how record objects build the text a save sends and read the text a fetch returns, with no
 * server involved. `initTestCase` sets a comma-decimal default locale for the whole run, so every
 * number check runs under it. `recordTextToSend` emits one piece plus separator for each field
 * after the key, and only assigned fields carry a value. Zero and empty assignments become the ³
 * marker. `loadRecordText` fills the fields from separator-split pieces but leaves the change
 * flags as they were.
 */
#include "records/C_CUST.h"
#include "records/C_DRIV.h"
#include "records/C_ORDERS.h"
#include "records/C_USERS.h"

#include <QLocale>
#include <QTest>

// Record texts built and read without a server: what a save would send and what a fetch keeps.
class tst_RecordText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fieldCounts();
    void driverExamples();
    void untouchedObjectSendsOnlySeparators();
    void numberFormat_data();
    void numberFormat();
    void separatorInTextNeverSent();
    void readPieces_data();
    void readPieces();
    void shortAnswerReadsZero();
    void loadKeepsChangedFlags();
    void clearRecord();
};

// Runs once before every other slot, so `numberFormat` and `readPieces` both see a locale whose
// decimal mark is the comma.
void tst_RecordText::initTestCase()
{
    // A workstation whose decimal mark is the comma must still send points.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}

void tst_RecordText::fieldCounts()
{
    // The send text has one piece fewer than the field count, because field 0 (the key) is never
    // sent: 67 order fields give the 66 separators checked below.
    QCOMPARE(C_ORDERS().fields().size(), 67u);
    QCOMPARE(C_CUST().fields().size(), 55u);
    QCOMPARE(C_USERS().fields().size(), 18u);
    QCOMPARE(C_ORDERS().fields()[C_ORDERS::i_DEPAKEY].name, "DEPAKEY");
    // The wire tests count on this index: DEPAKEY is preceded by 31 sent pieces (indexes 1 to 31).
    QCOMPARE(int(C_ORDERS::i_DEPAKEY), 32);
    QCOMPARE(C_ORDERS().tableName(), QStringLiteral("ORDERS"));
}

void tst_RecordText::driverExamples()
{
    C_DRIV fetched;
    // Nine pieces, with NUMKEY 5 and NUMBER 12 first. Loading marks nothing changed, so only NAME
    // is sent, as the second piece, since NUMBER leads the send text.
    fetched.loadRecordText(QStringLiteral(u"5¹12¹PER¹A1¹A2¹A3¹H¹M¹T¹"));
    fetched.NAME(QStringLiteral("OLA"));
    QCOMPARE(fetched.recordTextToSend(), QStringLiteral(u"¹OLA¹¹¹¹¹¹¹"));

    C_DRIV fresh;
    // Assigning an empty string is not the same as leaving a field alone: the five assigned empty
    // texts go out as ³, while an unassigned field is a bare separator.
    fresh.ClearRecord();
    fresh.NUMBER(12);
    fresh.NAME(QStringLiteral("OLA"));
    fresh.ADR1(QString());
    fresh.ADR2(QString());
    fresh.ADR3(QString());
    fresh.HOMETEL(QString());
    fresh.MOBTEL(QString());
    fresh.ACTIVE(QStringLiteral("T"));
    QCOMPARE(fresh.recordTextToSend(), QStringLiteral(u"12¹OLA¹³¹³¹³¹³¹³¹T¹"));
}

void tst_RecordText::untouchedObjectSendsOnlySeparators()
{
    // A never-touched order sends 66 empty pieces, one for each field from index 1 to 66.
    QCOMPARE(C_ORDERS().recordTextToSend(), QString(66, QChar(0x00B9)));
    C_DRIV driver;
    // A loaded driver with nothing assigned sends its eight sendable fields empty.
    driver.loadRecordText(QStringLiteral(u"5¹12¹PER¹¹¹¹¹¹T¹"));
    QCOMPARE(driver.recordTextToSend(), QString(8, QChar(0x00B9)));
}

void tst_RecordText::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("sent");
    // Zero is sent as the same ³ marker that an assigned empty text gets.
    QTest::newRow("zero is the empty marker") << 0.0 << QStringLiteral(u"³");
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("whole") << 4711.0 << "4711";
    QTest::newRow("negative") << -12.25 << "-12.25";
    QTest::newRow("no thousands separator") << 1234567.5 << "1234567.5";
    // Rounded to 15 significant digits: nine before the point leave six after, so .123456789
    // becomes .123457.
    QTest::newRow("15 significant digits") << 123456789.123456789 << "123456789.123457";
    // The sum is not exactly 0.3 in binary, but rounding to 15 significant digits drops the tail.
    QTest::newRow("binary fraction kept short") << 0.1 + 0.2 << "0.3";
}

void tst_RecordText::numberFormat()
{
    QFETCH(double, value);
    QFETCH(QString, sent);
    C_DRIV driver;
    driver.NUMBER(value);
    // NUMBER is the first sent piece, so the formatted value is followed by its own separator and
    // seven empty pieces.
    QCOMPARE(driver.recordTextToSend(), sent + QString(8, QChar(0x00B9)));
}

void tst_RecordText::separatorInTextNeverSent()
{
    C_DRIV driver;
    // The separator inside the text is removed rather than sent, so the count stays at one
    // separator per sent field.
    driver.NAME(QStringLiteral(u"OLA¹NORDMANN"));
    QCOMPARE(driver.recordTextToSend(), QStringLiteral(u"¹OLANORDMANN¹¹¹¹¹¹¹"));
    QCOMPARE(driver.recordTextToSend().count(QChar(0x00B9)), 8);
}

void tst_RecordText::readPieces_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<double>("number");
    QTest::newRow("point") << "12.5" << 12.5;
    // Even under the comma locale the comma is not a decimal mark: reading stops there and gives
    // 12.
    QTest::newRow("comma stops the number") << "12,5" << 12.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("empty marker") << QStringLiteral(u"³") << 0.0;
    // Blanks inside the piece are skipped, so " 1 2" reads as 12.
    QTest::newRow("blanks ignored") << " 1 2" << 12.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("letters") << "abc" << 0.0;
}

void tst_RecordText::readPieces()
{
    QFETCH(QString, piece);
    QFETCH(double, number);
    C_DRIV driver;
    // The same piece feeds the key and a plain number field, so both are read the same way. The
    // trailing NAME shows that the split stayed aligned.
    driver.loadRecordText(piece + QStringLiteral(u"¹") + piece + QStringLiteral(u"¹NAME¹"));
    QCOMPARE(driver.NUMKEY(), number);
    QCOMPARE(driver.NUMBER(), number);
    QCOMPARE(driver.NAME(), QStringLiteral("NAME"));
}

void tst_RecordText::shortAnswerReadsZero()
{
    C_DRIV driver;
    // A tenth piece beyond the nine fields is ignored, and ACTIVE still comes from the ninth.
    driver.loadRecordText(QStringLiteral(u"5¹12¹PER¹A1¹A2¹A3¹H¹M¹T¹EXTRA¹"));
    QCOMPARE(driver.ACTIVE(), QStringLiteral("T"));
    // Fields missing from a short text are reset to zero or empty rather than keeping the earlier
    // load's values: NAME was PER and now reads empty.
    driver.loadRecordText(QStringLiteral(u"7¹3¹"));
    QCOMPARE(driver.NUMKEY(), 7.0);
    QCOMPARE(driver.NAME(), QString());
    driver.loadRecordText(QString());
    QCOMPARE(driver.NUMKEY(), 0.0);
    QCOMPARE(driver.NUMBER(), 0.0);
}

void tst_RecordText::loadKeepsChangedFlags()
{
    C_DRIV driver;
    // The flag set by this assignment survives the load, but the loaded value replaces BEFORE, so
    // the send text carries STORED.
    driver.NAME(QStringLiteral("BEFORE"));
    driver.loadRecordText(QStringLiteral(u"5¹12¹STORED¹¹¹¹¹¹T¹"));
    QVERIFY(driver.isChanged(C_DRIV::i_NAME));
    QVERIFY(!driver.isChanged(C_DRIV::i_NUMBER));
    QCOMPARE(driver.recordTextToSend(), QStringLiteral(u"¹STORED¹¹¹¹¹¹¹"));
}

void tst_RecordText::clearRecord()
{
    C_DRIV driver;
    driver.loadRecordText(QStringLiteral(u"5¹12¹PER¹¹¹¹¹¹T¹"));
    driver.NAME(QStringLiteral("X"));
    // `ClearRecord` empties both the values and the change flags, so NAME, assigned just before,
    // is no longer sent.
    driver.ClearRecord();
    QCOMPARE(driver.NUMKEY(), 0.0);
    QCOMPARE(driver.NAME(), QString());
    QCOMPARE(driver.recordTextToSend(), QString(8, QChar(0x00B9)));
}

QTEST_GUILESS_MAIN(tst_RecordText)
#include "tst_RecordText.moc"
