#pragma once

#include <QString>

// The parameter element of a request must not carry "'" or "\": "'" becomes "´", "\" becomes "/".
QString ToParamText(const QString &text);

// Texts that must reach the server with their backslashes (printer paths) travel with "£".
QString ReplaceBackslash(const QString &text);
QString RestoreBackslash(const QString &text);

// Replaces the six Norwegian letters by the characters whose Windows-1252 bytes are the letters'
// code-page-865 bytes, so that a file written as Windows-1252 prints right on a line printer.
QString ToPrinterLetters(const QString &text);
