/*
 * Turns the server's command line, plus the BRX_DB and BRX_ADMIN environment variables, into one
 * ServerOptions value or a message for the user. parseOptions registers the table from optionList
 * with QCommandLineParser, then reads the options one after another into a ServerOptions that
 * starts from its declared defaults, checking each as it goes. The first bad value ends parsing
 * through fail, which stores the message and returns nothing. The --audit and --backup checks come
 * last because they rely on the companies, the store dialect and the administrator read before
 * them.
 */
#include "startup/Options.h"

#include "store/Companies.h"

#include <QCommandLineParser>
#include <QThread>

namespace brxserver {

namespace {

// An entry with a third string takes a value, named by that string in the help text; an entry with
// two strings is a plain switch such as --demo or --quiet. parseOptions looks options up by these
// same names, so a renamed entry must be renamed there too.
QList<QCommandLineOption> optionList()
{
    return {
        {QStringLiteral("listen"),
         QStringLiteral("Address and port to listen on (default 127.0.0.1:8080; port 0 picks a "
                        "free port, printed on standard output)."),
         QStringLiteral("host:port")},
        {QStringLiteral("data"),
         QStringLiteral("Folder of the SQLite databases, one file <company ID>.db each "
                        "(default ./brx-data)."),
         QStringLiteral("dir")},
        {QStringLiteral("db"),
         QStringLiteral("Use PostgreSQL instead of SQLite: a postgresql:// URL or libpq "
                        "key=value pairs. Each company gets the schema brx_<company ID>. "
                        "Read from the environment variable BRX_DB when not given."),
         QStringLiteral("connection")},
        {QStringLiteral("company"),
         QStringLiteral("Serve this company ID, creating its database when missing "
                        "(repeatable). Companies with a database are served anyway."),
         QStringLiteral("id")},
        {QStringLiteral("admin"),
         QStringLiteral("Create, or set the password of, an administrator in every company "
                        "named with --company. Read from the environment variable BRX_ADMIN "
                        "when not given."),
         QStringLiteral("user:password")},
        {QStringLiteral("demo"),
         QStringLiteral("Serve the demo company 1000 and fill it with demo data when empty.")},
        {QStringLiteral("demo-history-days"),
         QStringLiteral("Days of settled orders before today in new demo data (default 28)."),
         QStringLiteral("days")},
        {QStringLiteral("demo-volume"),
         QStringLiteral("Like --demo, but new demo data is a chain's worth: this many orders over "
                        "two years, with a tenth as many customers and a fiftieth as many "
                        "streets (1000000 gives 100000 customers and 20000 streets)."),
         QStringLiteral("orders")},
        {QStringLiteral("sqlite-synchronous"),
         QStringLiteral("SQLite's synchronous setting: full (default; a saved order survives a "
                        "power cut) or normal (faster; it survives a crash of the server)."),
         QStringLiteral("level")},
        {QStringLiteral("workers"),
         QStringLiteral("Number of worker threads; each serves many connections, one request "
                        "at a time (default: 4, or the number of cores if more)."),
         QStringLiteral("n")},
        {QStringLiteral("backlog"),
         QStringLiteral("Connections the system keeps waiting to be accepted (default 1024); "
                        "the system caps it at net.core.somaxconn. Too small a queue makes a "
                        "burst of clients wait a second or more."),
         QStringLiteral("n")},
        {QStringLiteral("trusted-proxy"),
         QStringLiteral("A load balancer in front of the server, as an address or a network "
                        "(10.0.0.0/8); repeatable. A request it passes on counts as coming from "
                        "the last address of its X-Forwarded-For header line (for the login "
                        "throttle and the audit log)."),
         QStringLiteral("address")},
        {QStringLiteral("request-timeout"),
         QStringLiteral("Milliseconds a client has to send its request (default 10000)."),
         QStringLiteral("ms")},
        {QStringLiteral("fixed-time"),
         QStringLiteral("Run with the clock standing at this time, yyyyMMddhhmmss (for tests)."),
         QStringLiteral("time")},
        {QStringLiteral("quiet"), QStringLiteral("Do not log every request.")},
        {QStringLiteral("backup"),
         QStringLiteral("Copy the SQLite database of the one company named with --company to "
                        "this file, while the server goes on serving it, and end."),
         QStringLiteral("file")},
        {QStringLiteral("audit"),
         QStringLiteral("Print the audit log of the one company named with --company, oldest "
                        "first, one row per line (time, user, address, action, detail, "
                        "separated by tabs), and end.")},
        {QStringLiteral("tls-cert"),
         QStringLiteral("Serve over TLS with this certificate: a PEM file with the server's "
                        "certificate first, then any intermediate certificates. Needs "
                        "--tls-key."),
         QStringLiteral("file")},
        {QStringLiteral("tls-key"),
         QStringLiteral("The PEM private key of --tls-cert, without a pass phrase."),
         QStringLiteral("file")},
        {QStringLiteral("session-idle"),
         QStringLiteral("Minutes a login may go unused before it ends and the client must log "
                        "in again (default 720, 12 hours)."),
         QStringLiteral("minutes")},
    };
}

// The parsed number is stored even when it is refused, so "0" or "-3" overwrites the target before
// false comes back; every caller then abandons the whole options object, so the overwritten value
// is not used.
bool positiveNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value > 0;
}

// Lets each check in parseOptions end parsing in a single return statement.
std::optional<ServerOptions> fail(QString *error, const QString &text)
{
    *error = text;
    return std::nullopt;
}

// The option's value, else the environment variable's, so that a service can keep a password
// out of its command line (which every user of the machine can read). Empty when neither.
QString optionOrEnvironment(const QCommandLineParser &parser,
                            const QString &option,
                            const char *variable,
                            QString *source)
{
    *source = u"--" + option;
    // source already names the option and is replaced by the variable's name only on fallback, so
    // an error message names whichever of the two supplied the text.
    if (parser.isSet(option))
        return parser.value(option);
    *source = QString::fromLatin1(variable);
    return qEnvironmentVariable(variable);
}

} // namespace

