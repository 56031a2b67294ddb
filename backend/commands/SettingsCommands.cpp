#include "commands/SettingsCommands.h"

#include "commands/Parameters.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "store/Settings.h"

namespace brxserver {

namespace {

// Names are upper-case words; they are looked up in capitals.
std::optional<QString> settingName(CommandContext &c)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 1);
    if (!parts) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return std::nullopt;
    }
    return parts->front().trimmed().toUpper();
}

// A setting that is not known reads as the empty text.
void getText(CommandContext &c)
{
    if (const std::optional<QString> name = settingName(c))
        c.answer.setValue(readSetting(c.db, *name));
}

// A setting that is not known, or holds no number, reads as 0.
void getNumber(CommandContext &c)
{
    if (const std::optional<QString> name = settingName(c))
        c.answer.setValue(formatNumber(leadingNumber(readSetting(c.db, *name))));
}

// Name and value of a write; only known settings are written, each with its own kind of value.
const SettingInfo *settingToWrite(CommandContext &c, bool number, QString *value)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 2);
    if (!parts) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return nullptr;
    }
    const QString name = parts->at(0).trimmed().toUpper();
    const SettingInfo *info = knownSetting(name);
    if (!info)
        c.answer.setMessage(Texts::unknownSetting(name));
    else if (info->isNumber != number)
        c.answer.setMessage(info->isNumber ? Texts::settingIsNumber(name)
                                           : Texts::settingIsText(name));
    *value = parts->at(1);
    return c.answer.refused() ? nullptr : info;
}

void putText(CommandContext &c)
{
    QString value;
    if (const SettingInfo *info = settingToWrite(c, false, &value))
        writeSetting(c.db, info->name, value);
}

void putNumber(CommandContext &c)
{
    QString value;
    const SettingInfo *info = settingToWrite(c, true, &value);
    if (!info)
        return;
    const std::optional<double> number = parseNumber(value);
    if (!number) {
        c.answer.setMessage(Texts::badNumber(info->name, value));
        return;
    }
    writeSetting(c.db, info->name, formatNumber(*number));
}

const Command Commands[] = {
    {QLatin1StringView("GETSYSSTR"), kinds({5}), OrderTaker, getText},
    {QLatin1StringView("GETSYSDBL"), kinds({5}), OrderTaker, getNumber},
    {QLatin1StringView("PUTSYSSTR"), kinds({5}), Extended, putText},
    {QLatin1StringView("PUTSYSDBL"), kinds({5}), Extended, putNumber},
};

} // namespace

std::span<const Command> settingsCommands()
{
    return Commands;
}

} // namespace brxserver
