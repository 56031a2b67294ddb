#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <map>

// Small pieces of the wire that the server tests build requests from and read answers with.

// A text in Windows-1252 bytes, for the letters æ, ø and å in literal requests and answers.
inline QByteArray w(const char16_t *text)
{
    return QString::fromUtf16(text).toLatin1();
}

// A whole answer that carries only a value.
inline QByteArray value(const QByteArray &v)
{
    return "<1><3>" + v + "</3></1>!+!+!+";
}

// The <2> rows of an answer, in order.
inline QByteArrayList rowsOf(const QByteArray &body)
{
    QByteArrayList found;
    for (qsizetype at = body.indexOf("<2>"); at >= 0; at = body.indexOf("<2>", at)) {
        const qsizetype end = body.indexOf("</2>", at);
        found << body.mid(at + 3, end - at - 3);
        at = end;
    }
    return found;
}

// The parameter element; none for an empty parameter text, as the client sends it.
inline QByteArray parameter(const QByteArray &text)
{
    return text.isEmpty() ? QByteArray() : "<e>" + text + "</e>";
}

// A record text to save: `count` values, each followed by "¹"; the values not given are empty.
// Positions count as in the table, so the first value is field 1.
inline QByteArray recordText(int count, const std::map<int, QByteArray> &values)
{
    QByteArray text;
    for (int i = 1; i < count; ++i) {
        const auto it = values.find(i);
        text += (it == values.end() ? QByteArray() : it->second) + '\xB9';
    }
    return text;
}
