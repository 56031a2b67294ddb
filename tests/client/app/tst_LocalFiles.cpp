/*
 * Tests the files the client keeps in gAppPath: the remembered company and user IDs, the log, a
 * lines file written with retries, the post place table and the access check. Before each test,
 * init resets global state and points gAppPath at a fresh temporary folder, so every file starts
 * out absent and read reports "<missing>" for one never written. To make a file impossible to
 * write, a test creates a folder of the same name. A TestSeams object collects the messages,
 * pauses and program endings the code asks for, so the tests can compare them.
 */
#include "state/Access.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"
#include "state/StateReset.h"

#include "ScriptedSeams.h"

#include "core/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_LocalFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void saveLoginIDs_data();
    void saveLoginIDs();
    void saveLoginIDsUnwritable();
    void writeLog();
    void writeLogDisabledOrUnwritable();
    void writeLogOwnerOnly_data();
    void writeLogOwnerOnly();
    void writeLinesFile();
    void writeLinesFileGivesUp();
    void lookupPostPlace_data();
    void lookupPostPlace();
    void hasAccess_data();
    void hasAccess();

private:
    QByteArray read(const char *name) const;
    // Replaced in each init, so the previous test's folder and everything in it goes away when the
    // new one takes its place.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_LocalFiles::init()
{
    ResetState();
    m_dir = std::make_unique<QTemporaryDir>();
    // Names resolved through LocalFile land in this folder; the tests that create a folder under
    // m_dir->path() rely on that to block a file.
    gAppPath = m_dir->path() + u'/';
    // Switched on so the log tests write; writeLogDisabledOrUnwritable turns it off itself where
    // it needs to.
    gLogEnabled = true;
}

