#include "LocalFiles.h"

#include "GlobalState.h"

#include "common/Clock.h"
#include "common/Ending.h"
#include "common/Files.h"
#include "common/Messages.h"
#include "core/CodePage.h"
#include "core/Numbers.h"
#include "core/TextConversions.h"

#include <QFile>

#include <cmath>
#include <cstdio>

QString LocalFile(const char *name)
{
    return gAppPath + QString::fromLatin1(name);
}

bool WriteTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = toCp1252(text);
    return file.write(bytes) == bytes.size();
}

void SaveLoginIDs()
{
    if (gCompanyID != gCompanyIDAtStart)
        WriteTextFile(LocalFile(kCompanyIdFile), QStringLiteral("1=") + gCompanyID + u"\r\n\r\n");
    if (gUserID != gUserIDAtStart)
        WriteTextFile(LocalFile(kUserIdFile), QStringLiteral("2=") + gUserID + u"\r\n\r\n");
}

void WriteLog(const QString &text)
{
    if (!gLogEnabled)
        return;
    // The transport logs three entries per exchange, so this stays cheap: one unbuffered append
    // of bytes built by hand rather than through the locale's date formatting.
    // The log holds every answer, the login reference among them: only its owner may read it,
    // where the file system knows owners. A log left from before is closed up once per run.
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static QString closedUp;
    QFile file(LocalFile(kLogFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, ownerOnly))
        return;
    if (closedUp != file.fileName()) {
        file.setPermissions(ownerOnly);
        closedUp = file.fileName();
    }
    const QDateTime now = localClock().now();
    const QDate d = now.date();
    const QTime t = now.time();
    char stamp[32];
    const int stampLength = std::snprintf(stamp,
                                          sizeof stamp,
                                          "%02d.%02d.%04d-%02d:%02d:%02d:",
                                          d.day(),
                                          d.month(),
                                          d.year(),
                                          t.hour(),
                                          t.minute(),
                                          t.second());
    static const QByteArray dashes = QByteArray(50, '-') + "\r\n";
    file.write(dashes + QByteArrayView(stamp, stampLength) + toCp1252(text) + "\r\n");
}

bool WriteLinesFile(const QStringList &lines, const QString &path)
{
    constexpr int kAttempts = 10;
    QFile file(path);
    for (int attempt = 1; !file.open(QIODevice::WriteOnly | QIODevice::Truncate); ++attempt) {
        if (attempt == kAttempts) {
            ShowMessage(QStringLiteral("Intern feil nr: 324761342: ") + file.errorString());
            EndProgram();
            return false;
        }
        WaitSeconds(1);
    }
    QByteArray bytes(1, '\x0f');
    for (const QString &line : lines)
        bytes += toCp1252(ToPrinterLetters(line)) + "\r\n";
    file.write(bytes);
    return true;
}

QString LookupPostPlace(const QString &code)
{
    // The numeric value of the text is its leading number, so "0150 OSLO" is 150. Whole number
    // by banker's rounding, as the registers always rounded postal codes.
    const double n = std::nearbyint(LeadingNumber(code.trimmed()));
    if (n < 1 || n > 32767)
        return {};
    constexpr int kRecordSize = 24;
    constexpr int kUnusedBytes = 4;
    QFile file(LocalFile(kPostFile));
    if (!file.open(QIODevice::ReadOnly) || !file.seek((qint64(n) - 1) * kRecordSize))
        return {};
    const QByteArray record = file.read(kRecordSize);
    return fromCp1252(record.mid(kUnusedBytes)).trimmed();
}
