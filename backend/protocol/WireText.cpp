#include "protocol/WireText.h"

namespace brxserver {

QByteArray undoWireReplacement(QByteArrayView wire)
{
    QByteArray text(wire.size(), Qt::Uninitialized);
    char *out = text.data();
    for (const char b : wire) {
        switch (static_cast<unsigned char>(b)) {
        case '+':
            *out++ = ' ';
            break;
        case 0xB8:
            *out++ = '&';
            break;
        case 0xB6:
            *out++ = '%';
            break;
        default:
            *out++ = b;
        }
    }
    return text;
}

} // namespace brxserver