// Splits at the last colon, so an unbracketed IPv6 address still works: "::1:8080" gives host
// "::1" and port 8080, and "[::1]:8080" gives the same once the brackets are stripped. Port 0 is
// accepted, and an empty host or "*" means any address.
bool parseListen(const QString &text, QHostAddress *address, quint16 *port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return false;
    QString host = text.left(colon);
    bool ok = false;
    // toUInt fails on an empty port, as in "host:", and the bound refuses values such as 70000
    // that fit a uint but not a quint16.
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (!ok || number > 65535)
        return false;
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host == u"localhost")
        *address = QHostAddress(QHostAddress::LocalHost);
    else if (host == u"*" || host.isEmpty())
        *address = QHostAddress(QHostAddress::Any);
    else if (!address->setAddress(host))
        return false;
    *port = quint16(number);
    return true;
}

// On help, helpAsked is set and error carries the help text rather than a fault, so the caller can
// tell the two apart.
std::optional<ServerOptions>
parseOptions(const QStringList &arguments, QString *error, bool *helpAsked)
{
    *helpAsked = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("brx-server: the reference application server of BRX."));
    parser.addHelpOption();
    parser.addOptions(optionList());
    if (!parser.parse(arguments))
        return fail(error, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        *helpAsked = true;
        return fail(error, parser.helpText());
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(error, u"unexpected argument: " + parser.positionalArguments().front());

    ServerOptions o;
    // The default grows with the machine: 2 cores give 4 workers, 16 cores give 16; --workers
    // below replaces it.
    o.workers = qMax(4, QThread::idealThreadCount());
    if (parser.isSet(QStringLiteral("listen"))
        && !parseListen(parser.value(QStringLiteral("listen")), &o.address, &o.port))
        return fail(error, QStringLiteral("--listen wants host:port"));
    // Without --data the folder is the relative path brx-data, so where it lands depends on the
    // directory the server starts in.
    o.store.dataDir = parser.isSet(QStringLiteral("data")) ? parser.value(QStringLiteral("data"))
                                                           : QStringLiteral("brx-data");
    QString dbSource;
    const QString db = optionOrEnvironment(parser, QStringLiteral("db"), "BRX_DB", &dbSource);
    // An explicit --db is passed to parsePgConnection even when empty, rather than quietly keeping
    // SQLite; an empty or unset BRX_DB on its own leaves SQLite in place.
    if (!db.isEmpty() || parser.isSet(QStringLiteral("db"))) {
        QString why;
        const auto pg = parsePgConnection(db, &why);
        if (!pg)
            return fail(error, dbSource + u": " + why);
        o.store.dialect = Dialect::PostgreSQL;
        o.store.pg = *pg;
    }
    // Repeats of one ID are kept here; prepareCompanies later folds them into a set.
    o.companies = parser.values(QStringLiteral("company"));
    for (const QString &id : std::as_const(o.companies)) {
        if (!isCompanyId(id))
            return fail(error, u"--company: a company ID is 1 to 12 digits, not " + id);
    }
    QString adminSource;
    const QString admin
        = optionOrEnvironment(parser, QStringLiteral("admin"), "BRX_ADMIN", &adminSource);
    if (!admin.isEmpty() || parser.isSet(QStringLiteral("admin"))) {
        // The split is at the first colon, so the password may hold colons: " boss :a:b" gives
        // user BOSS and password "a:b". Without a colon, indexOf gives -1, left(-1) and mid(0)
        // both return the whole text, and the colon <= 0 test refuses it; a leading colon means an
        // empty user and is refused too.
        const qsizetype colon = admin.indexOf(u':');
        o.adminUser = admin.left(colon).trimmed().toUpper();
        o.adminPassword = admin.mid(colon + 1);
        if (colon <= 0 || o.adminPassword.isEmpty())
            return fail(error, adminSource + u" wants user:password");
        // The administrator is only made in companies named with --company, so without one it
        // would go nowhere.
        if (o.companies.isEmpty())
            return fail(error, adminSource + u" needs --company");
    }
    o.demo = parser.isSet(QStringLiteral("demo"));
    if (parser.isSet(QStringLiteral("demo-history-days"))) {
        bool ok = false;
        o.demoHistoryDays = parser.value(QStringLiteral("demo-history-days")).toInt(&ok);
        if (!ok || o.demoHistoryDays < 0 || o.demoHistoryDays > 366)
            return fail(error, QStringLiteral("--demo-history-days wants 0 to 366"));
    }
    if (parser.isSet(QStringLiteral("demo-volume"))) {
        bool ok = false;
        // A volume also turns --demo on, so the demo company is served without a separate --demo.
        o.demoVolume = parser.value(QStringLiteral("demo-volume")).toLongLong(&ok);
        if (!ok || o.demoVolume < 1 || o.demoVolume > 100000000)
            return fail(error, QStringLiteral("--demo-volume wants 1 to 100000000 orders"));
        o.demo = true;
    }
    if (parser.isSet(QStringLiteral("sqlite-synchronous"))) {
        const QString level = parser.value(QStringLiteral("sqlite-synchronous")).toLower();
        if (level != u"full" && level != u"normal")
            return fail(error, QStringLiteral("--sqlite-synchronous wants full or normal"));
        // The level is lowered before comparing, so FULL and Normal are accepted.
        o.store.sqliteSyncFull = level == u"full";
    }
    if (parser.isSet(QStringLiteral("workers"))
        && !positiveNumber(parser.value(QStringLiteral("workers")), &o.workers))
        return fail(error, QStringLiteral("--workers wants a positive number"));
    // positiveNumber fills backlog first and the upper bound is checked after, so 0 and 70000 end
    // in the same message.
    if (parser.isSet(QStringLiteral("backlog"))
        && (!positiveNumber(parser.value(QStringLiteral("backlog")), &o.backlog)
            || o.backlog > 65535))
        return fail(error, QStringLiteral("--backlog wants 1 to 65535"));
    for (const QString &proxy : parser.values(QStringLiteral("trusted-proxy"))) {
        const QHostAddress single(proxy);
        const std::pair<QHostAddress, int> subnet
            = single.isNull()
                  ? QHostAddress::parseSubnet(proxy)
                  : std::pair{single, single.protocol() == QHostAddress::IPv4Protocol ? 32 : 128};
        if (subnet.first.isNull())
            return fail(error, u"--trusted-proxy wants an address or a network: " + proxy);
        o.trustedProxies.append(subnet);
    }
    if (parser.isSet(QStringLiteral("request-timeout"))
        && !positiveNumber(parser.value(QStringLiteral("request-timeout")), &o.requestTimeoutMs))
        return fail(error, QStringLiteral("--request-timeout wants milliseconds"));
    // The whole text must match the fourteen-digit pattern; a wrong length or an impossible month
    // or hour leaves the time invalid.
    if (parser.isSet(QStringLiteral("fixed-time"))) {
        o.fixedTime = QDateTime::fromString(parser.value(QStringLiteral("fixed-time")),
                                            QStringLiteral("yyyyMMddhhmmss"));
        if (!o.fixedTime.isValid())
            return fail(error, QStringLiteral("--fixed-time wants yyyyMMddhhmmss"));
    }
    o.quiet = parser.isSet(QStringLiteral("quiet"));
    // value() gives empty text for an option that is not set, so both empty means no TLS and only
    // a lone certificate or lone key is refused.
    o.tlsCert = parser.value(QStringLiteral("tls-cert"));
    o.tlsKey = parser.value(QStringLiteral("tls-key"));
    if (o.tlsCert.isEmpty() != o.tlsKey.isEmpty())
        return fail(error, QStringLiteral("--tls-cert and --tls-key go together"));
    if (parser.isSet(QStringLiteral("session-idle"))
        && !positiveNumber(parser.value(QStringLiteral("session-idle")), &o.sessionIdleMinutes))
        return fail(error, QStringLiteral("--session-idle wants minutes"));
    if (parser.isSet(QStringLiteral("audit"))) {
        o.printAudit = true;
        if (o.companies.size() != 1)
            return fail(error, QStringLiteral("--audit needs one --company"));
        // Reading the log must not change the company.
        if (!o.adminUser.isEmpty())
            return fail(error, u"--audit does not take " + adminSource);
    }
    if (parser.isSet(QStringLiteral("backup"))) {
        o.backupFile = parser.value(QStringLiteral("backup"));
        if (o.backupFile.isEmpty())
            return fail(error, QStringLiteral("--backup wants a file"));
        if (o.companies.size() != 1)
            return fail(error, QStringLiteral("--backup needs one --company"));
        // The suggested schema name is brx_ followed by the one company ID, the naming the --db
        // help gives each company's schema.
        if (o.store.dialect == Dialect::PostgreSQL)
            return fail(error,
                        u"--backup copies SQLite databases; back up a company kept in PostgreSQL "
                        u"with pg_dump: pg_dump --format=custom --schema=brx_"
                            + o.companies.front() + u" --file=FILE DATABASE");
        // A backup must not change what it copies.
        if (!o.adminUser.isEmpty())
            return fail(error, u"--backup does not take " + adminSource);
    }
    return o;
}

} // namespace brxserver
