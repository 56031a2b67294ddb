#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the real brx-server on a free port of 127.0.0.1 with its data in a temporary folder, and
// talks to it over real sockets with literal bytes. The server is a separate process, so the
// test may wait on its sockets directly.
class ServerProcess
{
public:
    // The demo company without its order history and the clock standing at 17 May 2024
    // 12:34:56, unless told otherwise.
    static QStringList demoArguments();

    explicit ServerProcess(QStringList arguments = demoArguments());
    ~ServerProcess();

    // For the next start(), beside the test's own environment.
    void setEnvironmentVariable(const QString &name, const QString &value);
    bool start();
    // start() in two steps, for servers that must start at the same moment: launch() starts
    // the process, waitUntilStarted() waits until it listens (false, with error(), if it ends).
    void launch();
    bool waitUntilStarted();
    // Asks the server to stop (SIGTERM) and returns its exit code; -1 when it crashed or had to
    // be killed. After terminate() it only waits.
    int stop();
    // Sends SIGTERM and returns at once.
    void terminate();
    // Waits until the server has written text to its standard output since it started.
    bool waitForOutput(const QByteArray &text, int timeoutMs = 20000);
    const QString &error() const { return m_error; }
    quint16 port() const { return m_port; }
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    // What the server has written to its log so far.
    QByteArray log() const;

    // Sends the bytes as they are and returns everything the server sends until it closes.
    QByteArray exchange(const QByteArray &bytes, int timeoutMs = 20000) const;
    // Sends "GET /brx001.php?p=<p> HTTP/1.1" as the client does and returns the body of a 200
    // answer; an empty result and a test failure message otherwise.
    QByteArray ask(const QByteArray &p) const;

    static QByteArray get(const QByteArray &p);

private:
    QStringList m_arguments;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QProcessEnvironment m_extraEnvironment;
    QByteArray m_output;
    bool m_terminated = false;
};

// The login state elements of a request, "<k>...</r></a>".
struct Login
{
    Login(QByteArray company, QByteArray user, QByteArray password)
        : company(std::move(company))
        , user(std::move(user))
        , password(std::move(password))
    {}

    QByteArray company;
    QByteArray user;
    QByteArray password;
    QByteArray ref;
    QByteArray userNo = "0";

    QByteArray tail() const;
};

// Logs in with request kind 1; on success fills ref and userNo from the answer row.
bool logIn(const ServerProcess &server, Login &login);

// The answer of a refused request: only the message.
QByteArray messageAnswer(const QByteArray &message);
