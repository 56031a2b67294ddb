#pragma once

#include <QString>
#include <QStringList>

// Rewrites "QNS_C.001" / "QNS_C.002" for the IDs that changed since start-up; a file that
// cannot be written is skipped without a word.
void SaveLoginIDs();

// Appends a dashed line and a dated line with the text to "QNS_C.LOG" (when logging is on);
// an unwritable log drops the entry. The log is readable and writable by its owner only.
void WriteLog(const QString &text);

// Writes the lines for a line printer: byte 15 first, then each line with the Norwegian letters
// in printer letters and CR LF. Tries ten times one second apart; then shows the error and ends
// the program, returning false.
bool WriteLinesFile(const QStringList &lines, const QString &path);

// The postal place of a postal code from "POST.DAT" (24-byte records, record N for code N). The
// code is the text's leading number rounded to a whole number ("0150 OSLO" is 150); empty when
// that is below 1 or above 32767, and beyond the file's end.
QString LookupPostPlace(const QString &code);

// Writes text as Windows-1252 bytes, replacing the file; false when it cannot be written.
bool WriteTextFile(const QString &path, const QString &text);
