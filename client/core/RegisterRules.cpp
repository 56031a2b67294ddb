/*
 * Turns each edit window's fields into a SaveChecks value: local checks, each paired with the
 * refusal it raises, then one server command whose arguments JoinFields builds, with the refusals
 * for values 1 and 2 of its answer. FirstRefusal runs one such value through the caller's
 * AskServer, so a window only builds the checks and shows the result. The rest are small text
 * helpers shared by the windows: keys as whole numbers, "T"/"F" flags, customer search names,
 * choice sets and postcodes.
 */
#include "RegisterRules.h"

#include <cmath>

namespace {

// The only text that counts as free or set; any other answer value, the empty text included, reads
// as taken.
const QString kTrue = QStringLiteral("T");

// field is an objectName; RegisterDialog::refuse looks it up, and a name no widget has leaves the
// focus where it is.
Refusal refusal(const char16_t *message, const char *field)
{
    return {QString::fromUtf16(message), QString::fromLatin1(field)};
}

// Drivers and departments: a number other than 0 and a name, both unique.
SaveChecks numberAndName(const char *command, double key, double number, const QString &name)
{
    SaveChecks c;
    // List order decides which message shows: a number of 0 is reported before a blank name when
    // both fail.
    c.local = {{number == 0, refusal(u"Nummer kan ikke være 0", "tdbnNumber")},
               {name.trimmed().isEmpty(), refusal(u"Navn kan ikke være blank", "txtName")}};
    c.command = QString::fromLatin1(command);
    // The name goes trimmed, as the blank test sees it. E.g. key 12, number 7, name " Oslo " gives
    // "12¹7¹Oslo".
    c.arguments = JoinFields({WholeNumberText(key), WholeNumberText(number), name.trimmed()});
    c.value1Taken = refusal(u"Dette nummer finnes fra før", "tdbnNumber");
    c.value2Taken = refusal(u"Dette navnet finnes fra før", "txtName");
    return c;
}

// Choices and merchandise groups: a unique name only.
SaveChecks nameOnly(const char *command, double key, const QString &name)
{
    SaveChecks c;
    c.local = {{name.trimmed().isEmpty(), refusal(u"Navn kan ikke blankt", "txtName")}};
    c.command = QString::fromLatin1(command);
    c.arguments = JoinFields({WholeNumberText(key), name.trimmed()});
    // No value2Taken is set, so FirstRefusal judges only value 1 of the answer.
    c.value1Taken = refusal(u"Dette navnet finnes fra før", "txtName");
    return c;
}

} // namespace

std::optional<Refusal> FirstRefusal(const SaveChecks &checks, const AskServer &ask)
{
    // The first failing local check wins, and the server is then not asked at all.
    for (const auto &[fails, refused] : checks.local) {
        if (fails)
            return refused;
    }
    const auto answer = ask(checks.command, checks.arguments);
    // An empty Refusal; callers tell it apart with isUnanswered and show nothing.
    if (!answer)
        return Refusal::unanswered();
    const auto &[value1, value2] = *answer;
    // Value 1 is tested first, so a taken number hides a taken name in the same answer.
    if (value1 != kTrue)
        return checks.value1Taken;
    // Windows without value2Taken (choices, merchandise groups, customers) ignore value 2
    // entirely.
    if (checks.value2Taken && value2 != kTrue)
        return checks.value2Taken;
    return std::nullopt;
}

SaveChecks DrivChecks(double key, double number, const QString &name)
{
    return numberAndName("VALIDDRIV", key, number, name);
}

SaveChecks DepaChecks(double key, double number, const QString &name)
{
    return numberAndName("VALIDDEPA", key, number, name);
}

SaveChecks UserChecks(double key, const QString &userId, const QString &name)
{
    SaveChecks c;
    // "Bruler" is how the register has always spelt it.
    c.local = {{userId.trimmed().isEmpty(), refusal(u"Bruler ID kan ikke være blank", "txtUserID")},
               {name.trimmed().isEmpty(), refusal(u"Navn kan ikke være blank", "txtName")}};
    c.command = QStringLiteral("VALIDUSER");
    c.arguments = JoinFields({WholeNumberText(key), userId.trimmed(), name.trimmed()});
    c.value1Taken = refusal(u"Denne bruker id finnes fra før", "txtUserID");
    c.value2Taken = refusal(u"Dette navnet finnes fra før", "txtName");
    return c;
}

SaveChecks ChoiceChecks(double key, const QString &name)
{
    return nameOnly("VALIDCHOICE", key, name);
}

SaveChecks MGroupChecks(double key, const QString &name)
{
    return nameOnly("VALIDMGROUP", key, name);
}

