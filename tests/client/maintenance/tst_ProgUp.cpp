/*
 * Tests the program update: the batch and FTP script lines are checked one by one, then ProgUp
 * runs against a temporary folder set as gAppPath. RegisterFixture's seams record instead of
 * acting: the launcher records process starts, the message seam takes messages and answers
 * questions, and endings collects exit codes. init forces the Windows platform and an installation
 * host, and cleanup clears the platform override, the starter and the window registry so no test
 * sees another's state. The cases cover first and repeated updates, each fault that stops an
 * update, the other platform, the manual starts, the frmProgUpdate window's keys and an update the
 * server asks for.
 */
#include "../registers/RegisterFixture.h"

#include "app/frmLogin.h"
#include "app/frmMainMenu.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/ProgUp.h"
#include "server/GenericCalls.h"
#include "server/UpdateStart.h"
#include "state/WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The program update: the batch file and the FTP script line by line, the files as bytes in the
// program folder, the batch file started there and the program ended; what stops it (no program
// file, a file that cannot be written, a batch file that does not start); the manual start from
// the menu and the login window with its question and frmProgUpdate; the automatic start by
// the server's action code; and what a machine without the batch file tells the user.
class tst_ProgUp : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void batchLines();
    void scriptLines();
    void windowsUpdate_data();
    void windowsUpdate();
    void windowsUpdateStops_data();
    void windowsUpdateStops();
    void otherPlatform_data();
    void otherPlatform();
    void manualStart_data();
    void manualStart();
    void updateWindow_data();
    void updateWindow();
    void serverDemandsUpdate_data();
    void serverDemandsUpdate();

private:
    // The trailing slash lets names be appended directly: "%PBRX.EXE" in the messages becomes
    // "<folder>/BRX.EXE".
    QString folder() const { return m_folder->path() + u'/'; }
    QByteArray fileBytes(const char *name) const;
    bool writeFile(const char *name, const QByteArray &bytes) const;

    std::unique_ptr<RegisterFixture> m_fx;
    // A fresh folder for each test; resetting it in cleanup removes it together with every file
    // written there.
    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

const QString kMessage
    = u"Programmoppdatering\r\n\r\nDette kan ta litt tid (inntill 5 minutter)\r\n"
      u"Programmet blir automatisk startet på nytt etter oppdatering"_s;
const QString kQuestion = u"Det er vanligvis ikke nødvendig å oppdatere programmet manuelt\r\n\r\n"
                          u"Vil du fortsette ?"_s;
const QString kManualElsewhere = u"Programmet oppdateres med systemets pakkebehandler (for "
                                 u"eksempel apt). Oppdatering herfra er ikke mulig på denne "
                                 u"maskinen."_s;
const QString kTooOld = u"Denne versjonen av BRX er for gammel og må oppdateres med systemets "
                        u"pakkebehandler (for eksempel apt). Programmet avsluttes."_s;
// The script lines joined with CR LF after each one. windowsUpdate compares against these bytes,
// and a doubled copy stands as an earlier script that must be replaced.
const QByteArray kScriptBytes = "brx\r\nplommesaft\r\nbin\r\nget brxftp.exe\r\nbye\r\n";

// The batch file for the program folder and host, as bytes: Windows-1252, CR LF after each
// line.
QByteArray batchBytes(const QString &folder, const QString &host)
{
    // toLatin1 gives the Windows-1252 byte for ø because both encodings use 0xF8 for it. So these
    // bytes can be compared with the file as written.
    QByteArray bytes;
    for (const QString &line : UpdateBatchLines(folder, host))
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

void tst_ProgUp::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // ProgUp writes its files into gAppPath, so every file lands in the temporary folder.
    gAppPath = folder();
    // The installation's host: frmProgUpdate shows it in txtUpdateIP, and a server-demanded update
    // uses it.
    gFtpHost = u"update.brx.no"_s;
    // Forces the batch-file path whatever system runs the tests; otherPlatform and
    // serverDemandsUpdate switch it to Other.
    setUpdatePlatform(UpdatePlatform::Windows);
}

void tst_ProgUp::cleanup()
{
    setUpdatePlatform(std::nullopt);
    setProgramUpdateStarter({});
    m_fx.reset();
    m_folder.reset();
    unregisterAllWindows();
}

