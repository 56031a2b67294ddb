#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace brxserver {

// One request as the client sends it, after wire replacement and code page are undone. The
// elements d, e and g/h/i are optional; the rest are always there.
struct Request
{
    QString kindText;      // c
    QString command;       // d
    QString parameters;    // e
    bool hasTable = false; // g, h and i travel together
    QString table;         // g
    QString keyText;       // h
    QString record;        // i
    QString companyId;     // k
    QString userId;        // l
    QString password;      // m
    QString clientType;    // o
    QString clientVersion; // p
    QString loginRef;      // q
    QString userNoText;    // r

    int kind() const; // 0 when c is not a small whole number
};

// Reads the tagged text "<a><c>..</c>...<r>..</r></a>" by position: the elements must come in
// their fixed order, and a value ends at the first closing tag of its element that is followed
// by an element that may come next. So a value may hold "<" and even tags of other elements.
std::optional<Request> parseRequest(QStringView text);

} // namespace brxserver
