#include "ReceiveBuffer.h"

#include <QByteArrayView>

namespace {

constexpr QByteArrayView kEndMarker("!+!+!+");
constexpr QByteArrayView kErrorPage("ERROR</TITLE>");

// Where to start looking for a pattern in a buffer of which the first `before` bytes were
// searched already: far enough back to catch the pattern across the old end.
qsizetype searchFrom(qsizetype before, QByteArrayView pattern)
{
    return std::max<qsizetype>(0, before - (pattern.size() - 1));
}

} // namespace

ReceiveBuffer::Seen ReceiveBuffer::append(const QByteArray &piece)
{
    const qsizetype before = m_bytes.size();
    m_bytes += piece;

    const qsizetype marker = m_bytes.indexOf(kEndMarker, searchFrom(before, kEndMarker));
    if (marker >= 0) {
        m_bytes.truncate(marker + kEndMarker.size());
        return Seen::EndMarker;
    }
    const qsizetype from = searchFrom(before, kErrorPage);
    if (QByteArrayView(m_bytes).sliced(from).toByteArray().toUpper().contains(kErrorPage))
        return Seen::ErrorPage;
    return Seen::Nothing;
}
