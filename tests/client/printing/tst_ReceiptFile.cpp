/*
 * Tests the route for printers named as a parallel port or a network share. It covers the receipt
 * file's bytes and how a new file replaces the last one, which names take the route, which program
 * and arguments copy the file out, and how the copy's outcome becomes a failure reason and detail.
 * init gives every test a fresh temporary folder as gAppPath, with a "dev" folder used as the port
 * device folder, and a TestSeams whose launcher records each start and answers with a scripted
 * result. cleanup undoes these steps in reverse order. The last three tests switch to the real
 * process launcher.
 */
#include "printing/ReceiptFile.h"

#include "ScriptedSeams.h"

#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The line-printer route: the receipt file's bytes, the copy batch, which names take the route,
// and the copy this machine makes of what the batch describes.
class tst_ReceiptFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void receiptFileBytes_data();
    void receiptFileBytes();
    void receiptFileReplacesTheLastOne();
    void receiptFileThatCannotBeWritten();
    void takesPortRoute_data();
    void takesPortRoute();
    void portCopyCommand_data();
    void portCopyCommand();
    void copyToPrinterPort_data();
    void copyToPrinterPort();
    void copyGoesOnWithoutItsBatchFile();
    void copyOutcome_data();
    void copyOutcome();
    void realProgramOutcome_data();
    void realProgramOutcome();
    void realProgramThatIsNotThere();

private:
    static QByteArray readFile(const QString &path);

    // Owned per test; cleanup deletes it only after the device folder has been pointed back at
    // /dev.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Its launcher is configured and read through m_seams->launcher in the copy tests.
    std::unique_ptr<TestSeams> m_seams;
};

void tst_ReceiptFile::init()
{
    ResetState();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Ends in a slash because the tests build paths by appending names directly, as in gAppPath +
    // "PRINT.TXT".
    gAppPath = m_folder->path() + u'/';
    QVERIFY(QDir(gAppPath).mkdir(u"dev"_s));
    // Port devices such as lp0 resolve under this folder, so each test decides whether the device
    // file exists.
    setPortDeviceFolder(gAppPath + u"dev"_s);
    m_seams = std::make_unique<TestSeams>();
}

void tst_ReceiptFile::cleanup()
{
    // Released first, before the global device folder and the temporary folder are reset.
    m_seams.reset();
    setPortDeviceFolder(u"/dev"_s);
    m_folder.reset();
}

QByteArray tst_ReceiptFile::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

void tst_ReceiptFile::receiptFileBytes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    // Even with no lines, the file is not empty: it holds the SI byte alone.
    QTest::newRow("no lines: the SI byte alone, no line end")
        << QStringList() << QByteArray("\x0f");
    // Every line ends in CR LF, including the last one; an empty line becomes a bare CR LF.
    QTest::newRow("lines end in CR LF, an empty line too")
        << QStringList{u"PIZZA HUSET"_s, QString(), u"TOTALT    189,00"_s}
        << QByteArray("\x0fPIZZA HUSET\r\n\r\nTOTALT    189,00\r\n");
    QTest::newRow("Norwegian letters in code page 865")
        << QStringList{u"ÆØÅ æøå"_s, u"Kjøretillegg"_s}
        << QByteArray("\x0f\x92\x9d\x8f \x91\x9b\x86\r\nKj\x9bretillegg\r\n");
    // Characters outside code page 865 fall back to Windows-1252, and anything neither can encode
    // becomes "?".
    QTest::newRow("other letters in Windows-1252, the rest as ?")
        << QStringList{u"Café € ü"_s, u"Ω"_s}
        << QByteArray("\x0f"
                      "Caf\xe9 \x80 \xfc\r\n?\r\n");
    // A form feed is written unchanged as 0x0C, unlike the system-printer route, which drops it.
    QTest::newRow("a form feed stays in the line") << QStringList{u"A\fB"_s, u"\f"_s}
                                                   << QByteArray("\x0f"
                                                                 "A\x0c"
                                                                 "B\r\n\x0c\r\n");
}