SaveChecks CustChecks(double key, const QString &id, const QString &name)
{
    SaveChecks c;
    c.local = {{id.isEmpty(), refusal(u"Du må fylle ut Telefonnr", "txtID")},
               {name.trimmed().isEmpty(), refusal(u"Du må fylle ut Navn", "txtCustName")}};
    c.command = QStringLiteral("VALIDCUST");
    // Only the phone number goes to the server, trimmed and in upper case; the name is checked
    // only locally.
    c.arguments = JoinFields({WholeNumberText(key), id.trimmed().toUpper()});
    c.value1Taken = refusal(u"Dette telefonnr finnes fra før", "txtID");
    return c;
}

SaveChecks MercChecks(double key, const QString &code, const QString &name, bool groupChosen)
{
    SaveChecks c;
    c.local = {{code.trimmed().isEmpty(), refusal(u"Kode kan ikke være blank", "txtID")},
               {name.trimmed().isEmpty(), refusal(u"Navn kan ikke være blank", "txtName")},
               {!groupChosen, refusal(u"Du må velge varegruppe", "cmbMGroup")}};
    c.command = QStringLiteral("VALIDMERC");
    c.arguments = JoinFields({WholeNumberText(key), code.trimmed(), name.trimmed()});
    c.value1Taken = refusal(u"Denne kode finnes fra før", "txtID");
    c.value2Taken = refusal(u"Dette navnet finnes fra før", "txtName");
    return c;
}

std::optional<Refusal> StreetRefusal(const QString &name)
{
    if (name.trimmed().isEmpty())
        return refusal(u"Navn kan ikke være blank", "txtName");
    return std::nullopt;
}

QString JoinFields(const QStringList &parts)
{
    constexpr QChar separator(u'\u00B9');
    QStringList cleaned = parts;
    // Removing "¹" keeps the part count: parts "a¹b" and "c" join to "ab¹c", still two parts.
    for (QString &part : cleaned)
        part.remove(separator);
    return cleaned.join(separator);
}

QString WholeNumberText(double value)
{
    // nearbyint rounds in the current rounding mode, half to even by default: 2.5 gives "2", 3.5
    // gives "4".
    return QString::number(qint64(std::nearbyint(value)));
}

QString FlagText(bool on)
{
    return on ? kTrue : QStringLiteral("F");
}

bool IsFlagSet(const QString &flag)
{
    return flag == kTrue;
}

void MakeSearchNames(const QString &name, QString &searchName1, QString &searchName2)
{
    QString text = name.trimmed();
    // Company forms such as "A.S" and "A/S" fall apart into one-letter words here.
    for (const QChar c : {u'-', u',', u'.', u';', u'/'})
        text.replace(c, u' ');
    // One pass each, longest run first: what a pass leaves of a longer run is not looked at
    // again by that pass.
    for (const int run : {5, 4, 3, 2})
        text.replace(QString(run, u' '), QStringLiteral(" "));

    // Any empty words the split leaves fail the length test below and are skipped.
    const QStringList words = text.split(u' ');
    bool haveFirst = false;
    // Word 0 is never used. E.g. "Vest Tre og Bygg ASA" gives searchName1 "Tre" and searchName2
    // "Bygg"; "og" is too short.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word.size() <= 2 || word == u"ASA")
            continue;
        // With fewer than two qualifying words, the outputs not reached keep whatever the caller
        // passed in.
        if (!haveFirst) {
            searchName1 = word.left(20);
            haveFirst = true;
        } else {
            searchName2 = word.left(20);
            return;
        }
    }
}

bool InChoiceSet(const QString &set, double key)
{
    // E.g. key 17 builds "$17$", found in "$4$17$"; key 1 builds "$1$", not found there.
    return set.contains(u'$' + WholeNumberText(key) + u'$');
}

bool IsPostcodeInRange(const QString &postcode)
{
    const QString code = postcode.trimmed();
    // E.g. " 0150 " trims to "0150" and passes; "150" fails on its length.
    return code.size() == 4 && QString::compare(code, u"0000") >= 0
           && QString::compare(code, u"9999") <= 0;
}

std::optional<Refusal> DepaAreaRefusal(int departmentIndex, const QString &from, const QString &to)
{
    // Index 0 is the "<Velg avdeling>" entry, so 0 or -1 (nothing chosen) refuses before the
    // postcodes are looked at.
    if (departmentIndex <= 0)
        return refusal(u"Du må velge avdeling", "cmbDepa");
    if (!IsPostcodeInRange(from))
        return refusal(u"Ugyldig fra nr", "txtFrom");
    if (!IsPostcodeInRange(to))
        return refusal(u"Ugyldig til nr", "txtTo");
    return std::nullopt;
}
