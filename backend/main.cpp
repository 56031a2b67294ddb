// brx-server: the reference application server of BRX. Reads the options, prepares the company
// databases, and serves the client's requests until it gets SIGINT or SIGTERM.
#include "commands/AuditLog.h"
#include "commands/LoginGuard.h"
#include "commands/ServerClock.h"
#include "commands/Sessions.h"
#include "http/HttpServer.h"
#include "http/ProtocolHandler.h"
#include "startup/Backup.h"
#include "startup/Options.h"
#include "startup/Preparation.h"
#include "startup/SignalQuit.h"
#include "startup/TlsSetup.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>

using namespace brxserver;

namespace {

QString hostPort(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? u'[' + address.toString() + u']'
                             : address.toString();
    return host + u':' + QString::number(port);
}

int backup(const ServerOptions &options)
{
    const QString &company = options.companies.front();
    const QString error = backupCompany(options.store, company, options.backupFile);
    if (!error.isEmpty()) {
        qCritical().noquote() << "backup of company" << company << "failed:" << error;
        return 1;
    }
    QTextStream(stdout) << "company " << company << " copied to " << options.backupFile << Qt::endl;
    return 0;
}

// Prints the audit log of the company, as it is: a company that does not exist yet is not made.
int printAudit(const ServerOptions &options)
{
    const QString &company = options.companies.front();
    if (options.store.dialect == Dialect::SQLite
        && !QFileInfo::exists(QDir(options.store.dataDir).filePath(company + u".db"))) {
        qCritical().noquote() << "company" << company << "has no database in"
                              << options.store.dataDir;
        return 1;
    }
    QString error;
    const std::unique_ptr<Database> db = Database::open(options.store, company, &error);
    if (!db) {
        qCritical().noquote() << "company" << company << ":" << error;
        return 1;
    }
    try {
        QTextStream out(stdout);
        Rows rows = auditRows(*db, QString(), QString());
        while (rows.next()) {
            QStringList fields;
            for (int column = 0; column < 5; ++column)
                fields << rows.value(column).toString().replace(u'\t', u' ').replace(u'\n', u' ');
            out << fields.join(u'\t') << '\n';
        }
    } catch (const DbError &e) {
        qCritical().noquote() << "company" << company << ": no audit log to read:" << e.what();
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("brx-server"));
    qSetMessagePattern(
        QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-warning}warning: %{endif}"
                       "%{if-critical}error: %{endif}%{message}"));

    QString message;
    bool helpAsked = false;
    const std::optional<ServerOptions> options
        = parseOptions(app.arguments(), &message, &helpAsked);
    if (!options) {
        std::fputs(qPrintable(message + u'\n'), helpAsked ? stdout : stderr);
        return helpAsked ? 0 : 2;
    }
    if (!options->backupFile.isEmpty())
        return backup(*options);
    if (options->printAudit)
        return printAudit(*options);
    // Before the databases are touched, so that a signal arriving at any time ends the server
    // the clean way.
    quitOnSignals(app);
    if (options->quiet)
        QLoggingCategory::setFilterRules(QStringLiteral("brx.request.info=false"));
    ServerClock::setFixed(options->fixedTime);
    setLoginIdleLimit(qint64(options->sessionIdleMinutes) * 60);
    std::optional<QSslConfiguration> tls;
    if (!options->tlsCert.isEmpty()) {
        tls = loadServerTls(options->tlsCert, options->tlsKey, &message);
        if (!tls) {
            qCritical().noquote() << message;
            return 1;
        }
    }

    const std::optional<QSet<QString>> companies = prepareCompanies(*options, &message);
    if (!companies) {
        qCritical().noquote() << message;
        return 1;
    }

    HttpLimits limits;
    limits.requestTimeoutMs = options->requestTimeoutMs;
    limits.listenBacklog = options->backlog;
    limits.trustedProxies = options->trustedProxies;
    const StoreConfig store = options->store;
    // Shared by the workers; it outlives them.
    LoginGuard logins;
    HttpServer server(
        [store, served = *companies, &logins] {
            return std::make_unique<ProtocolHandler>(store, served, logins);
        },
        limits,
        options->workers);
    if (tls)
        server.setTls(*tls);
    if (!server.listen(options->address, options->port)) {
        qCritical().noquote() << "cannot listen on" << hostPort(options->address, options->port)
                              << ":" << server.errorString();
        return 1;
    }
    // Tests and scripts read the port from this line when they asked for port 0.
    QTextStream(stdout) << "listening on " << hostPort(server.address(), server.port())
                        << (tls ? " (TLS)" : "") << Qt::endl;
    // A service manager stops the server with SIGTERM: what clients have sent is answered first.
    stopGracefullyOnSignal([&server, &app] {
        server.finish([&app] { app.quit(); });
        // Printed once nothing new is accepted; tests wait for it.
        QTextStream(stdout) << "stopping: finishing the requests in flight" << Qt::endl;
    });
    const int code = app.exec();
    server.stop();
    qInfo().noquote() << "stopped";
    return code;
}
