#pragma once

#include <QByteArray>
#include <QString>

// The client type and version every request carries.
inline constexpr auto kClientType = "C";
inline constexpr auto kClientVersion = "1.07A";

// The tagged request text: <a><c>kind</c>[<d>command</d>][<e>parameters</e>]
// [<g>table</g><h>key</h><i>record</i>]<k>..</k><l>..</l><m>..</m><o>C</o><p>1.07A</p><q>..</q>
// <r>..</r></a>, with the login state in k, l, m, q and r. The parameters get "'" -> "´" and
// "\" -> "/"; the record text goes as it is.
QString BuildRequestText(int kind,
                         const QString &command,
                         const QString &parameters,
                         const QString &table,
                         double key,
                         const QString &record);

// What goes on the wire in place of the request text: blank -> "+", "&" -> "¸", "%" -> "¶";
// nothing else changes and nothing is percent-encoded.
QString WireText(const QString &request);

// The whole HTTP text of one exchange, as Windows-1252 bytes: the GET line with the wire text,
// the Host line with the host as configured, the connection line and the empty line.
QByteArray HttpRequestBytes(const QString &request, const QString &host);
