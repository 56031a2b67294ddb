/*
 * Finds and checks the head of an HTTP request. findHeadEnd locates the blank line in a growing
 * buffer. parseRequestHead splits the head into lines and checks every header line, keeping the
 * last X-Forwarded-For entry. It then checks the request line's shape, method, path and query in
 * that order, so the first failing check decides the status. Only a GET of RequestPath whose query
 * has a p item is Ok.
 */
#include "http/RequestHead.h"

#include <QList>

#include <optional>

namespace brxserver {

namespace {

QByteArrayView withoutCr(QByteArrayView line)
{
    // This strips both CRLF and bare LF line ends the same way.
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool isTokenChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
           || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Control characters never come from the client's text boxes; a tab may.
bool hasControlCharacters(QByteArrayView text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7F)
            return true;
    }
    return false;
}

// "Name: value"; continuation lines (starting with a blank) are long obsolete.
bool isHeaderLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    // A positive colon index rules out lines with no name or no colon. A line starting with a
    // blank fails because its name is no token: " x: y" has the name " x".
    return colon > 0 && isToken(line.first(colon)) && !hasControlCharacters(line);
}

// The value of the first query item named p; an item "p" without "=" has an empty value.
bool findP(QByteArrayView query, QByteArray *p)
{
    while (true) {
        const qsizetype amp = query.indexOf('&');
        const QByteArrayView item = amp < 0 ? query : query.first(amp);
        if (item == "p" || item.startsWith("p=")) {
            *p = item.sliced(qMin<qsizetype>(2, item.size())).toByteArray();
            return true;
        }
        if (amp < 0)
            return false;
        query = query.sliced(amp + 1);
    }
}

// The last entry of an "X-Forwarded-For" line; other header lines give nothing.
std::optional<QByteArray> forwardedAddress(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    // This is only reached with lines that passed isHeaderLine, so colon is positive.
    if (QByteArrayView(line.first(colon)).compare("X-Forwarded-For", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArrayView value = line.sliced(colon + 1);
    return value.sliced(value.lastIndexOf(',') + 1).trimmed().toByteArray();
}

RequestHead status(RequestHead::Status s)
{
    RequestHead head;
    head.status = s;
    return head;
}

} // namespace

qsizetype findHeadEnd(QByteArrayView buffer, qsizetype from)
{
    // Each line feed found is tested for a second one right after it, bare or with a CR between.
    // In "...\r\n\r\n" the first \n matches the CR-LF case, and the result is the index just past
    // the last \n.
    for (qsizetype i = buffer.indexOf('\n', qMax<qsizetype>(0, from)); i >= 0;
         i = buffer.indexOf('\n', i + 1)) {
        if (i + 1 < buffer.size() && buffer[i + 1] == '\n')
            return i + 2;
        if (i + 2 < buffer.size() && buffer[i + 1] == '\r' && buffer[i + 2] == '\n')
            return i + 3;
    }
    return -1;
}

RequestHead parseRequestHead(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    for (qsizetype start = 0; start < head.size();) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        lines.append(withoutCr(head.sliced(start, end - start)));
        start = end + 1;
    }
    // Dropping the trailing empty lines removes the blank line that ended the head.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return status(RequestHead::BadRequest);
    QByteArray forwardedFor;
    // Header lines are checked before the request line, so a malformed header gives BadRequest
    // even when the method or path is also wrong. A later X-Forwarded-For line overrides an
    // earlier one.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!isHeaderLine(lines[i]))
            return status(RequestHead::BadRequest);
        if (const std::optional<QByteArray> address = forwardedAddress(lines[i]))
            forwardedFor = *address;
    }

    // The client turns every blank of the request into "+", so the line has exactly two blanks.
    const QByteArrayView line = lines.front();
    if (line.count(' ') != 2 || hasControlCharacters(line))
        return status(RequestHead::BadRequest);
    const qsizetype first = line.indexOf(' ');
    const qsizetype last = line.lastIndexOf(' ');
    const QByteArrayView method = line.first(first);
    const QByteArrayView target = line.sliced(first + 1, last - first - 1);
    const QByteArrayView version = line.sliced(last + 1);
    if (!isToken(method) || (version != "HTTP/1.1" && version != "HTTP/1.0") || target.isEmpty())
        return status(RequestHead::BadRequest);
    if (method != "GET")
        return status(RequestHead::MethodNotAllowed);
    const qsizetype question = target.indexOf('?');
    const QByteArrayView path = question < 0 ? target : target.first(question);
    if (path != RequestPath)
        return status(RequestHead::NotFound);
    RequestHead result;
    // A target without "?" or a query without a p item is MissingP; "?x=1&p=" is Ok with an empty
    // p.
    if (question < 0 || !findP(target.sliced(question + 1), &result.p))
        return status(RequestHead::MissingP);
    result.status = RequestHead::Ok;
    result.forwardedFor = forwardedFor;
    return result;
}

} // namespace brxserver
