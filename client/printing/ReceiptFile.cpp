/*
 * Turns receipt lines into the bytes a line printer takes, writes them to a file, and copies that
 * file to a port or a share by starting an external program and waiting for it. CopyToPrinterPort
 * drives the route: it writes the batch and maps the printer name to a PortCopy with
 * PortCopyCommand. It then checks the port's device, runs the copy, and lets copyEndedWell turn
 * how the process ended into a PrintFailure. The device folder is process-wide state that
 * setPortDeviceFolder replaces.
 */
#include "ReceiptFile.h"

#include "common/Processes.h"
#include "core/CodePage.h"
#include "core/TextConversions.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString &deviceFolder()
{
    static QString folder = u"/dev"_s;
    return folder;
}

// What the copy program said, on one line, without its own name in front ("lp: ...", or
// "/usr/bin/lp: ..." as it names itself when started by its path).
QString systemWordsOf(const QString &program, const QString &output)
{
    // For example, program "/usr/bin/lp" with output "lp: no such queue" gives "no such queue":
    // only file names are compared, so either form of the program's name is stripped. A colon at
    // position 0, or text before the colon naming another program, leaves the words whole.
    QString words = output.simplified();
    const qsizetype colon = words.indexOf(u": "_s);
    if (colon > 0 && QFileInfo(words.left(colon)).fileName() == QFileInfo(program).fileName())
        words.remove(0, colon + 2);
    return words;
}

// Fills failure from how the copy ended; true when it ended well.
bool copyEndedWell(const QString &program, const ProcessOutcome &outcome, PrintFailure &failure)
{
    switch (outcome.ending) {
    case ProcessOutcome::Ending::Exited:
        if (outcome.exitCode == 0)
            return true;
        failure.reason = PrinterRefusal(systemWordsOf(program, outcome.output));
        // The exit code goes to detail for the log, and reason carries the program's own words.
        failure.detail = program + u" avsluttet med kode "_s + QString::number(outcome.exitCode);
        return false;
    case ProcessOutcome::Ending::NotStarted:
        failure.reason = u"Utskriftsprogrammet "_s + program + u" kan ikke startes."_s;
        return false;
    case ProcessOutcome::Ending::Crashed:
        failure.reason = u"Utskriftsprogrammet "_s + program + u" stoppet uventet."_s;
        return false;
    case ProcessOutcome::Ending::TimedOut:
        failure.reason = u"Utskriftsprogrammet "_s + program + u" ble ikke ferdig innen "_s
                         + QString::number(kCopyTimeLimitMs / 1000)
                         + u" sekunder og ble stoppet."_s;
        return false;
    }
    // Reached only for an ending value outside the four handled above.
    return false;
}

} // namespace

QString PrinterRefusal(const QString &systemWords)
{
    QString reason = u"Skriveren tok ikke imot utskriften."_s;
    if (systemWords.isEmpty())
        return reason;
    reason += u" Utskriftssystemet svarte: "_s + systemWords;
    // A full stop is added unless the system's words already end a sentence, so "queue stopped"
    // ends as "svarte: queue stopped.".
    if (!reason.endsWith(u'.') && !reason.endsWith(u'!') && !reason.endsWith(u'?'))
        reason += u'.';
    return reason;
}

QByteArray ReceiptFileBytes(const QStringList &lines)
{
    QByteArray bytes(1, '\x0f');
    for (const QString &line : lines)
        bytes += toCp1252(ToPrinterLetters(line)) + "\r\n";
    return bytes;
}

bool WriteReceiptFile(const QStringList &lines, const QString &path, PrintFailure &failure)
{
    QSaveFile file(path);
    // The old file is replaced only when commit succeeds; a failed open and a failed commit both
    // fall through to the same failure, with QSaveFile's error text as the detail.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(ReceiptFileBytes(lines));
        if (file.commit())
            return true;
    }
    failure.reason = u"Filen "_s + path + u" kan ikke skrives."_s;
    failure.detail = file.errorString();
    return false;
}

QString CopyBatchText()
{
    return u"echo %1 %2 >printfil.log\r\ncopy %1 %2\r\n\r\n"_s;
}

bool TakesPortRoute(const QString &printer)
{
    return printer.left(3).toUpper() == u"LPT" || printer.startsWith(u"\\\\");
}

std::optional<PortCopy> PortCopyCommand(const QString &file, const QString &printer)
{
#ifdef Q_OS_WIN
    return PortCopy{u"cmd.exe"_s, {u"/c"_s, LocalFile(kCopyBatchFile), file, printer}, {}};
#else
    static const QRegularExpression port(u"^LPT([1-9][0-9]{0,2}):?$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = port.match(printer); m.hasMatch()) {
        const QString device
            = deviceFolder() + u"/lp"_s + QString::number(m.captured(1).toInt() - 1);
        return PortCopy{u"cp"_s, {file, device}, device};
    }
    if (printer.startsWith(u"\\\\")) {
        const QStringList parts = printer.sliced(2).split(u'\\');
        // Exactly one backslash must follow the host: "\\host\queue" passes, while "\\host" and
        // "\\host\a\b" do not.
        if (parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty())
            return PortCopy{
                u"lp"_s, {u"-h"_s, parts[0], u"-d"_s, parts[1], u"-o"_s, u"raw"_s, file}, {}};
    }
    return std::nullopt;
#endif
}

void setPortDeviceFolder(const QString &folder)
{
    deviceFolder() = folder;
}

QString portDeviceFolder()
{
    return deviceFolder();
}

bool CopyToPrinterPort(const QString &file, QString &printer, PrintFailure &failure)
{
    const QString batch = LocalFile(kCopyBatchFile);
    if (!WriteTextFile(batch, CopyBatchText()))
        WriteLog(u"Kan ikke skrive "_s + batch);
    if (printer.isEmpty())
        printer = u"LPT1"_s;

    const std::optional<PortCopy> copy = PortCopyCommand(file, printer);
    if (!copy) {
        failure.reason = u"Finner ingen skriverport eller skriverdeling med dette navnet."_s;
        return false;
    }
    // Only a port has a device file; a share leaves the device empty and skips this check.
    if (!copy->device.isEmpty() && !QFileInfo(copy->device).isWritable()) {
        failure.reason
            = u"Skriverporten "_s + copy->device + u" finnes ikke eller kan ikke skrives til."_s;
        return false;
    }
#ifndef Q_OS_WIN
    // The batch's own trace, as its echo line would leave it.
    WriteTextFile(LocalFile(kCopyTraceFile), file + u' ' + printer + u" \r\n"_s);
#endif
    // Waited for, so that a job the print server refuses is told instead of lost.
    const ProcessOutcome outcome
        = processLauncher().run(copy->program, copy->arguments, gAppPath, kCopyTimeLimitMs);
    return copyEndedWell(copy->program, outcome, failure);
}
