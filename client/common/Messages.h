#pragma once

#include <QString>

#include <memory>

// Every message box of the program goes through here, titled "BRX", so that tests can script the
// answers. Install a different MessageHandler with setMessageHandler().
class MessageHandler
{
public:
    virtual ~MessageHandler() = default;
    virtual void message(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    // Yes is the default button unless noIsDefault.
    virtual bool question(const QString &text, bool noIsDefault) = 0;
};

// Takes ownership; nullptr restores the Qt message boxes.
void setMessageHandler(std::unique_ptr<MessageHandler> handler);
MessageHandler &messageHandler();

inline constexpr auto kProgramTitle = "BRX";

void ShowMessage(const QString &text);
void ShowError(const QString &text);
// defaultButton 2 makes No the default (destructive actions).
bool AskYesNo(const QString &text, int defaultButton = 1);
