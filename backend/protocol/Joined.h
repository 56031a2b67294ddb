#pragma once

#include <QString>
#include <QStringList>

namespace brxserver {

// The non-empty parts, trimmed, joined by a blank: an address from its street, house number and
// entrance, a driver from number and name, a time from date and clock. A part left empty leaves
// no double blank behind.
QString joined(const QStringList &parts);

} // namespace brxserver
