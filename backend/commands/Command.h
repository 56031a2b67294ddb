#pragma once

#include "store/Catalog.h"

#include <QLatin1StringView>
#include <QString>

#include <initializer_list>

namespace brxserver {

class Answer;
class Database;
struct Request;

// The logged-in user a request runs for.
struct Session
{
    qint64 userKey = 0;
    QString userId;
    int level = OrderTaker;
    QString loginRef;
};

struct CommandContext
{
    const Request &request;
    const Session &session;
    Database &db;
    Answer &answer;
};

using CommandHandler = void (*)(CommandContext &);

// The request kinds a command may come with, one bit per kind.
constexpr quint16 kinds(std::initializer_list<int> list)
{
    quint16 bits = 0;
    for (const int kind : list)
        bits |= quint16(1u << kind);
    return bits;
}

// One entry of the command table. Record fetch and save (kinds 6 and 7) carry no command word
// and are entered with an empty name.
struct Command
{
    QLatin1StringView name;
    quint16 kinds;
    int level; // the lowest access level that may run it
    CommandHandler run;

    bool accepts(int kind) const { return kind > 0 && kind < 16 && (kinds & (1u << kind)) != 0; }
};

} // namespace brxserver
