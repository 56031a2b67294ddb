#include "Settings.h"

#include "common/Files.h"
#include "common/Messages.h"
#include "core/CodePage.h"

#include <QFile>
#include <QRegularExpression>

#include <array>

namespace {

std::array<QString, kSettingsTableSize> &table()
{
    static std::array<QString, kSettingsTableSize> t;
    return t;
}

} // namespace

void LoadSettingsFile(const QString &path)
{
    if (!FileExists(path)) {
        ShowMessage(QStringLiteral("VEK: File not found (") + path + u')');
        return;
    }
    auto &t = table();
    t.fill(QString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Settings files are a few lines; never read more than a table's worth of a huge one.
    const QString text = fromCp1252(file.read(1 << 20));
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    // A final line break does not start another line.
    const qsizetype count
        = (!lines.isEmpty() && lines.last().isEmpty()) ? lines.size() - 1 : lines.size();
    for (qsizetype i = 0; i < count && i < kSettingsTableSize; ++i)
        t[i] = lines[i].trimmed();
}

QString GetSetting(const QString &key)
{
    const QString prefix = key + u'=';
    const auto &t = table();
    for (int i = 0; i < kSettingsSearched; ++i) {
        if (t[i].size() > key.size() && t[i].startsWith(prefix, Qt::CaseInsensitive))
            return t[i].mid(prefix.size()).trimmed();
    }
    return {};
}
