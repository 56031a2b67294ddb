#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brxserver {

// The client puts "+" for a blank, "¸" (0xB8) for "&" and "¶" (0xB6) for "%" before it sends a
// request, and percent-encodes nothing. This turns the three back, on the raw bytes of `p`.
QByteArray undoWireReplacement(QByteArrayView wire);

} // namespace brxserver
