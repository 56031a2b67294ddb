/*
 * Builds the bytes the server sends back: a whole HTTP/1.1 response around a body, and bodies that
 * are answers in Windows-1252 followed by the end marker. messageBytes wraps a lone message in an
 * Answer, so refused requests reach the client in the same format as real ones.
 */
#include "http/HttpResponse.h"

#include "protocol/Answer.h"
#include "protocol/CodePage.h"
#include "protocol/Separators.h"

namespace brxserver {

namespace {

QByteArrayView reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    // Any status not listed still gets a valid status line, with the generic phrase.
    default:
        return "Error";
    }
}

} // namespace

QByteArray httpResponse(int status, QByteArrayView body)
{
    // Content-Length is the body's byte count as given, already encoded, so a 12-byte body sends
    // "Content-Length: 12".
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status)
                          + "\r\nContent-Type: text/plain; charset=windows-1252"
                            "\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    // HTTP requires a 405 response to name the methods allowed.
    if (status == 405)
        response += "Allow: GET\r\n";
    response += "\r\n";
    response += body;
    return response;
}

QByteArray answerBytes(const QString &answerBody)
{
    return encodeCp1252(answerBody) + QByteArrayView(EndMarker.data(), EndMarker.size());
}

QByteArray messageBytes(const QString &message)
{
    Answer answer;
    answer.setMessage(message);
    return answerBytes(answer.body());
}

} // namespace brxserver
