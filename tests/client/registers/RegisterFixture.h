#pragma once

#include "ScriptedSeams.h"
#include "TestServer.h"
#include "app/GlobalState.h"
#include "registers/RegisterDialog.h"

#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>

#include <functional>

inline bool waitActivated(QDialog &window);

// What the register window tests share: a logged-in client talking to the scripted server, and
// the request bytes it must send.
struct RegisterFixture
{
    RegisterFixture()
    {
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
        seams.modal->on(window, [action](QDialog &dialog) {
            const auto cancel = qScopeGuard([&] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            if (waitActivated(dialog))
                action(dialog);
        });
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

// The key of the selected list row, or -1 when no row is selected.
inline double selectedKey(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toDouble() : -1;
}

// The texts of a list's rows.
inline QStringList rowTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Request elements and answer bodies written as text: every character here is one byte of
// Windows-1252 ("¹" B9, "³" B3, "£" A3, "å" E5, "ø" F8).
inline QByteArray w(const char16_t *text)
{
    return QString::fromUtf16(text).toLatin1();
}

template<class T>
T *child(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}