void tst_ReceiptFile::receiptFileBytes()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    // The pure byte builder and the file writer must agree byte for byte.
    QCOMPARE(ReceiptFileBytes(lines), bytes);

    const QString path = gAppPath + u"PRINT.TXT"_s;
    PrintFailure failure;
    QVERIFY(WriteReceiptFile(lines, path, failure));
    QCOMPARE(failure.reason, QString());
    QCOMPARE(readFile(path), bytes);
}

void tst_ReceiptFile::receiptFileReplacesTheLastOne()
{
    // A copy that is still reading the last receipt keeps its own: the new one is a new file
    // under the same name, not the old one cut short and written over.
    const QString path = gAppPath + u"PRINT.TXT"_s;
    PrintFailure failure;
    QVERIFY(WriteReceiptFile({u"FIRST RECEIPT, LONGER"_s}, path, failure));
    // The reader opens the first file before the second write. If that write cut the file short in
    // place, this read would see the shorter text or nothing.
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QVERIFY(WriteReceiptFile({u"SECOND"_s}, path, failure));
    QCOMPARE(reader.readAll(),
             QByteArray("\x0f"
                        "FIRST RECEIPT, LONGER\r\n"));
    QCOMPARE(readFile(path), QByteArray("\x0fSECOND\r\n"));
}

void tst_ReceiptFile::receiptFileThatCannotBeWritten()
{
    // The "missing" folder is never created, so the file cannot be opened for writing.
    const QString path = gAppPath + u"missing/PRINT.TXT"_s;
    PrintFailure failure;
    QVERIFY(!WriteReceiptFile({u"A"_s}, path, failure));
    // The reason names the full path as given, and the detail must carry something beyond it.
    QCOMPARE(failure.reason, u"Filen "_s + gAppPath + u"missing/PRINT.TXT kan ikke skrives."_s);
    QVERIFY(!failure.detail.isEmpty());
}

void tst_ReceiptFile::takesPortRoute_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("port");

    // The route is taken by a name starting with "LPT" in any case, or with two backslashes.
    // Nothing needs to follow either prefix.
    QTest::newRow("lpt1") << u"lpt1"_s << true;
    QTest::newRow("LPT2") << u"LPT2"_s << true;
    QTest::newRow("Lpt, whatever follows") << u"LptKasse"_s << true;
    QTest::newRow("lPT alone") << u"lPT"_s << true;
    QTest::newRow("share") << u"\\\\server\\kasse"_s << true;
    QTest::newRow("two backslashes alone") << u"\\\\"_s << true;
    QTest::newRow("one backslash") << u"\\kasse"_s << false;
    // The prefix counts only at the very start, and a leading blank is not trimmed away.
    QTest::newRow("LPT later in the name") << u"KasseLPT1"_s << false;
    QTest::newRow("blank before LPT") << u" LPT1"_s << false;
    QTest::newRow("LP") << u"LP"_s << false;
    QTest::newRow("system printer") << u"HP LaserJet"_s << false;
}

void tst_ReceiptFile::takesPortRoute()
{
    QFETCH(QString, printer);
    QFETCH(bool, port);
    QCOMPARE(TakesPortRoute(printer), port);
}

