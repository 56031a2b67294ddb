#pragma once

#include "common/Messages.h"

#include <QStringList>

#include <functional>
#include <utility>

// Runs an action inside the first message an answer shows, the way a timer of another window
// fires while a message box waits for the user.
class DuringMessage final : public MessageHandler
{
public:
    explicit DuringMessage(std::function<void()> action)
        : m_action(std::move(action))
    {}
    void message(const QString &text) override { seen(text); }
    void error(const QString &text) override { seen(text); }
    bool question(const QString &, bool) override { return false; }

    QStringList shown;

private:
    void seen(const QString &text)
    {
        shown << text;
        if (auto action = std::exchange(m_action, {}))
            action();
    }
    std::function<void()> m_action;
};
