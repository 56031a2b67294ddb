#include "Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtMessages final : public MessageHandler
{
public:
    void message(const QString &text) override { show(text); }
    void error(const QString &text) override { show(text); }
    bool question(const QString &text, bool noIsDefault) override
    {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        // The users read Norwegian; Qt's own captions are English unless translated.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nei"));
        box.setDefaultButton(noIsDefault ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }

private:
    static void show(const QString &text)
    {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
};

std::unique_ptr<MessageHandler> &current()
{
    static std::unique_ptr<MessageHandler> handler = std::make_unique<QtMessages>();
    return handler;
}

} // namespace

void setMessageHandler(std::unique_ptr<MessageHandler> handler)
{
    current() = handler ? std::move(handler) : std::make_unique<QtMessages>();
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
