#pragma once

#include <QByteArray>
#include <QString>

// Local files and the wire carry Windows-1252 bytes; inside the program all text is Unicode.
// These two functions are the only place where the one becomes the other.

// A character that Windows-1252 cannot hold becomes "?". The five byte values that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) travel as U+0081... so that they survive a
// round trip, which the printer-letter conversion relies on.
QByteArray toCp1252(const QString &text);
QString fromCp1252(const QByteArray &bytes);
