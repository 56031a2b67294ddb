#include "Messages.h"

#include <QDebug>

namespace {

// What a program without windows does with a message: it writes it to the error output, where
// the person running it sees it, and takes the default answer for a question.
class UnshownMessages final : public MessageHandler
{
public:
    void message(const QString &text) override { write(text); }
    void error(const QString &text) override { write(text); }
    bool question(const QString &text, bool noIsDefault) override
    {
        write(text);
        return !noIsDefault;
    }

private:
    static void write(const QString &text)
    {
        qWarning().noquote() << QString::fromLatin1(kProgramTitle) + u": " + text;
    }
};

std::unique_ptr<MessageHandler> &current()
{
    static std::unique_ptr<MessageHandler> handler = std::make_unique<UnshownMessages>();
    return handler;
}

} // namespace

void setMessageHandler(std::unique_ptr<MessageHandler> handler)
{
    current() = handler ? std::move(handler) : std::make_unique<UnshownMessages>();
}

MessageHandler &messageHandler()
{
    return *current();
}

void ShowMessage(const QString &text)
{
    messageHandler().message(text);
}

void ShowError(const QString &text)
{
    messageHandler().error(text);
}

bool AskYesNo(const QString &text, int defaultButton)
{
    return messageHandler().question(text, defaultButton == 2);
}
