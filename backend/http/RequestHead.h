#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brxserver {

// The one path the client asks for.
inline constexpr QByteArrayView RequestPath{"/brx001.php"};

// Where the head of a request (request line and header lines) ends: the index just past the
// empty line, or -1 while it has not arrived. A bare line feed counts as a line end, as many
// servers allow. Searching starts at `from` so that a growing buffer is not searched again.
qsizetype findHeadEnd(QByteArrayView buffer, qsizetype from = 0);

struct RequestHead
{
    enum Status { Ok, BadRequest, MethodNotAllowed, NotFound, MissingP };
    Status status = BadRequest;
    QByteArray p; // the raw value of the query key p, still with the wire replacement
    // The last address of the last "X-Forwarded-For" line, as sent: a balancer adds the address
    // it was connected from at the end. Only a balancer the server was told to trust is asked.
    QByteArray forwardedFor;
};

// Reads "GET /brx001.php?p=... HTTP/1.1" and checks the header lines' shape. The value of p is
// taken as it is: the client never percent-encodes, and a "%" on the wire is just a byte.
RequestHead parseRequestHead(QByteArrayView head);

} // namespace brxserver
