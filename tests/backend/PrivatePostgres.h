#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own: made with initdb in a temporary folder and started with
// pg_ctl on a free port of 127.0.0.1 (as the postgres user when the test runs as root), stopped
// when this goes away. Each brx-server of a test gets a new database of its own on it, so that
// the same requests can be asked of SQLite and of PostgreSQL.
class PrivatePostgres
{
public:
    PrivatePostgres() = default;
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres &) = delete;
    PrivatePostgres &operator=(const PrivatePostgres &) = delete;

    // Whether PostgreSQL's server programs are installed at all; a test skips when they are not.
    static bool installed();
    // Starts the server; false, with error() telling why, when it would not start.
    bool start();
    void stop();
    const QString &error() const { return m_error; }

    // Makes a new, empty database and returns brx-server's "--db" arguments for it; empty when
    // the server is not running or the database could not be made.
    QStringList newDatabase();

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    bool m_started = false;
    int m_databases = 0;
    QString m_error;
};

// A test built a second time with BRX_ON_POSTGRES runs its servers on PostgreSQL.
#ifdef BRX_ON_POSTGRES
constexpr bool OnPostgres = true;
#else
constexpr bool OnPostgres = false;
#endif

// Where the servers of a test keep their data: SQLite in each server's own folder, or a new
// database each on a private PostgreSQL server, which is started with this and stopped after
// the servers (declare this before them).
class ServerStore
{
public:
    static constexpr const char *NotInstalled
        = "initdb not found: this test needs PostgreSQL (Debian's postgresql package, which "
          "scripts/setup installs)";

    explicit ServerStore(bool onPostgres);

    // Whether every server got its data: always on SQLite; on PostgreSQL when the server started
    // and every database could be made. error() tells why not.
    bool ready() const { return m_ready; }
    QString error() const;
    // A new server's arguments: these, and on PostgreSQL a new database of its own.
    QStringList serverArguments(const QStringList &arguments);

private:
    const bool m_onPostgres;
    PrivatePostgres m_postgres;
    bool m_ready = true;
};

class ServerProcess;

// Runs one SQL statement on a company's tables, as an operator would beside the running server:
// through psql when the server was given a PostgreSQL database ("--db" in its arguments), else
// on the company's SQLite file in the server's data folder. False, with a warning, when it fails.
bool runCompanySql(const ServerProcess &server,
                   const QStringList &arguments,
                   const QString &company,
                   const QString &statement);

// Reads rows of a company's tables the same way: one "a|b|c" text per row. A statement that
// fails fails the test.
QStringList selectCompanySql(const ServerProcess &server,
                             const QStringList &arguments,
                             const QString &company,
                             const QString &statement);
