#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The main menu opens the windows of every subsystem by name. Each subsystem registers how its
// windows open (modally, with their hand-over values) when the program starts; tests register
// their own to see what would have opened.
void registerWindow(const QString &name, std::function<void()> open);
void unregisterAllWindows();
// The registered names, sorted.
QStringList registeredWindows();
// Opens the window registered under name. A name no subsystem has registered (a window not made
// yet) goes to the missing-window handler and returns false.
bool openWindow(const QString &name);

// The message a user sees for a window that is not made yet.
inline constexpr auto kWindowNotMadeMessage = u"Dette vinduet er ikke laget ennå.";
// What happens to a name nobody registered: by default the message above. Tests put a handler
// here that fails the test; an empty handler puts the default back.
void setMissingWindowHandler(std::function<void(const QString &name)> handler);
