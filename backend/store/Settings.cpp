#include "store/Settings.h"

#include "store/Database.h"

namespace brxserver {

namespace {

using L = QLatin1StringView;

constexpr SettingInfo Known[] = {
    {L("COMP_ADR"), false},
    {L("COMP_POSTADR"), false},
    {L("COMP_TEL"), false},
    {L("COMP_FAX"), false},
    {L("COMP_BANKACC"), false},
    {L("COMP_REG"), false},
    {L("CRED_DAYS"), true},
    {L("INVOCHG"), true},
    {L("INVOINFO1"), false},
    {L("INVOINFO2"), false},
    {L("INVO_GIRO"), true},
    {L("REM_TITLE"), false},
    {L("REM_BOTTOM1"), false},
    {L("REM_BOTTOM2"), false},
    {L("REM_BOTTOM3"), false},
    {L("REM_BOTTOM4"), false},
    {L("REM_BOTTOM5"), false},
    {L("REM_GIRO"), true},
    {L("PRINTER_COPY"), false},
    {L("PRINTER_Z"), false},
    {L("NUMLINONRECEIPT"), true},
    {L("DRIVCHG"), true},
    {L("DRIVCHGNIGHT"), true},
    {L("DRIVCHGMORNING"), true},
    {L("HTDRIVCHG"), true},
    {L("MINORDAMT"), true},
    {L("REMEMBERREF"), true},
    {L("NOCARDNUMOK"), true},
    {L("DEFAULTPICKUP"), true},
    {L("NIGHTPRICEFROM"), true},
    {L("MORNINGPRICEFROM"), true},
    {L("DAYPRICEFROM"), true},
    // The server's own: the VAT percentages at the full and the half rate.
    {L("TAXPER_F"), true},
    {L("TAXPER_H"), true},
};

} // namespace

const SettingInfo *knownSetting(QStringView name)
{
    for (const SettingInfo &s : Known) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

QString readSetting(Database &db, const QString &name)
{
    Rows rows = db.select(QStringLiteral("SELECT value FROM settings WHERE name = ?"), {name});
    return rows.next() ? rows.value(0).toString() : QString();
}

void writeSetting(Database &db, const QString &name, const QString &value)
{
    db.exec(QStringLiteral("INSERT INTO settings (name, value) VALUES (?, ?)"
                           " ON CONFLICT (name) DO UPDATE SET value = excluded.value"),
            {name, value});
}

} // namespace brxserver