void tst_ReceiptFile::portCopyCommand_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // "DEV" stands for the device folder
    QTest::addColumn<QString>("device");

    // The path is only passed through into the arguments; no file needs to exist there.
    const QString file = u"/opt/brx/PRINT.TXT"_s;
    const auto port = [&](const char *lp) {
        return QStringList{file, u"DEV/"_s + QLatin1StringView(lp)};
    };
    // Port LPTn maps to device lp(n-1), so LPT1 gives lp0 and LPT10 gives lp9. A trailing colon is
    // accepted.
    QTest::newRow("lpt1 -> lp0") << u"lpt1"_s << true << u"cp"_s << port("lp0") << u"DEV/lp0"_s;
    QTest::newRow("LPT2 -> lp1") << u"LPT2"_s << true << u"cp"_s << port("lp1") << u"DEV/lp1"_s;
    QTest::newRow("Lpt3: -> lp2") << u"Lpt3:"_s << true << u"cp"_s << port("lp2") << u"DEV/lp2"_s;
    QTest::newRow("LPT10 -> lp9") << u"LPT10"_s << true << u"cp"_s << port("lp9") << u"DEV/lp9"_s;
    // A share "\\host\queue" becomes "lp -h host -d queue -o raw file", with an empty device
    // because lp writes to no device file.
    QTest::newRow("share -> lp")
        << u"\\\\kassa-pc\\bong"_s << true << u"lp"_s
        << QStringList{u"-h"_s, u"kassa-pc"_s, u"-d"_s, u"bong"_s, u"-o"_s, u"raw"_s, file}
        << QString();
    // The host part may carry ":port", and it is passed whole to -h.
    QTest::newRow("share with a port")
        << u"\\\\kassa:631\\bong"_s << true << u"lp"_s
        << QStringList{u"-h"_s, u"kassa:631"_s, u"-d"_s, u"bong"_s, u"-o"_s, u"raw"_s, file}
        << QString();
    // LPT0 has no device, since it would map to lp-1. A bare "LPT", letters after "LPT", or
    // anything but a colon after the digits also gives no command.
    QTest::newRow("LPT0: no such port")
        << u"LPT0"_s << false << QString() << QStringList() << QString();
    QTest::newRow("LPT alone") << u"LPT"_s << false << QString() << QStringList() << QString();
    QTest::newRow("LPTX") << u"LPTX"_s << false << QString() << QStringList() << QString();
    QTest::newRow("LPT1.TXT") << u"LPT1.TXT"_s << false << QString() << QStringList() << QString();
    // A share needs exactly host and printer, both non-empty, with no further backslash.
    QTest::newRow("share without a printer")
        << u"\\\\kassa"_s << false << QString() << QStringList() << QString();
    QTest::newRow("share with an empty printer")
        << u"\\\\kassa\\"_s << false << QString() << QStringList() << QString();
    QTest::newRow("share without a host")
        << u"\\\\\\bong"_s << false << QString() << QStringList() << QString();
    QTest::newRow("share with a path")
        << u"\\\\kassa\\bong\\x"_s << false << QString() << QStringList() << QString();
}

void tst_ReceiptFile::portCopyCommand()
{
    QFETCH(QString, printer);
    QFETCH(bool, copies);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, device);
    // During tests this is the temporary "dev" folder set in init, so "DEV" in the rows is
    // replaced with it.
    const QString dev = portDeviceFolder();
    arguments.replaceInStrings(u"DEV"_s, dev);
    device.replace(u"DEV"_s, dev);

    const std::optional<PortCopy> copy = PortCopyCommand(u"/opt/brx/PRINT.TXT"_s, printer);
    QCOMPARE(copy.has_value(), copies);
    if (!copy)
        return;
    QCOMPARE(copy->program, program);
    QCOMPARE(copy->arguments, arguments);
    QCOMPARE(copy->device, device);
}

