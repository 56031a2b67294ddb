#pragma once

#include <QString>

// True when the path names an ordinary file: not a folder, not hidden. Any error is False.
bool FileExists(const QString &path);

// Returns after the given number of seconds, letting window events run; stops early at midnight.
void WaitSeconds(float seconds);