QByteArray tst_ProgUp::fileBytes(const char *name) const
{
    QFile file(folder() + QString::fromLatin1(name));
    // "(missing)" lets a comparison tell an absent file from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

bool tst_ProgUp::writeFile(const char *name, const QByteArray &bytes) const
{
    QFile file(folder() + QString::fromLatin1(name));
    // Returns true only if the file opened and every byte was written. It fails when a folder of
    // the same name already exists.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void tst_ProgUp::batchLines()
{
    // The folder ends in a backslash, so names join directly, as in "C:\BRX\brx552.tmp".
    const QString p = u"C:\\BRX\\"_s;
    QCOMPARE(UpdateBatchLines(p, u"ftp.brx.no"_s),
             (QStringList{
                 u"if exist BRXFTP.EXE del BRXFTP.EXE"_s,
                 u"cls"_s,
                 u"ftp -s:C:\\BRX\\brx552.tmp ftp.brx.no"_s,
                 u"if not exist BRXFTP.EXE goto err_comm"_s,
                 u"BRXFTP.EXE t"_s,
                 u"if errorlevel 1 goto err_zip"_s,
                 u"del C:\\BRX\\BRX.000"_s,
                 u"copy C:\\BRX\\BRX.EXE C:\\BRX\\BRX.000"_s,
                 u"BRXFTP.EXE -y"_s,
                 u"goto end"_s,
                 u""_s,
                 u":err_comm"_s,
                 u"echo off"_s,
                 u"cls"_s,
                 u"echo :"_s,
                 u"echo :  Feil under overføring !    Oppdatering avbrutt."_s,
                 u"echo :"_s,
                 u"echo :  Trykk ENTER"_s,
                 u"pause >nul"_s,
                 u"goto end"_s,
                 u""_s,
                 u":err_zip"_s,
                 u"echo off"_s,
                 u"cls"_s,
                 u"echo :"_s,
                 u"echo :  Feil i filen BRXFTP.EXE !    Oppdatering avbrutt."_s,
                 u"echo :"_s,
                 u"echo :  Trykk ENTER"_s,
                 u"pause >nul"_s,
                 u"goto end"_s,
                 u""_s,
                 u":end"_s,
                 u"del C:\\BRX\\brx552.tmp"_s,
                 u"del BRXFTP.EXE"_s,
                 u"start BRX.EXE"_s,
             }));
}

void tst_ProgUp::scriptLines()
{
    QCOMPARE(UpdateScriptLines(),
             (QStringList{u"brx"_s, u"plommesaft"_s, u"bin"_s, u"get brxftp.exe"_s, u"bye"_s}));
}

void tst_ProgUp::windowsUpdate_data()
{
    QTest::addColumn<bool>("earlierFiles");
    QTest::newRow("first update") << false;
    // A second update replaces the files of the first instead of adding to them.
    QTest::newRow("files of an earlier update") << true;
}

void tst_ProgUp::windowsUpdate()
{
    QFETCH(bool, earlierFiles);
    // ProgUp needs the program file present; without it the update stops, as the "no program" case
    // shows.
    QVERIFY(writeFile("BRX.EXE", "MZ"));
    if (earlierFiles) {
        // A batch file naming another host with an extra line, and a doubled script. The exact
        // comparisons below show both files are rewritten, not added to.
        QVERIFY(writeFile("brx552.bat", batchBytes(folder(), u"old.host.no"_s) + "more\r\n"));
        QVERIFY(writeFile("brx552.tmp", kScriptBytes + kScriptBytes));
    }
    m_fx->seams.messages->expect(kMessage);
    ProgUp(u"ftp.brx.no"_s, UpdateStart::Manual);

    const QByteArray batch = fileBytes("brx552.bat");
    QCOMPARE(batch, batchBytes(folder(), u"ftp.brx.no"_s));
    // UpdateBatchLines gives 35 lines, three of them empty. CR LF follows each line, the last
    // included, so there are 35 pairs.
    QCOMPARE(batch.count("\r\n"), 35);
    // "ø" of the transfer error line as the one byte of Windows-1252.
    QVERIFY(batch.contains("echo :  Feil under overf\xF8ring !    Oppdatering avbrutt.\r\n"));
    // The FTP line takes the script's full path from the program folder and the host passed to
    // ProgUp.
    QVERIFY(batch.contains(("ftp -s:" + folder() + "brx552.tmp ftp.brx.no\r\n").toLatin1()));
    QCOMPARE(fileBytes("brx552.tmp"), kScriptBytes);
    // One start only: cmd.exe /c runs the batch file with the program folder as its working
    // folder. The program then ends with code 0 so the batch file can replace it.
    QCOMPARE(m_fx->seams.launcher->starts.size(), 1);
    const RecordingLauncher::Start start = m_fx->seams.launcher->starts[0];
    QCOMPARE(start.program, u"cmd.exe"_s);
    QCOMPARE(start.arguments, (QStringList{u"/c"_s, folder() + u"brx552.bat"_s}));
    QCOMPARE(start.workingFolder, folder());
    QCOMPARE(m_fx->seams.endings, QList<int>{0});
}

void tst_ProgUp::windowsUpdateStops_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages"); // "%P" stands for the program folder
    QTest::addColumn<bool>("started");
    QTest::newRow("no program file")
        << u"no program"_s << QStringList{u"Finner ikke filen: %PBRX.EXE"_s} << false;
    QTest::newRow("batch file cannot be written")
        << u"batch"_s << QStringList{u"Kan ikke skrive filen: %Pbrx552.bat"_s} << false;
    QTest::newRow("script cannot be written")
        << u"script"_s << QStringList{u"Kan ikke skrive filen: %Pbrx552.tmp"_s} << false;
    QTest::newRow("batch file does not start")
        << u"start"_s << QStringList{kMessage, u"Kan ikke starte filen: %Pbrx552.bat"_s} << true;
}

// What stops the update is told, and the program goes on: ending it without the batch file at
// work would leave the user with neither update nor program.
void tst_ProgUp::windowsUpdateStops()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(bool, started);
    if (fault != u"no program")
        QVERIFY(writeFile("BRX.EXE", "MZ"));
    // A folder in the file's place cannot be written as a file.
    if (fault == u"batch")
        QVERIFY(QDir(folder()).mkdir(u"brx552.bat"_s));
    if (fault == u"script")
        QVERIFY(QDir(folder()).mkdir(u"brx552.tmp"_s));
    // The launcher fails only in the "start" case. There both files are written and the update
    // message shown before the start error.
    m_fx->seams.launcher->result = fault != u"start";
    // Even an automatic start leaves the program running when the update cannot go on; endings
    // stays empty in every case here.
    ProgUp(u"ftp.brx.no"_s, UpdateStart::Automatic);

    QCOMPARE(m_fx->seams.messages->take(), messages.replaceInStrings(u"%P"_s, folder()));
    QCOMPARE(m_fx->seams.launcher->starts.size(), started ? 1 : 0);
    QCOMPARE(m_fx->seams.endings, QList<int>());
    // With no program file the update stops before writing anything, so the folder stays empty.
    if (fault == u"no program")
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList());
}

