#pragma once

#include <QByteArray>

// The bytes of one answer as they arrive. The end marker and the web server's error page are
// looked for in each new piece together with the tail of what came before, so that a marker
// split over two pieces is still seen.
class ReceiveBuffer
{
public:
    enum class Seen {
        Nothing,   // keep reading
        EndMarker, // "!+!+!+" arrived: the answer is complete
        ErrorPage, // "ERROR</TITLE>" in any letter case arrived: the web server failed
    };

    Seen append(const QByteArray &piece);
    // The answer so far; once the end marker is seen, everything up to and including it
    // (whatever came after it in the same piece is not read).
    const QByteArray &bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

private:
    QByteArray m_bytes;
};
