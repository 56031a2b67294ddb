// Reading a recovery file: whatever a crash, a full disk or a hand in an editor left in it.
// Nothing may crash, and what is read as usable must come back the same when written again.
#include "core/OrderRecovery.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString company = QStringLiteral("3018");
    const QString user = QStringLiteral("KARI");
    const OrderRecoveryRead read = ParseOrderRecovery(bytes, company, user);
    if (!read.usable())
        return 0;
    check(read.value.CompanyID == company && read.value.UserID == user);
    check(read.savedAt.isValid());
    const OrderRecoveryRead again
        = ParseOrderRecovery(OrderRecoveryBytes(read.value, read.savedAt), company, user);
    check(again.usable() && again.value == read.value && again.savedAt == read.savedAt);
    return 0;
}