void tst_ProgUp::otherPlatform_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("endings");
    QTest::newRow("manual: back to the menu")
        << int(UpdateStart::Manual) << kManualElsewhere << QList<int>{};
    QTest::newRow("demanded by the server: the program ends")
        << int(UpdateStart::Automatic) << kTooOld << QList<int>{0};
}

// Without the batch file nothing is written or started, whatever the program folder holds.
void tst_ProgUp::otherPlatform()
{
    QFETCH(int, start);
    QFETCH(QString, message);
    QFETCH(QList<int>, endings);
    QVERIFY(writeFile("BRX.EXE", "MZ"));
    setUpdatePlatform(UpdatePlatform::Other);
    // The data column holds an int, so it is cast back to UpdateStart.
    ProgUp(u"ftp.brx.no"_s, UpdateStart(start));
    QCOMPARE(m_fx->seams.messages->take(), QStringList{message});
    QCOMPARE(m_fx->seams.endings, endings);
    QCOMPARE(m_fx->seams.launcher->starts.size(), 0);
    // Only the program file written above remains; no batch or script file is left.
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{u"BRX.EXE"_s});
}

void tst_ProgUp::manualStart_data()
{
    QTest::addColumn<QString>("from"); // a menu entry, or the login window's version label
    QTest::addColumn<bool>("yes");
    QTest::newRow("menu, yes") << u"mnuProgUpdate"_s << true;
    QTest::newRow("menu, no") << u"mnuProgUpdate"_s << false;
    QTest::newRow("version label, yes") << u"lblVersion"_s << true;
    QTest::newRow("version label, no") << u"lblVersion"_s << false;
}

// The question has No as its default; only Yes opens the update window.
void tst_ProgUp::manualStart()
{
    QFETCH(QString, from);
    QFETCH(bool, yes);
    // Registers the maintenance windows, so the menu, the version label and openWindow can reach
    // frmProgUpdate.
    RegisterMaintenanceWindows();
    // Only on Yes does frmProgUpdate open; the handler rejects it at once so the modal window
    // never waits on the test.
    if (yes)
        m_fx->seams.modal->on(u"frmProgUpdate"_s, [](QDialog &d) { d.reject(); });
    // The answer given to the Yes/No question, taken in order by the message seam.
    m_fx->seams.messages->answers << yes;
    if (from == u"lblVersion") {
        frmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QTest::mouseDClick(child<QLabel>(login, "lblVersion"), Qt::LeftButton);
    } else {
        frmMainMenu menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        child<QAction>(menu, "mnuProgUpdate")->trigger();
        menu.hide();
    }
    QCOMPARE(m_fx->seams.messages->take(), QStringList{kQuestion});
    // One question was asked, and it had No as its default.
    QCOMPARE(m_fx->seams.messages->noWasDefault, QList<bool>{true});
    QCOMPARE(m_fx->opened(), yes ? QStringList{u"frmProgUpdate"_s} : QStringList());
}

