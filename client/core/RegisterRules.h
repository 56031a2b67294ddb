#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The decisions of the register windows that need no widget: what a save is checked against, in
// which order, and the small text tests. The windows only read their fields and show the result.

// A refused save: the message and the objectName of the field that gets the focus.
struct Refusal
{
    QString message;
    QString field;
    friend bool operator==(const Refusal &, const Refusal &) = default;

    // The save stops because the server check brought no answer (its exchange failed, or was
    // refused while another ran): there is nothing to show, since the transport has told the
    // user, and no field to blame.
    static Refusal unanswered() { return {}; }
    bool isUnanswered() const { return message.isEmpty(); }
};

// The checks of one edit window, in order: the local checks first (each refuses when its
// condition holds), then one server check whose answer values 1 and 2 are "T" when the number
// (or ID) and the name are free.
struct SaveChecks
{
    QList<std::pair<bool, Refusal>> local;
    QString command;
    QString arguments;
    Refusal value1Taken;
    std::optional<Refusal> value2Taken;
};

// Asks the server one value question: returns answer values 1 and 2, or nothing when the
// exchange brought no answer.
using AskServer = std::function<std::optional<std::pair<QString, QString>>(
    const QString &command, const QString &arguments)>;

// The first refusal, or none. The server is asked only when every local check passes; a value 1
// that is not "T" is the only refusal of that answer, whatever value 2 says. A question that
// brought no answer refuses with Refusal::unanswered(): nothing is taken, nothing is free.
std::optional<Refusal> FirstRefusal(const SaveChecks &checks, const AskServer &ask);

// The save checks of each edit window. key is the row's own key (0 for a new row), so that the
// server leaves the row itself out of the uniqueness test.
SaveChecks DrivChecks(double key, double number, const QString &name);
SaveChecks DepaChecks(double key, double number, const QString &name);
SaveChecks UserChecks(double key, const QString &userId, const QString &name);
SaveChecks ChoiceChecks(double key, const QString &name);
SaveChecks MGroupChecks(double key, const QString &name);
SaveChecks CustChecks(double key, const QString &id, const QString &name);
SaveChecks MercChecks(double key, const QString &code, const QString &name, bool groupChosen);

// Texts joined by "¹", the way every multi-part argument travels. A "¹" inside a text is left
// out, as record texts leave it out, so that it cannot shift the later parts.
QString JoinFields(const QStringList &parts);
// A key or number in an argument text: rounded to a whole number.
QString WholeNumberText(double value);

// A street is saved with a name; there is no server check.
std::optional<Refusal> StreetRefusal(const QString &name);

// "T" or "F".
QString FlagText(bool on);
bool IsFlagSet(const QString &flag);

// The customer's two search names, which let the server find a customer by the later words of
// the name: the first two words after the first one that are longer than 2 characters and not
// "ASA", each cut to 20 characters. The name is split at blanks and at "-", ",", ".", ";", "/".
// The outputs are written only when a word is found for them.
void MakeSearchNames(const QString &name, QString &searchName1, QString &searchName2);

// Whether a choice key belongs to an assigned set such as "$4$17$": the key must stand between
// two "$", so 1 is not in "$17$".
bool InChoiceSet(const QString &set, double key);

// A postcode for the department areas: exactly 4 characters after trimming, from "0000" to
// "9999" in character order.
bool IsPostcodeInRange(const QString &postcode);
// The checks of the department-area window: a department entry other than the first
// ("<Velg avdeling>") must be chosen, then both postcodes must be valid.
std::optional<Refusal> DepaAreaRefusal(int departmentIndex, const QString &from, const QString &to);
