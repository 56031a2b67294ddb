#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>

// A brx-server of a benchmark's own, on a free port of 127.0.0.1, asked over real sockets as
// the client asks it: one connection per request. Unlike the tests' server it may take minutes
// to start (while it fills a company with data), and it can be killed as a crash would end it.
class BenchServer
{
public:
    explicit BenchServer(QStringList arguments);
    ~BenchServer();
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;

    // Starts the server and waits until it listens; false, with error() telling why, when it
    // ended first or did not listen within timeoutMs.
    bool start(int timeoutMs);
    // SIGKILL: the server ends at once, in the middle of whatever it was doing.
    void kill();
    // SIGTERM, and waits for the end.
    void stop();
    const QString &error() const { return m_error; }
    quint16 port() const { return m_port; }

private:
    QStringList m_arguments;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

// Sends "GET /brx001.php?p=<p>" to the server on this port and returns the body of a 200 answer;
// empty when there was none. Safe to call from any thread.
QByteArray askServer(quint16 port, const QByteArray &p, int timeoutMs = 30000);

// A login of the demo company: the tail of every request after the login, "<k>...</r></a>".
struct BenchLogin
{
    BenchLogin(QByteArray company, QByteArray user, QByteArray password)
        : company(std::move(company))
        , user(std::move(user))
        , password(std::move(password))
    {}

    QByteArray company, user, password, ref, userNo = "0";
    QByteArray tail() const;
};

// Logs in with request kind 1; false when the server refused.
bool benchLogIn(quint16 port, BenchLogin &login);

// The <2> rows of an answer.
QList<QByteArray> answerRows(const QByteArray &body);