void tst_ProgUp::updateWindow_data()
{
    QTest::addColumn<QString>("typed"); // typed over the host; "-" leaves it
    QTest::addColumn<int>("key");       // 0: a click on the button
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("host"); // in the batch file; empty when nothing is written
    QTest::newRow("installation's host, OK")
        << u"-"_s << 0 << QByteArray("cmdOK") << u"update.brx.no"_s;
    QTest::newRow("host with blanks around it, OK")
        << u"  10.0.0.5  "_s << 0 << QByteArray("cmdOK") << u"10.0.0.5"_s;
    QTest::newRow("F12") << u"ftp.other.no"_s << int(Qt::Key_F12) << QByteArray()
                         << u"ftp.other.no"_s;
    QTest::newRow("Avbryt") << u"ftp.other.no"_s << 0 << QByteArray("cmdCancel") << QString();
    QTest::newRow("Esc") << u"-"_s << int(Qt::Key_Escape) << QByteArray() << QString();
}

void tst_ProgUp::updateWindow()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QByteArray, button);
    QFETCH(QString, host);
    RegisterMaintenanceWindows();
    QVERIFY(writeFile("BRX.EXE", "MZ"));
    m_fx->seams.messages->answers << true;
    // Runs when frmProgUpdate opens modally: it checks the title, the prefilled host and its
    // focus, then types over the selected host and leaves by a key or a button.
    m_fx->seams.modal->on(u"frmProgUpdate"_s, [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), u"Programoppdatering"_s);
        QVERIFY(activate(d));
        auto *box = child<QLineEdit>(d, "txtUpdateIP");
        QCOMPARE(box->text(), u"update.brx.no"_s);
        QVERIFY(box->hasFocus());
        if (typed != u"-") {
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            QVERIFY(press(d, button.constData()));
        // Each key or button in the data closes the window before ProgUp goes on or returns.
        QVERIFY(!d.isVisible());
    });
    // Opens through the window registry: the question, answered Yes, comes first, then
    // frmProgUpdate.
    QVERIFY(openWindow(u"ProgUp"_s));

    QStringList messages{kQuestion};
    if (!host.isEmpty())
        messages << kMessage;
    QCOMPARE(m_fx->seams.messages->take(), messages);
    if (host.isEmpty()) {
        QCOMPARE(fileBytes("brx552.bat"), "(missing)");
        QCOMPARE(m_fx->seams.endings, QList<int>());
        return;
    }
    QCOMPARE(UpdateBatchLines(folder(), host).value(2),
             u"ftp -s:"_s + folder() + u"brx552.tmp "_s + host);
    QCOMPARE(fileBytes("brx552.bat"), batchBytes(folder(), host));
    QCOMPARE(m_fx->seams.endings, QList<int>{0});
}

void tst_ProgUp::serverDemandsUpdate_data()
{
    QTest::addColumn<bool>("windows");
    QTest::newRow("Windows: the batch file from the installation's host") << true;
    QTest::newRow("elsewhere: the program ends") << false;
}

// An answer with the update action runs the update with the installation's update host, after
// the answer's message.
void tst_ProgUp::serverDemandsUpdate()
{
    QFETCH(bool, windows);
    RegisterMaintenanceWindows();
    QVERIFY(writeFile("BRX.EXE", "MZ"));
    if (!windows)
        setUpdatePlatform(UpdatePlatform::Other);
    // A message in <4> with a value in <6>. The test expects that message shown first and then the
    // update, run with gFtpHost.
    m_fx->answer("<4>Ny versjon</4><6>2</6>");
    // The exchange still counts as answered, though the update follows it.
    QCOMPARE(GetValue(u"GETSYSSTR"_s, u"COMPNAME"_s), Exchange::Answered);
    QCOMPARE(m_fx->seams.messages->take(),
             (QStringList{u"Ny versjon"_s, windows ? kMessage : kTooOld}));
    QCOMPARE(m_fx->seams.endings, QList<int>{0});
    // Windows writes the batch file for the installation's host; the other platform writes nothing
    // and only ends the program.
    QCOMPARE(fileBytes("brx552.bat"),
             windows ? batchBytes(folder(), u"update.brx.no"_s) : QByteArray("(missing)"));
}

QTEST_MAIN(tst_ProgUp)
#include "tst_ProgUp.moc"
