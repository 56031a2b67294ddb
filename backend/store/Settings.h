#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace brxserver {

class Database;

// A setting the server knows, with the kind of value it holds.
struct SettingInfo
{
    QLatin1StringView name;
    bool isNumber;
};

// The settings the client's settings windows edit and those the server keeps for itself (the
// two VAT percentages). Nothing when the name is not one of them.
const SettingInfo *knownSetting(QStringView name);

// The named system settings; a name that was never written reads as the empty text.
QString readSetting(Database &db, const QString &name);
void writeSetting(Database &db, const QString &name, const QString &value);

} // namespace brxserver
