/*
 * Converts between Unicode and Windows-1252 through one table for the bytes 0x80..0x9F, while all
 * other bytes keep their own code. The table's entries all differ, and toByte searches the same
 * table that fromCp1252 indexes, so each byte survives a trip to text and back.
 */
#include "CodePage.h"

#include <array>

namespace {

// Unicode of the bytes 0x80..0x9F; the undefined ones map to themselves.
constexpr std::array<char16_t, 32> kHigh
    = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // A character that is not in the table becomes "?", and so does a lone surrogate.
    for (int i = 0; i < int(kHigh.size()); ++i) {
        if (kHigh[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    // Each UTF-16 unit yields at most one byte, so the buffer is sized up front and then cut to
    // what was written.
    out.resize(text.size());
    char *d = out.data();
    const QChar *s = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = s[i].unicode();
        // A surrogate pair is one character outside the code page: one "?", not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && s[i + 1].isLowSurrogate()) {
            *d++ = '?';
            ++i;
            continue;
        }
        *d++ = toByte(c);
    }
    out.resize(d - out.data());
    return out;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *d++ = (u >= 0x80 && u < 0xA0) ? QChar(kHigh[u - 0x80]) : QChar(u);
    }
    return out;
}
