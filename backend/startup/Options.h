#pragma once

#include "store/StoreConfig.h"

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace brxserver {

struct ServerOptions
{
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8080;
    StoreConfig store;
    QStringList companies; // served, and created when missing
    QString adminUser;     // with adminPassword: an administrator in each named company
    QString adminPassword;
    bool demo = false;
    int demoHistoryDays = 28; // evenings of orders before today in new demo data
    qint64 demoVolume = 0;    // not 0: new demo data is a chain's worth with this many orders
    int workers = 4;          // see --workers
    int backlog = 1024;       // connections waiting to be accepted, see --backlog
    int requestTimeoutMs = 10000;
    QList<std::pair<QHostAddress, int>> trustedProxies; // see --trusted-proxy
    QDateTime fixedTime;                                // invalid: the real clock
    bool quiet = false;                                 // no line per request
    QString backupFile;      // not empty: copy the one company named with --company there and end
    bool printAudit = false; // print the audit log of the one company named and end
    QString tlsCert;         // both set: serve over TLS with this PEM certificate chain and key
    QString tlsKey;
    int sessionIdleMinutes = 12 * 60; // a login unused this long has ended
};

// Reads the command line; on a mistake, or when help was asked for, returns nothing and sets
// message to what to tell the user. The secrets a service keeps out of its command line come
// from the environment when their options are not given: BRX_DB for --db, BRX_ADMIN for
// --admin.
std::optional<ServerOptions>
parseOptions(const QStringList &arguments, QString *message, bool *helpAsked);

// "host:port", "[v6 address]:port"; "localhost" and "*" are understood.
bool parseListen(const QString &text, QHostAddress *address, quint16 *port);

} // namespace brxserver
