#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace brxserver {

// A whole HTTP/1.1 response; the connection is always closed after it.
QByteArray httpResponse(int status, QByteArrayView body);

// The body the client reads: the answer in Windows-1252, then the end marker.
QByteArray answerBytes(const QString &answerBody);

// An answer that is only a message, for requests refused before they reach a command.
QByteArray messageBytes(const QString &message);

} // namespace brxserver
