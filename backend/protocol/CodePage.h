#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace brxserver {

// The wire carries Windows-1252 bytes. Every byte has a character: the five byte values the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control characters of
// the same number, so decoding and encoding again gives back the same bytes.
QString decodeCp1252(QByteArrayView bytes);

// A character the code page cannot hold is sent as "?".
QByteArray encodeCp1252(QStringView text);

} // namespace brxserver
