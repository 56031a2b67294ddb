#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

// A caller-ID server on an ephemeral loopback port, in the test's own thread: it writes what the
// test gives it to every client connected (real sockets, literal bytes), greets each new client
// as an NCID server does, and can drop its clients and stop listening to play a server that
// restarts or is down. Point the client at it with gCallerIdHost = server.address().
class ScriptedCallerId : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedCallerId(QObject *parent = nullptr);
    ~ScriptedCallerId() override;

    // A call line as an NCID server writes it, CR LF at the end.
    static QByteArray callLine(const QByteArray &number,
                               const QByteArray &time = "1830",
                               const QByteArray &line = "1");

    quint16 port() const { return m_port; }
    QString address() const; // "127.0.0.1:port"

    // Written to each client as soon as it connects; at first the greeting "200 ...".
    void setGreeting(const QByteArray &bytes) { m_greeting = bytes; }
    // Writes the bytes to every connected client.
    void send(const QByteArray &bytes);
    // Closes the connection of every client.
    void dropClients();
    // Drops the clients and stops listening, so that connects are refused; resume() listens on
    // the same port again.
    void stop();
    bool resume();

    // Clients connected now, and connections accepted in all.
    int clientCount() const;
    int connectionCount() const { return m_accepted; }

private:
    void accept();

    QTcpServer *m_server;
    QList<QPointer<QTcpSocket>> m_clients;
    QByteArray m_greeting = "200 Server: scripted caller ID\r\n";
    quint16 m_port = 0;
    int m_accepted = 0;
};
