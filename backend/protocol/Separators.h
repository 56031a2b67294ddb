#pragma once

#include <QChar>
#include <QLatin1StringView>

namespace brxserver {

// Joins the fields of rows, values, parameters and record texts.
inline constexpr QChar FieldSeparator{0x00B9};
// A record value made of this one character asks for the empty text or 0 to be stored.
inline constexpr QChar EmptyMarker{0x00B3};
// Follows every answer body; the client reads until it sees it.
inline constexpr QLatin1StringView EndMarker{"!+!+!+"};

} // namespace brxserver
