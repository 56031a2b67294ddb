#pragma once

#include <QString>

// The settings reader keeps the lines of the last file it read, trimmed, in a table of 501
// entries. Lines beyond the 501st are not read.
inline constexpr int kSettingsTableSize = 501;
// Only the first 101 entries are searched by GetSetting.
inline constexpr int kSettingsSearched = 101;

// Shows "VEK: File not found (path)" and keeps the table when the file is missing.
void LoadSettingsFile(const QString &path);

// The trimmed value of the first entry among 0..100 that starts with key and "=" (any letter
// case); empty when none does.
QString GetSetting(const QString &key);
