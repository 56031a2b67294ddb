#pragma once

#include "ScriptedSeams.h"
#include "TestServer.h"
#include "WidgetHelpers.h"

#include "dialogs/RegisterDialog.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

// What the register window tests share: a logged-in client talking to the scripted server, and
// the request bytes it must send.
struct RegisterFixture
{
    RegisterFixture()
    {
        ResetState();
        gAppPath = QDir::tempPath() + u'/';
        gLogEnabled = false;
        gCompanyID = QStringLiteral("1000");
        gUserID = QStringLiteral("ADM");
        gPassword = QStringLiteral("ADM");
        gLoginRef = QStringLiteral("R1");
        gUserNo = 1;
        seams.modal->letRun(QStringLiteral("frmSock"));
        gServerHost = server.address();
    }

    // One answer page for the next exchange, the body as the server writes it (Windows-1252).
    void answer(const QByteArray &body)
    {
        server.queueReply(TestServer::answer(TestServer::page(body)));
    }

    // The windows opened through runModal, without the transport window.
    QStringList opened() const
    {
        QStringList out = seams.modal->opened;
        out.removeAll(QStringLiteral("frmSock"));
        return out;
    }

    // The request texts the client sent, one per exchange, as the elements between <a> and the
    // login state.
    QList<QByteArray> requests() const
    {
        QList<QByteArray> out;
        for (const QByteArray &raw : server.received())
            out << elementsOf(raw);
        return out;
    }

    // The elements of one GET, checked against everything around them.
    static QByteArray elementsOf(const QByteArray &raw)
    {
        const QByteArray head = "GET /brx001.php?p=<a>";
        const QByteArray tail
            = "<k>1000</k><l>ADM</l><m>ADM</m><o>C</o><p>1.07A</p><q>R1</q><r>1</r></a>"
              " HTTP/1.1\r\nHost: "
              + gServerHost.toLatin1() + "\r\nConnection: Keep -Alive\r\n\r\n";
        if (!raw.startsWith(head) || !raw.endsWith(tail))
            return "unexpected request: " + raw;
        return raw.mid(head.size(), raw.size() - head.size() - tail.size());
    }

    // Acts in the modal window of this name once it is open and its first fetch is done. A window
    // the action leaves open (a failed check, a refusal) is cancelled afterwards.
    void act(const QString &window, std::function<void(QDialog &)> action)
    {
        ::act(
            *seams.modal,
            window,
            [](QDialog &dialog) {
                return static_cast<RegisterDialog &>(dialog).firstActivationDone();
            },
            std::move(action));
    }

    TestSeams seams;
    TestServer server;
};

// Waits until a register window's first activation (its first fetch) has run.
inline bool waitActivated(QDialog &window)
{
    return QTest::qWaitFor(
        [&] { return static_cast<RegisterDialog &>(window).firstActivationDone(); });
}

// Makes the window the active one, which key handling needs.
inline bool activate(QWidget &window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Request elements and answer bodies written as text: every character here is one byte of
// Windows-1252 ("¹" B9, "³" B3, "£" A3, "å" E5, "ø" F8).
inline QByteArray w(const char16_t *text)
{
    return QString::fromUtf16(text).toLatin1();
}

// Makes the folder the program folder, with a postal file that holds OSLO for 0150 only:
// 24-byte records, the place after the 4-byte postcode.
inline bool writePostFile(const QString &folder)
{
    gAppPath = folder + u'/';
    QFile post(LocalFile(kPostFile));
    if (!post.open(QIODevice::WriteOnly))
        return false;
    post.write(QByteArray(149 * 24, ' ') + "0150OSLO                " + QByteArray(24, ' '));
    return true;
}
