// Cutting whatever a server or the network may send: any bytes, any order of tags, any split into
// pieces. Nothing may crash, and the cut must keep its own promises.
#include "core/AnswerBuffers.h"
#include "core/ReceiveBuffer.h"
#include "server/AnswerCutting.h"

#include "core/CodePage.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool containsErrorPage(const QByteArray &bytes)
{
    return bytes.toUpper().contains("ERROR</TITLE>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the piece size, the rest is the answer.
    const qsizetype pieceSize = 1 + data[0] % 64;
    const QByteArray answer(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Arriving in pieces: the marker is seen exactly where it first ends, whatever the split.
    ReceiveBuffer buffer;
    ReceiveBuffer::Seen seen = ReceiveBuffer::Seen::Nothing;
    qsizetype fed = 0;
    while (fed < answer.size() && seen == ReceiveBuffer::Seen::Nothing) {
        const QByteArray piece = answer.sliced(fed, std::min(pieceSize, answer.size() - fed));
        fed += piece.size();
        seen = buffer.append(piece);
    }
    const qsizetype marker = answer.indexOf("!+!+!+");
    if (seen == ReceiveBuffer::Seen::EndMarker) {
        check(marker >= 0);
        check(buffer.bytes() == answer.first(marker + 6));
    } else if (seen == ReceiveBuffer::Seen::ErrorPage) {
        check(containsErrorPage(answer.first(fed)));
    } else {
        check(marker < 0 && !containsErrorPage(answer));
    }

    // Cutting: counts stay within their limits and pairs stay pairs.
    AnswerBuffers buffers;
    qsizetype lines = 0;
    const AnswerOrders orders
        = CutAnswerText(fromCp1252(answer), buffers, [&lines](const QString &) { ++lines; });
    check(buffers.rows.size() <= kMaxAnswerItems);
    check(buffers.pairNames.size() <= kMaxAnswerItems);
    check(buffers.pairNames.size() == buffers.pairValues.size());
    for (const QString &name : buffers.pairNames)
        check(!name.contains(kFieldSeparator));
    if (!orders.hasBody)
        check(buffers.rows.isEmpty() && buffers.valueText.isEmpty() && lines == 0
              && orders.message.isEmpty() && orders.actionCode == 0);
    for (const QString &row : buffers.rows)
        check(!row.contains(u'\r') && !row.contains(u'\n') && !row.contains(u"</2>"));
    return 0;
}
