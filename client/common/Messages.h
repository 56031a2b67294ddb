#pragma once

#include <QString>

#include <memory>

// Every message box of the program goes through here, titled "BRX", so that tests can script the
// answers. Install a different MessageHandler with setMessageHandler(): start-up installs the Qt
// message boxes (common/QtMessages.h). Without one, as in a program or test without windows, a
// message goes to the error output and a question gets its default answer.
class MessageHandler
{
public:
    virtual ~MessageHandler() = default;
    virtual void message(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    // Yes is the default button unless noIsDefault.
    virtual bool question(const QString &text, bool noIsDefault) = 0;
};

// Takes ownership; nullptr restores the window-less default.
void setMessageHandler(std::unique_ptr<MessageHandler> handler);
MessageHandler &messageHandler();

inline constexpr auto kProgramTitle = "BRX";

void ShowMessage(const QString &text);
void ShowError(const QString &text);
// defaultButton 2 makes No the default (destructive actions).
bool AskYesNo(const QString &text, int defaultButton = 1);
