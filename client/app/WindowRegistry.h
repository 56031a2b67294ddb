#pragma once

#include <QString>

#include <functional>

// The main menu opens the windows of every subsystem by name. Each subsystem registers how its
// windows open (modally, with their hand-over values) when the program starts; tests register
// their own to see what would have opened.
void registerWindow(const QString &name, std::function<void()> open);
void unregisterAllWindows();
// Opens the window registered under name; false when none is.
bool openWindow(const QString &name);
