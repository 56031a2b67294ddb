/*
 * Carries out the program update. On Windows it writes a batch file and an FTP script into
 * gAppPath, starts the batch file through cmd.exe and ends the program. Elsewhere it shows a
 * message, and ends the program only when the update was demanded. The platform comes from the
 * build unless setUpdatePlatform stored an override, which the two-argument ProgUp reads on every
 * call. The batch and script lines come from public functions, so they can be checked without
 * running anything.
 */
#include "ProgUp.h"

#include "frmProgUpdate.h"

#include "common/Ending.h"
#include "common/Files.h"
#include "common/Messages.h"
#include "common/Processes.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"

using namespace Qt::StringLiterals;

namespace {

// A function-local static, so the override lasts for the whole run; empty means the build's
// platform is used.
std::optional<UpdatePlatform> &platformOverride()
{
    static std::optional<UpdatePlatform> platform;
    return platform;
}

// Fixed at compile time: Windows builds give Windows, every other build gives Other.
UpdatePlatform buildPlatform()
{
#ifdef Q_OS_WIN
    return UpdatePlatform::Windows;
#else
    return UpdatePlatform::Other;
#endif
}

// Each line ends with CR LF; an earlier file is replaced, never appended to.
bool writeLines(const QString &path, const QStringList &lines)
{
    // A failed write shows the path and returns false, which stops updateByBatchFile before
    // anything is started.
    if (WriteTextFile(path, lines.join(u"\r\n"_s) + u"\r\n"_s))
        return true;
    ShowError(u"Kan ikke skrive filen: "_s + path);
    return false;
}

void updateByBatchFile(const QString &host)
{
    // gAppPath is joined without a separator, so it must already end with one, as UpdateBatchLines
    // expects of its folder.
    const QString program = gAppPath + u"BRX.EXE"_s;
    if (!FileExists(program)) {
        ShowError(u"Finner ikke filen: "_s + program);
        return;
    }
    const QString batch = gAppPath + u"brx552.bat"_s;
    // The batch file is written before the script it names. If either write fails, nothing is
    // started and the program keeps running.
    if (!writeLines(batch, UpdateBatchLines(gAppPath, host))
        || !writeLines(gAppPath + u"brx552.tmp"_s, UpdateScriptLines()))
        return;
    ShowMessage(u"Programmoppdatering\r\n\r\nDette kan ta litt tid (inntill 5 minutter)\r\n"
                u"Programmet blir automatisk startet på nytt etter oppdatering"_s);
    // The batch file names the package and the program without a folder: it runs in the
    // program folder. Ending without it would leave the user with no program and no update.
    if (!processLauncher().start(u"cmd.exe"_s, {u"/c"_s, batch}, gAppPath)) {
        ShowError(u"Kan ikke starte filen: "_s + batch);
        return;
    }
    // Reached only once cmd.exe has started, so the program ends while the batch file fetches and
    // unpacks the update.
    EndProgram();
}

} // namespace

// The steps stop at the first failure. A missing package after the transfer jumps to err_comm, and
// errorlevel 1 or more from the package's t run jumps to err_zip. Every path, success or failure,
// falls into :end, which removes the script and the package and starts BRX.EXE again. The empty
// strings become blank lines between the sections.
QStringList UpdateBatchLines(const QString &programFolder, const QString &host)
{
    const QString script = programFolder + u"brx552.tmp"_s;
    return {
        u"if exist BRXFTP.EXE del BRXFTP.EXE"_s,
        u"cls"_s,
        u"ftp -s:"_s + script + u' ' + host,
        u"if not exist BRXFTP.EXE goto err_comm"_s,
        u"BRXFTP.EXE t"_s,
        u"if errorlevel 1 goto err_zip"_s,
        u"del "_s + programFolder + u"BRX.000"_s,
        u"copy "_s + programFolder + u"BRX.EXE "_s + programFolder + u"BRX.000"_s,
        u"BRXFTP.EXE -y"_s,
        u"goto end"_s,
        QString(),
        u":err_comm"_s,
        u"echo off"_s,
        u"cls"_s,
        u"echo :"_s,
        u"echo :  Feil under overføring !    Oppdatering avbrutt."_s,
        u"echo :"_s,
        u"echo :  Trykk ENTER"_s,
        u"pause >nul"_s,
        u"goto end"_s,
        QString(),
        u":err_zip"_s,
        u"echo off"_s,
        u"cls"_s,
        u"echo :"_s,
        u"echo :  Feil i filen BRXFTP.EXE !    Oppdatering avbrutt."_s,
        u"echo :"_s,
        u"echo :  Trykk ENTER"_s,
        u"pause >nul"_s,
        u"goto end"_s,
        QString(),
        u":end"_s,
        u"del "_s + script,
        u"del BRXFTP.EXE"_s,
        u"start BRX.EXE"_s,
    };
}

// Read line by line by ftp -s:. bin sets binary transfer before get fetches the package, and bye
// closes the session.
QStringList UpdateScriptLines()
{
    return {u"brx"_s, u"plommesaft"_s, u"bin"_s, u"get brxftp.exe"_s, u"bye"_s};
}

void ProgUp(const QString &host, UpdateStart start, UpdatePlatform platform)
{
    // Windows takes the batch file whether the start was manual or automatic.
    if (platform == UpdatePlatform::Windows) {
        updateByBatchFile(host);
        return;
    }
    if (start == UpdateStart::Manual) {
        ShowMessage(u"Programmet oppdateres med systemets pakkebehandler (for eksempel apt). "
                    u"Oppdatering herfra er ikke mulig på denne maskinen."_s);
        return;
    }
    // The server no longer serves this version: the program ends as the update would end it.
    ShowMessage(u"Denne versjonen av BRX er for gammel og må oppdateres med systemets "
                u"pakkebehandler (for eksempel apt). Programmet avsluttes."_s);
    EndProgram();
}

void ProgUp(const QString &host, UpdateStart start)
{
    // An override stored by setUpdatePlatform wins over the build's platform.
    ProgUp(host, start, platformOverride().value_or(buildPlatform()));
}

void setUpdatePlatform(std::optional<UpdatePlatform> platform)
{
    platformOverride() = platform;
}

void StartManualUpdate()
{
    // frmProgUpdate opens only on Yes; otherwise nothing happens.
    if (AskYesNo(u"Det er vanligvis ikke nødvendig å oppdatere programmet manuelt\r\n\r\n"
                 u"Vil du fortsette ?"_s,
                 2))
        openModally<frmProgUpdate>();
}
