/*
 * Shows messages, errors and yes/no questions as modal Qt message boxes titled with kProgramTitle
 * and parented to the active window; makeQtMessageHandler hands out a new handler.
 */
#include "QtMessages.h"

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
        QMessageBox box(QMessageBox::NoIcon,
                        QString::fromLatin1(kProgramTitle),
                        text,
                        QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // The users read Norwegian; Qt's own captions are English unless translated.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nei"));
        // Enter picks the default button, so a destructive question can make No the answer to a
        // hasty Enter.
        box.setDefaultButton(noIsDefault ? QMessageBox::No : QMessageBox::Yes);
        // Anything but Yes, including a box closed another way, answers no.
        return box.exec() == QMessageBox::Yes;
    }

private:
    static void show(const QString &text)
    {
        // Messages and errors look alike: one Ok button, no icon.
        QMessageBox box(QMessageBox::NoIcon,
                        QString::fromLatin1(kProgramTitle),
                        text,
                        QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }
};

} // namespace

std::unique_ptr<MessageHandler> makeQtMessageHandler()
{
    return std::make_unique<QtMessages>();
}