QByteArray tst_LocalFiles::read(const char *name) const
{
    QFile file(LocalFile(name));
    // A file that cannot be opened, including one never written, reads as "<missing>", which the
    // data rows compare against.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void tst_LocalFiles::saveLoginIDs_data()
{
    QTest::addColumn<QString>("companyAtStart");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("userAtStart");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("companyFile");
    QTest::addColumn<QByteArray>("userFile");
    // SaveLoginIDs writes a file only for an ID that differs from its value at start. Each file
    // holds one key=value line, key 1 for the company and 2 for the user, followed by an empty
    // line, all ending in CRLF.
    QTest::newRow("same IDs write nothing")
        << "3014"
        << "3014"
        << "ADM"
        << "ADM" << QByteArray("<missing>") << QByteArray("<missing>");
    QTest::newRow("new company only")
        << "3014"
        << "3026"
        << "ADM"
        << "ADM" << QByteArray("1=3026\r\n\r\n") << QByteArray("<missing>");
    QTest::newRow("new user only")
        << "3014"
        << "3014"
        << "ADM"
        << "ORD" << QByteArray("<missing>") << QByteArray("2=ORD\r\n\r\n");
    // Ø is stored as a single byte, so the user file has one byte per letter rather than UTF-8.
    QTest::newRow("both, from nothing remembered")
        << ""
        << "1000"
        << ""
        << "BJØRN" << QByteArray("1=1000\r\n\r\n") << QByteArray("2=BJ\xD8RN\r\n\r\n");
    // abc and ABC count as different, so the company file is written; the user stays u, so its
    // file stays missing.
    QTest::newRow("comparison is exact")
        << "abc"
        << "ABC"
        << "u"
        << "u" << QByteArray("1=ABC\r\n\r\n") << QByteArray("<missing>");
}

void tst_LocalFiles::saveLoginIDs()
{
    QFETCH(QString, companyAtStart);
    QFETCH(QString, company);
    QFETCH(QString, userAtStart);
    QFETCH(QString, user);
    QFETCH(QByteArray, companyFile);
    QFETCH(QByteArray, userFile);
    // The at-start values set here are what SaveLoginIDs compares the current IDs against.
    gCompanyIDAtStart = companyAtStart;
    gCompanyID = company;
    gUserIDAtStart = userAtStart;
    gUserID = user;
    SaveLoginIDs();
    QCOMPARE(read(kCompanyIdFile), companyFile);
    QCOMPARE(read(kUserIdFile), userFile);
}

void tst_LocalFiles::saveLoginIDsUnwritable()
{
    // A folder in the file's place makes the file impossible to open, even for root.
    QVERIFY(QDir(m_dir->path()).mkdir(QString::fromLatin1(kCompanyIdFile)));
    // The company file fails because a folder is in its place, yet the user file is still written
    // and no message is shown for the failure.
    TestSeams seams;
    gCompanyIDAtStart = QStringLiteral("1");
    gCompanyID = QStringLiteral("2");
    gUserIDAtStart = QStringLiteral("A");
    gUserID = QStringLiteral("B");
    SaveLoginIDs();
    QCOMPARE(read(kUserIdFile), QByteArray("2=B\r\n\r\n"));
    QCOMPARE(seams.messages->shown, QStringList());
}

void tst_LocalFiles::writeLog()
{
    TestSeams seams;
    // The clock seam fixes the timestamp. Each entry is a line of 50 dashes, then
    // day.month.year-hour:minute:second, a colon and the text, with each line ending in CRLF.
    seams.clock->current = QDateTime(QDate(2026, 12, 7), QTime(9, 5, 3));
    WriteLog(QStringLiteral("IntCom start localhost"));
    seams.clock->current = QDateTime(QDate(2026, 12, 8), QTime(23, 59, 59));
    // The second call appends to the first entry instead of replacing it, and å and æ are stored
    // as single bytes.
    WriteLog(QStringLiteral(u"IN: blåbær"));
    const QByteArray dashes(50, '-');
    QCOMPARE(read(kLogFile),
             dashes + "\r\n07.12.2026-09:05:03:IntCom start localhost\r\n" + dashes
                 + "\r\n08.12.2026-23:59:59:IN: bl\xE5"
                   "b\xE6r\r\n");
}

void tst_LocalFiles::writeLogDisabledOrUnwritable()
{
    TestSeams seams;
    // With logging off, not even an empty log file is created.
    gLogEnabled = false;
    WriteLog(QStringLiteral("not written"));
    QCOMPARE(read(kLogFile), QByteArray("<missing>"));

    gLogEnabled = true;
    // A folder in the log's place makes the write fail; the entry is dropped and no message is
    // shown.
    QVERIFY(QDir(m_dir->path()).mkdir(QString::fromLatin1(kLogFile)));
    WriteLog(QStringLiteral("dropped"));
    QCOMPARE(seams.messages->shown, QStringList());
}

void tst_LocalFiles::writeLogOwnerOnly_data()
{
    QTest::addColumn<bool>("leftOpen"); // a log from before, readable by everyone
    QTest::newRow("new log") << false;
    QTest::newRow("log left readable by all") << true;
}

// The log holds the login reference of every answer: nobody else on the machine may read it.
void tst_LocalFiles::writeLogOwnerOnly()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps who may read a file in its access lists, not in these bits");
#endif
    QFETCH(bool, leftOpen);
    TestSeams seams;
    const QString path = LocalFile(kLogFile);
    const QFileDevice::Permissions all
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
          | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // An older log readable by group and others must be narrowed on the next write, with its
    // contents kept in front of the new entries.
    if (leftOpen) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                   | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    WriteLog(QStringLiteral("IN: <q>0123456789abcdef</q>"));
    // A second write checks that the mode stays owner-only after an append to an existing file.
    WriteLog(QStringLiteral("IN: again"));
    // Masking with all leaves out flags such as ReadUser that QFileInfo also reports; only owner
    // read and write may remain.
    QCOMPARE(QFileInfo(path).permissions() & all, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(read(kLogFile).startsWith("old\r\n"), leftOpen);
    QCOMPARE(read(kLogFile).count("IN: "), 2);
}

void tst_LocalFiles::writeLinesFile()
{
    TestSeams seams;
    const QString path = LocalFile("PRINT.TXT");
    // The empty string becomes an empty CRLF line. Every line ends in CRLF, a control byte comes
    // before the first line, and the letters are encoded one byte each, differently from the log.
    QVERIFY(WriteLinesFile(
        {QStringLiteral(u"Ærlig Østre Åsen"), QString(), QStringLiteral(u"æøå 12,50")}, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("\x0f\x92rlig \x9Dstre \x8Fsen\r\n\r\n\x91\x9B\x86 12,50\r\n"));
    // A write that succeeds at once never pauses and never ends the program.
    QCOMPARE(seams.clock->pauses, QList<int>());
    QVERIFY(seams.endings.isEmpty());
}

void tst_LocalFiles::writeLinesFileGivesUp()
{
    TestSeams seams;
    const QString path = LocalFile("PRINT.TXT");
    // A folder named PRINT.TXT makes every attempt to open the file fail.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("PRINT.TXT")));
    QVERIFY(!WriteLinesFile({QStringLiteral("x")}, path));
    // Nine pauses of 1000 each: WriteLinesFile retries before it gives up and returns false.
    QCOMPARE(seams.clock->pauses, QList<int>(9, 1000));
    const QStringList shown = seams.messages->take();
    QCOMPARE(shown.size(), 1);
    // The single message carries a fixed error number, followed by the system's reason.
    QVERIFY(shown.first().startsWith(QStringLiteral("Intern feil nr: 324761342: ")));
    QVERIFY(shown.first().size() > 27); // the system's reason follows
    // After giving up, the program is ended once with code 0.
    QCOMPARE(seams.endings, QList<int>{0});
}

void tst_LocalFiles::lookupPostPlace_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("record 1") << "1"
                              << "PLACE 1";
    QTest::newRow("leading zero") << "0150"
                                  << "PLACE 150";
    QTest::newRow("blanks around") << " 150 "
                                   << "PLACE 150";
    QTest::newRow("Norwegian letters") << "200" << QStringLiteral(u"ÅLESUND");
    QTest::newRow("blank name") << "199"
                                << "";
    // Fractional codes are rounded half to even: 150.4 and 150.5 give 150, and 151.5 gives 152.
    QTest::newRow("rounded down") << "150.4"
                                  << "PLACE 150";
    QTest::newRow("half to even") << "150.5"
                                  << "PLACE 150";
    QTest::newRow("half to even, up") << "151.5"
                                      << "PLACE 152";
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letters") << "abc"
                             << "";
    // Only a leading number counts, with an optional + sign: "0150 OSLO" reads as 150, while "OSLO
    // 0150" finds nothing.
    QTest::newRow("code and place: the leading number") << "0150 OSLO"
                                                        << "PLACE 150";
    QTest::newRow("digits with letters") << "12ab"
                                         << "PLACE 12";
    QTest::newRow("letters before the digits") << "OSLO 0150"
                                               << "";
    QTest::newRow("sign") << "+150"
                          << "PLACE 150";
    // Zero, negative codes and codes past the last record all give an empty name.
    QTest::newRow("negative") << "-5"
                              << "";
    QTest::newRow("negative before a place") << "-5 OSLO"
                                             << "";
    QTest::newRow("beyond the file") << "201"
                                     << "";
    // 32767 is still a valid code, but it lies past the 200 records. Anything above it, also after
    // rounding, gives an empty name.
    QTest::newRow("largest code, beyond the file") << "32767"
                                                   << "";
    QTest::newRow("above 32767") << "40000"
                                 << "";
    QTest::newRow("above 32767 before a place") << "40000 X"
                                                << "";
    QTest::newRow("rounds to above 32767") << "32767.5"
                                           << "";
    QTest::newRow("huge") << "99999999999999999999"
                          << "";
}

void tst_LocalFiles::lookupPostPlace()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QByteArray data;
    // Builds a fixed-width table of 24-byte records: a four-digit zero-padded code and then a
    // 20-character name, with record n holding code n. Code 199 has a blank name and code 200 a
    // name with a non-ASCII letter.
    for (int n = 1; n <= 200; ++n) {
        QString name = QStringLiteral("PLACE ") + QString::number(n);
        if (n == 199)
            name.clear();
        if (n == 200)
            name = QStringLiteral(u"ÅLESUND");
        data += QByteArray::number(n).rightJustified(4, '0') + toCp1252(name.leftJustified(20));
    }
    QFile file(LocalFile(kPostFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QCOMPARE(LookupPostPlace(code), expected);
}

void tst_LocalFiles::hasAccess_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("required");
    QTest::addColumn<bool>("expected");
    // Access passes when the level is at least the one required. A refusal shows exactly one
    // message and a pass shows none.
    QTest::newRow("equal passes") << 1.0 << 1.0 << true;
    QTest::newRow("higher passes") << 2.0 << 1.0 << true;
    QTest::newRow("lower refused") << 0.0 << 1.0 << false;
    QTest::newRow("administrator only") << 1.0 << 2.0 << false;
}

void tst_LocalFiles::hasAccess()
{
    QFETCH(double, level);
    QFETCH(double, required);
    QFETCH(bool, expected);
    TestSeams seams;
    gAccessLevel = level;
    QCOMPARE(HasAccess(required), expected);
    QCOMPARE(seams.messages->take(),
             expected ? QStringList()
                      : QStringList{QStringLiteral("Du har ikke tilgang til dette !")});
}

QTEST_GUILESS_MAIN(tst_LocalFiles)
#include "tst_LocalFiles.moc"
