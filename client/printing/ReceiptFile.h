#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Line printers (a local port such as LPT1, or a printer share \\host\printer) get a receipt as a
// file that a small batch file copies to them.

// Why a receipt did not reach its printer: one sentence for the operator, and the system's own
// words for the log when there are any.
struct PrintFailure
{
    QString reason;
    QString detail;
};

// The operator's sentence for a job the printer or the print system would not take, with the
// system's own words for why when it gave any.
QString PrinterRefusal(const QString &systemWords);

// In the program folder.
inline constexpr auto kReceiptFile = "PRINT.TXT";
inline constexpr auto kCopyBatchFile = "printfil.bat";
inline constexpr auto kCopyTraceFile = "printfil.log";

// The receipt file's bytes: byte 15 (condensed print on the receipt printers) with no line end,
// then every line followed by CR LF. The six Norwegian letters become their code-page-865 bytes,
// everything else is Windows-1252 (a character it cannot hold becomes "?"); a form feed stays.
QByteArray ReceiptFileBytes(const QStringList &lines);

// Replaces the file with the receipt in one step, so that a copy still reading the previous
// receipt keeps reading that one. A file that cannot be written fills failure and gives false.
bool WriteReceiptFile(const QStringList &lines, const QString &path, PrintFailure &failure);

// The copy batch, run with the receipt file and the printer name: it leaves the two in
// "printfil.log" as a trace of the last copy and copies the file to the printer.
QString CopyBatchText();

// The line-printer route: a name beginning with "LPT" in any letter case, or with two
// backslashes. Every other name is a system printer.
bool TakesPortRoute(const QString &printer);

// What the batch's copy amounts to on this machine: the program to start and its arguments, and
// for a port the device file that must be there to take it.
struct PortCopy
{
    QString program;
    QStringList arguments;
    QString device;
};
// On Linux, "LPTn" (n from 1, an optional ":" after it) goes to the parallel-port device
// lp(n-1) in the device folder with cp; "\\host\queue" goes to the print client:
// lp -h host -d queue -o raw file (raw: the file already holds the printer's own bytes). Any
// other name names no printer here. On Windows the batch itself runs.
std::optional<PortCopy> PortCopyCommand(const QString &file, const QString &printer);

// Where the parallel-port devices are ("/dev"); tests give a folder of their own.
void setPortDeviceFolder(const QString &folder);
QString portDeviceFolder();

// How long the copy may take: lp hands the file to the print server in a few hundred
// milliseconds, and only a server that does not answer takes longer.
inline constexpr int kCopyTimeLimitMs = 10000;

// Writes the copy batch (one that cannot be written is logged; the copy here does not need it),
// turns an empty printer name into "LPT1", and copies file to the printer, waiting for the copy
// to end (at most kCopyTimeLimitMs) so that a refusal is not lost. A name that is no printer here,
// a missing port device, a copy that cannot start, one that fails (the print server refuses the
// job: the queue does not accept jobs, there is no such queue, the server is down), crashes or
// takes too long fill failure and give false.
bool CopyToPrinterPort(const QString &file, QString &printer, PrintFailure &failure);
