/*
 * Checks FileExists against real files in a temporary folder, and checks WaitSeconds against both
 * the fake clock in TestSeams and the real clock. The fake clock records each pause WaitSeconds
 * asks for instead of sleeping. A row can therefore compare the list of pauses and even reach
 * midnight without actually waiting.
 */
#include "common/Files.h"

#include "ScriptedSeams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_Files : public QObject
{
    Q_OBJECT
private slots:
    void fileExists();
    void waitSeconds_data();
    void waitSeconds();
    void waitSecondsRunsEvents();
};

void tst_Files::fileExists()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("QNS_C.INI"));
    const QString hidden = dir.filePath(QStringLiteral(".QNS_C.INI"));
    // Empty files are enough. FileExists is true only for the plain visible file, not for a
    // dot-prefixed name, a folder, a missing path or an empty string.
    for (const QString &path : {file, hidden}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("POST.DAT")));

    QVERIFY(FileExists(file));
    QVERIFY(!FileExists(hidden));
    QVERIFY(!FileExists(dir.filePath(QStringLiteral("POST.DAT")))); // a folder
    QVERIFY(!FileExists(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!FileExists(QString()));
}

void tst_Files::waitSeconds_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QList<int>>("pauses");
    QTest::newRow("one second") << QTime(10, 0) << 1.0f << QList<int>{1000};
    QTest::newRow("fraction") << QTime(10, 0) << 0.25f << QList<int>{250};
    // Zero and negative seconds return without asking for any pause.
    QTest::newRow("zero returns at once") << QTime(10, 0) << 0.0f << QList<int>{};
    QTest::newRow("negative returns at once") << QTime(10, 0) << -2.0f << QList<int>{};
    // Starting half a second before midnight, a 3-second wait pauses only 500 ms: it ends at
    // midnight rather than crossing into the next day.
    QTest::newRow("stops at midnight") << QTime(23, 59, 59, 500) << 3.0f << QList<int>{500};
}

void tst_Files::waitSeconds()
{
    QFETCH(QTime, start);
    QFETCH(float, seconds);
    QFETCH(QList<int>, pauses);
    TestSeams seams;
    seams.clock->current = QDateTime(QDate(2026, 12, 7), start);
    WaitSeconds(seconds);
    QCOMPARE(seams.clock->pauses, pauses);
}

void tst_Files::waitSecondsRunsEvents()
{
    // The real clock: a timer due during the wait fires before the wait returns.
    bool fired = false;
    // The 20 ms timer falls inside the 0.1 s wait, so fired can only be true if WaitSeconds
    // processes events while waiting.
    QTimer::singleShot(20, this, [&fired] { fired = true; });
    WaitSeconds(0.1f);
    QVERIFY(fired);
}

QTEST_GUILESS_MAIN(tst_Files)
#include "tst_Files.moc"