void tst_ReceiptFile::copyToPrinterPort_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("printerAfter");
    QTest::addColumn<bool>("deviceThere");      // the folder's lp0
    QTest::addColumn<bool>("launcherStarts");   // the scripted launcher's answer
    QTest::addColumn<QString>("program");       // of the one start, empty when none
    QTest::addColumn<QStringList>("arguments"); // "DIR" is the program folder
    QTest::addColumn<QString>("reason");        // empty when the copy started

    // "DIR" becomes the folder path without a trailing slash, so "DIR/PRINT.TXT" matches gAppPath
    // + "PRINT.TXT".
    const QStringList toLp0{u"DIR/PRINT.TXT"_s, u"DIR/dev/lp0"_s};
    QTest::newRow("port") << u"lpt1"_s << u"lpt1"_s << true << true << u"cp"_s << toLp0
                          << QString();
    // An empty printer name is replaced by "LPT1", and the change is written back through the
    // reference, as printerAfter shows.
    QTest::newRow("empty name: LPT1")
        << QString() << u"LPT1"_s << true << true << u"cp"_s << toLp0 << QString();
    // A share needs no device file, so lp0 is left uncreated.
    QTest::newRow("share") << u"\\\\kassa\\bong"_s << u"\\\\kassa\\bong"_s << false << true
                           << u"lp"_s
                           << QStringList{u"-h"_s,
                                          u"kassa"_s,
                                          u"-d"_s,
                                          u"bong"_s,
                                          u"-o"_s,
                                          u"raw"_s,
                                          u"DIR/PRINT.TXT"_s}
                           << QString();
    // When the port device is missing, nothing is started and the reason names the device path.
    QTest::newRow("port device missing")
        << u"LPT1"_s << u"LPT1"_s << false << true << QString() << QStringList()
        << u"Skriverporten DIR/dev/lp0 finnes ikke eller kan ikke skrives til."_s;
    // "LPTX" takes the port route but yields no copy command, so nothing is started.
    QTest::newRow("no such port") << u"LPTX"_s << u"LPTX"_s << true << true << QString()
                                  << QStringList()
                                  << u"Finner ingen skriverport eller skriverdeling med dette "
                                     u"navnet."_s;
    // When the launcher refuses to start, the start is still recorded, and the reason names the
    // program.
    QTest::newRow("copy cannot start") << u"lpt1"_s << u"lpt1"_s << true << false << u"cp"_s
                                       << toLp0 << u"Utskriftsprogrammet cp kan ikke startes."_s;
    QTest::newRow("print client cannot start")
        << u"\\\\kassa\\bong"_s << u"\\\\kassa\\bong"_s << true << false << u"lp"_s
        << QStringList{u"-h"_s,
                       u"kassa"_s,
                       u"-d"_s,
                       u"bong"_s,
                       u"-o"_s,
                       u"raw"_s,
                       u"DIR/PRINT.TXT"_s}
        << u"Utskriftsprogrammet lp kan ikke startes."_s;
}

void tst_ReceiptFile::copyToPrinterPort()
{
    QFETCH(QString, printer);
    QFETCH(QString, printerAfter);
    QFETCH(bool, deviceThere);
    QFETCH(bool, launcherStarts);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const QString dir = m_folder->path();
    arguments.replaceInStrings(u"DIR"_s, dir);
    reason.replace(u"DIR"_s, dir);
    // An empty lp0 file is enough to pass the device check; it is closed when this block ends.
    if (deviceThere) {
        QFile device(gAppPath + u"dev/lp0"_s);
        QVERIFY(device.open(QIODevice::WriteOnly));
    }
    // With false, the scripted launcher reports that the program did not start.
    m_seams->launcher->result = launcherStarts;

    PrintFailure failure;
    // The return value is true exactly when no reason is given.
    QCOMPARE(CopyToPrinterPort(gAppPath + u"PRINT.TXT"_s, printer, failure), reason.isEmpty());
    QCOMPARE(failure.reason, reason);
    QCOMPARE(printer, printerAfter);

    // The batch is written whatever becomes of the copy.
    QCOMPARE(readFile(gAppPath + u"printfil.bat"_s),
             QByteArray("echo %1 %2 >printfil.log\r\ncopy %1 %2\r\n\r\n"));
    // There is one start when a program is expected and none otherwise.
    QCOMPARE(m_seams->launcher->starts.size(), program.isEmpty() ? 0 : 1);
    if (program.isEmpty())
        return;
    const RecordingLauncher::Start start = m_seams->launcher->starts.value(0);
    QCOMPARE(start.program, program);
    QCOMPARE(start.arguments, arguments);
    // The working folder is gAppPath with its trailing slash.
    QCOMPARE(start.workingFolder, gAppPath);
    // Waited for, so that its outcome is known.
    QCOMPARE(start.limitMs, kCopyTimeLimitMs);
    // The trace the batch's first line leaves.
    QCOMPARE(readFile(gAppPath + u"printfil.log"_s),
             (gAppPath + u"PRINT.TXT "_s + printerAfter + u" \r\n"_s).toLatin1());
}

void tst_ReceiptFile::copyGoesOnWithoutItsBatchFile()
{
    // The batch is not what copies here: one that cannot be written is logged, and the copy
    // still starts.
    gLogEnabled = true;
    // A folder with the batch's name makes writing the batch file fail.
    QVERIFY(QDir(gAppPath).mkdir(u"printfil.bat"_s));
    QFile device(gAppPath + u"dev/lp0"_s);
    QVERIFY(device.open(QIODevice::WriteOnly));

    QString printer = u"LPT1"_s;
    PrintFailure failure;
    QVERIFY(CopyToPrinterPort(gAppPath + u"PRINT.TXT"_s, printer, failure));
    QCOMPARE(m_seams->launcher->starts.size(), 1);
    const QByteArray logged = (u"Kan ikke skrive "_s + gAppPath + u"printfil.bat\r\n"_s).toUtf8();
    // Checked with endsWith because the log may already hold earlier entries.
    QVERIFY(readFile(gAppPath + u"QNS_C.LOG"_s).endsWith(logged));
}

// Declared so that a QTest column and QFETCH can carry the enum.
Q_DECLARE_METATYPE(ProcessOutcome::Ending)

void tst_ReceiptFile::copyOutcome_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<ProcessOutcome::Ending>("ending");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason"); // empty when the copy went well
    QTest::addColumn<QString>("detail");

    using E = ProcessOutcome::Ending;
    const QString share = u"\\\\kassa\\bong"_s;
    // Exit code 0 counts as success whatever the output says, so the reason and detail stay empty.
    QTest::newRow("lp hands the job over")
        << share << E::Exited << 0 << u"request id is bong-3 (1 file(s))\n"_s << QString()
        << QString();
    // The output's "lp: " prefix and trailing newline are dropped, and the rest follows the fixed
    // sentence. The detail names the program and its exit code.
    QTest::newRow("queue not accepting jobs")
        << share << E::Exited << 1 << u"lp: Destination \"bong\" is not accepting jobs.\n"_s
        << u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: Destination \"bong\" "
           u"is not accepting jobs."_s
        << u"lp avsluttet med kode 1"_s;
    // A prefix naming the program by its path, "/usr/bin/lp: ", is dropped the same way.
    QTest::newRow("started by its path, it names itself so")
        << share << E::Exited << 1 << u"/usr/bin/lp: Error - Scheduler Not Responding.\n"_s
        << u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: Error - Scheduler "
           u"Not Responding."_s
        << u"lp avsluttet med kode 1"_s;
    // The line break and the indentation after it fold into a single space.
    QTest::newRow("several lines of words, on one")
        << share << E::Exited << 1 << u"lp: Error - The printer or class\n  does not exist.\n"_s
        << u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: Error - The printer or "
           u"class does not exist."_s
        << u"lp avsluttet med kode 1"_s;
    // With no output, only the fixed sentence is given, but the detail still carries exit code 2.
    QTest::newRow("fails without a word")
        << share << E::Exited << 2 << QString() << u"Skriveren tok ikke imot utskriften."_s
        << u"lp avsluttet med kode 2"_s;
    // The port copy follows the same rules, and its detail names cp. "DIR" is replaced in both the
    // output and the reason.
    QTest::newRow("the port copy fails")
        << u"LPT1"_s << E::Exited << 1 << u"cp: error writing 'DIR/dev/lp0': No space left\n"_s
        << u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: error writing "
           u"'DIR/dev/lp0': No space left."_s
        << u"cp avsluttet med kode 1"_s;
    // A crash or a timeout gives a reason naming the program, an empty detail, and ignores the
    // exit code.
    QTest::newRow("crashes") << share << E::Crashed << 0 << QString()
                             << u"Utskriftsprogrammet lp stoppet uventet."_s << QString();
    QTest::newRow("takes too long")
        << share << E::TimedOut << 0 << QString()
        << u"Utskriftsprogrammet lp ble ikke ferdig innen 10 sekunder og ble stoppet."_s
        << QString();
    // Gives the same reason as a launcher refusing to start in copyToPrinterPort.
    QTest::newRow("cannot start") << share << E::NotStarted << 0 << QString()
                                  << u"Utskriftsprogrammet lp kan ikke startes."_s << QString();
}

void tst_ReceiptFile::copyOutcome()
{
    QFETCH(QString, printer);
    QFETCH(ProcessOutcome::Ending, ending);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    output.replace(u"DIR"_s, m_folder->path());
    reason.replace(u"DIR"_s, m_folder->path());
    // Created so that the LPT1 row passes the device check and reaches the launcher.
    QFile device(gAppPath + u"dev/lp0"_s);
    QVERIFY(device.open(QIODevice::WriteOnly));
    // The single start returns this ending, exit code and output.
    m_seams->launcher->outcome = {ending, exitCode, output};

    PrintFailure failure;
    QCOMPARE(CopyToPrinterPort(gAppPath + u"PRINT.TXT"_s, printer, failure), reason.isEmpty());
    QCOMPARE(failure.reason, reason);
    QCOMPARE(failure.detail, detail);
    QCOMPARE(m_seams->launcher->starts.size(), 1);
}

void tst_ReceiptFile::realProgramOutcome_data()
{
    QTest::addColumn<QString>("script"); // for sh -c
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<ProcessOutcome::Ending>("ending");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    using E = ProcessOutcome::Ending;
    QTest::newRow("ends well") << u"echo request id is bong-1"_s << 30000 << E::Exited << 0
                               << u"request id is bong-1\n"_s;
    // The words go to standard error and still appear in the output, so both streams are captured.
    QTest::newRow("fails, with its words on standard error")
        << u"echo 'lp: Destination \"bong\" is not accepting jobs.' >&2; exit 1"_s << 30000
        << E::Exited << 1 << u"lp: Destination \"bong\" is not accepting jobs.\n"_s;
    // A program killed by signal 9 ends as Crashed, with exit code 9.
    QTest::newRow("killed") << u"kill -9 $$"_s << 30000 << E::Crashed << 9 << QString();
    // exec makes sleep the process itself, so stopping it at 200 ms ends the sleep directly; the
    // outcome is TimedOut with code 9.
    QTest::newRow("still running when the time is up, and stopped")
        << u"exec sleep 60"_s << 200 << E::TimedOut << 9 << QString();
}

void tst_ReceiptFile::realProgramOutcome()
{
    QFETCH(QString, script);
    QFETCH(int, limitMs);
    QFETCH(ProcessOutcome::Ending, ending);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // With nullptr, the launcher used is the real one.
    setProcessLauncher(nullptr);

    const ProcessOutcome outcome
        = processLauncher().run(u"sh"_s, {u"-c"_s, script}, gAppPath, limitMs);
    QCOMPARE(outcome.ending, ending);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.output, output);
}

void tst_ReceiptFile::realProgramThatIsNotThere()
{
    // A program that cannot be found ends as NotStarted rather than with an exit code.
    setProcessLauncher(nullptr);
    const ProcessOutcome outcome
        = processLauncher().run(u"brx-no-such-program"_s, {}, gAppPath, 30000);
    QCOMPARE(outcome.ending, ProcessOutcome::Ending::NotStarted);
}

QTEST_MAIN(tst_ReceiptFile)
#include "tst_ReceiptFile.moc"
